// Builds OMEN mail packets byte for byte, for the tests, the demo and the benchmarks: the newmsg file,
// the system file, and the info, bnames, bulletin and new-files files of a packet described by its
// boards and messages, and the zip archive a board would send.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace builders {

struct OmenBoard {
  uint16_t number = 0;  // above 255: the high byte goes in the record's third byte
  uint8_t flags = 0x01 | 0x40;  // posting allowed, selected
  std::string shortName;        // the system file's name (16 characters)
  std::string longName;         // the bnames name; empty: no bnames line
};

struct OmenMessage {
  uint32_t number = 0;  // 0: the message's place in the packet (1, 2, ...)
  uint16_t board = 0;
  std::string boardName;  // written after "board:" in the header line
  std::string date = "04.01.27";
  std::string time = "12:30";
  uint32_t replyTo = 0, nextReply = 0;  // 0 is written as "-"
  bool linksInParentheses = true;       // "(12340/12352)" as the format document writes them
  bool isPrivate = false;
  std::string from, to = "All", subject;
  bool subjPrefix = true;  // "Subj: " before the subject
  std::string text;        // lines separated by '\n'
};

struct OmenFile {
  std::string name;
  std::string content;
};

struct OmenPacket {
  std::string id = "ab";  // the board's identification characters
  std::string systemName = "My OMEN BBS";
  std::string sysop = "Sysop";
  std::optional<bool> select = true;  // the info file's SELECT line; nothing: no such line
  bool infoFile = true;
  bool bnamesFile = true;
  std::vector<OmenBoard> boards;
  std::vector<OmenMessage> messages;
  std::optional<std::string> bulletin;  // BULLETxy.BBS
  std::optional<std::string> newFiles;  // NFILExy.BBS
  std::vector<OmenFile> files;
};

// One message as the newmsg file holds it: header line, "from => to" line, subject line with the text
// after character 2, the text lines, and character 3.
std::string OmenMessageText(const OmenMessage& message, uint32_t number);
// The system file.
std::string OmenSystemFile(const OmenPacket& packet);

// The newmsg file written message by message, for packets too large to describe in memory.
class OmenMessageWriter {
 public:
  OmenMessageWriter() = default;
  ~OmenMessageWriter();
  OmenMessageWriter(const OmenMessageWriter&) = delete;
  OmenMessageWriter& operator=(const OmenMessageWriter&) = delete;
  bool Open(const std::string& path);
  bool Add(const OmenMessage& message);
  bool Close();  // writes the end-of-file mark

 private:
  std::FILE* file_ = nullptr;
  uint32_t count_ = 0;
  bool ok_ = true;
};

// Writes the packet into dir (ending with the separator): NEWMSGxy.TXT, SYSTEMxy.BBS, then INFOxy.BBS,
// BNAMESxy.BBS, BULLETxy.BBS, NFILExy.BBS when the packet has them, then the files. The paths written;
// empty when a file could not be written.
std::vector<std::string> WriteOmenPacket(const OmenPacket& packet, const std::string& dir);

// Writes the packet into scratchDir and packs it with zip into archive (replaced if it exists).
bool ZipOmenPacket(const OmenPacket& packet, const std::string& scratchDir, const std::string& archive);

}  // namespace builders
