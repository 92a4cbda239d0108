// What Open keeps while it reads the board's text file: the files it writes, the areas the messages
// name, the board's area list, and the progress window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/hippo/hippopacket.h"
#include "formats/hippo/lines.h"
#include "model/records.h"
#include "platform/files.h"
#include "ui/screen.h"

namespace formats {

// A window titled with a language text and a line of progress, shown from the first count on.
class HippoProgress {
 public:
  explicit HippoProgress(int title) : title_(title) {}
  void Show(int text, uint32_t count);

 private:
  int title_;
  std::unique_ptr<ui::ScreenGuard> guard_;
};

struct HippoPacket::Reading {
  Reading(platform::File& file, platform::File& texts) : lines(file), dat(texts) {}

  hippo::LineReader lines;
  std::string line;      // the line read last
  bool pending = false;  // it is a "Command:" line still to be taken

  platform::File& dat;  // the message file
  std::string text;  // texts on their way to the "dat" file
  bool written = true;
  uint64_t datSize = 0;
  std::vector<model::MessageHeader> headers;  // on their way to the header file
  std::vector<uint8_t> headerBytes;           // their bytes, the buffer kept from one flush to the next
  std::string areaName;                       // the message's "Area:", its buffer kept for the next
  uint32_t stored = 0;                        // headers stored

  std::vector<hippo::NamedArea> areas;  // made-up area k + 1 is areas[k]
  std::unordered_map<std::string, uint32_t> areaOfName;
  uint32_t lastArea = 0;
  bool grouped = true;  // every area's messages came together

  bool sawInfo = false;
  std::vector<model::AreaRecord> infoAreas;  // the board's area list from this packet
  std::string firstAddress;
  bool savedKnown = false;  // the data directory holds the board's area list from an earlier packet
  std::string savedPath;

  std::string user, alias;  // upper case
  uint32_t bulletins = 0;
  platform::File newFiles;
  HippoProgress messageProgress{23}, infoProgress{24};

  // The next line into line; false at the end of the file. A pending line is taken first.
  bool NextLine() {
    if (pending) {
      pending = false;
      return true;
    }
    return lines.Next(line);
  }
  bool WriteText() {
    if (written && !text.empty()) written = dat.Write(text);
    text.clear();
    return written;
  }
};

// Whether a line starts a command; its word in word.
bool IsCommandLine(const std::string& line, std::string& word);

}  // namespace formats
