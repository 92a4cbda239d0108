// The text files of a QWK packet: CONTROL.DAT (the board, the user and the conference list) and DOOR.ID
// (what the board's mail door accepts).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace formats::qwk {

// Lines of a text file from a board: CR, LF and CR LF each end a line, 0x1A ends the file. A line longer
// than the limit is cut there and the rest of it skipped, so the lines after it stay in their places.
class TextLines {
 public:
  explicit TextLines(platform::File& file) : file_(file) {}
  std::optional<std::string> Next(size_t limit = 254);

 private:
  int Get();  // the next byte, -1 at the end
  platform::File& file_;
  uint8_t buffer_[512];
  size_t have_ = 0, at_ = 0;
  bool ended_ = false;
  int pushedBack_ = -1;
};

// Lines 1 to 11 of CONTROL.DAT, as far as the file has them.
struct ControlHead {
  std::string systemName;  // at most 40 characters
  std::string sysopName;   // at most 35, without a ", Sysop" after the name
  std::string bbsId;       // after the first comma of line 5; empty when it is not a usable file name
  std::string userName;    // at most 35 characters
  uint32_t conferences = 0;  // as claimed: line 11 plus one
};
ControlHead ReadControlHead(TextLines& lines);

struct Conference {
  bool valid = false;  // the number line held a conference number (0 to 65535)
  uint16_t number = 0;
  std::string name;  // at most 49 characters
};
// The next conference of the list: its number line and its name line; nothing at the end of the file.
std::optional<Conference> ReadConference(TextLines& lines);

// The conference list of a claimed length (line 11): number and name lines, or the names alone, as some
// generators write it, which then name conferences 0, 1, 2, ... in order. A list shorter than it claims
// ends with the file; conferences whose number line holds no number are left out.
std::vector<Conference> ReadConferences(TextLines& lines, uint32_t claimed);

// The three names after the conference list that are plain file names (at most 12 characters).
std::vector<std::string> ReadControlFiles(TextLines& lines);

struct DoorFacts {
  std::string controlName;  // at most 25 characters
  bool acceptsAdd = false, acceptsDrop = false;
  bool mixedCase = false;
};
DoorFacts ReadDoorId(platform::File& file);

}  // namespace formats::qwk
