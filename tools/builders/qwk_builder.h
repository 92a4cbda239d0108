// Builds QWK mail packets byte for byte, for the tests, the demo and the benchmarks: MESSAGES.DAT,
// CONTROL.DAT, DOOR.ID and (optionally) the .NDX index files of a packet described by its conferences
// and messages, the bulletins beside them, and the zip archive a board would send.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace builders {

struct QwkMessage {
  char status = ' ';  // '+' or '*': private
  uint32_t number = 0;  // 0: the message's place in the packet (1, 2, ...)
  std::string date = "03-10-24";  // MM-DD-YY
  std::string time = "09:15";     // HH:MM
  std::string to = "ALL";
  std::string from;
  std::string subject;
  uint32_t reference = 0;  // the message this one answers; 0 is written as blanks
  uint16_t conference = 0;
  // The text; each '\n' is written as the byte 0xE3 that ends a QWK line (or kept, as ENiGMA keeps the
  // LF line ends of its UTF-8 bodies).
  std::string text;
  bool lineFeeds = false;
  uint8_t active = 0xE1;
  // The forms real boards write, and damage on purpose.
  bool countRightAligned = false;              // the block count at the end of its field
  char padding = ' ';                          // what fills the last text block: ' ' or '\0'
  std::optional<std::string> blockCountField;  // written instead of the true count
};

struct QwkConference {
  uint16_t number = 0;
  std::string name;
};

// A file that travels with the packet (bulletins, ...).
struct QwkFile {
  std::string name;
  std::string content;
};

enum class QwkNdxForm {
  kNone,  // the board sends no index files
  kMbf,   // Microsoft floating-point block numbers, as the format has them
  kLong,  // plain 32-bit longs, as some readers write them back
};

struct QwkPacket {
  std::string bbsId = "MYQWK";
  std::string systemName = "My QWK BBS";
  std::string city = "Somewhere";
  std::string phone = "555-0100";
  std::string sysopLine = "Sysop, Sysop";  // line 4 as written
  std::string dateLine = "03-12-2024,10:30:00";
  std::string userName = "DEMO USER";
  std::string firstBlock = "Produced by the Corvalind packet builder";  // block 1, padded with blanks

  std::vector<QwkConference> conferences;  // in CONTROL.DAT order
  std::vector<QwkMessage> messages;        // in MESSAGES.DAT order
  // The three file names after the conference list.
  std::vector<std::string> controlFiles = {"HELLO", "NEWS", "GOODBYE"};
  // Line 11 says this many conferences (minus one); nothing: as many as are listed.
  std::optional<uint32_t> claimedConferences;
  bool conferenceNumberLines = true;  // false: the names alone, as some generators write the list
  bool endOfFileMark = true;  // 0x1A after CONTROL.DAT's last line

  // QWKE: the whole sender, addressee and subject (the header keeps 25 characters of each) in HEADERS.DAT,
  // and in "To:", "From:", "Subject:" lines at the top of the texts whose fields are longer than that.
  bool headersDat = false;
  bool qwkeHeaderLines = false;

  QwkNdxForm ndxForm = QwkNdxForm::kMbf;
  bool personalNdx = false;  // PERSONAL.NDX: the messages to the user
  bool lowerCaseNames = false;  // "messages.dat", "000.ndx" instead of "MESSAGES.DAT", "000.NDX"
  std::vector<std::pair<std::string, std::string>> doorId;  // key = value lines; none: no DOOR.ID
  std::optional<std::string> doorIdText;                     // DOOR.ID as it stands, instead of doorId
  std::vector<QwkFile> files;
};

// The blocks of one message as MESSAGES.DAT holds them: its header block, then its text blocks.
std::string QwkMessageBlocks(const QwkMessage& message, uint32_t number);

// The 5-byte .NDX entry of the header at block (1-based).
std::string QwkNdxEntry(uint32_t block, uint16_t conference, QwkNdxForm form = QwkNdxForm::kMbf);

// MESSAGES.DAT written message by message, for packets too large to describe in memory.
class QwkMessageWriter {
 public:
  QwkMessageWriter() = default;
  ~QwkMessageWriter();
  QwkMessageWriter(const QwkMessageWriter&) = delete;
  QwkMessageWriter& operator=(const QwkMessageWriter&) = delete;

  bool Open(const std::string& path, const std::string& firstBlock);
  // Appends the message; the block number of its header, 0 when the write failed.
  uint32_t Add(const QwkMessage& message);
  bool Close();
  uint32_t count() const { return count_; }

 private:
  std::FILE* file_ = nullptr;
  uint32_t nextBlock_ = 2;
  uint32_t count_ = 0;
  bool ok_ = true;
};

// CONTROL.DAT of the packet.
std::string QwkControlDat(const QwkPacket& packet);
// An .NDX file of the given header blocks.
bool WriteQwkNdx(const std::string& path, const std::vector<uint32_t>& blocks, uint16_t conference,
                 QwkNdxForm form);

// Writes the packet into dir (which ends with the separator): MESSAGES.DAT, CONTROL.DAT, DOOR.ID, the
// .NDX files, then the files. Returns the paths written, in that order; empty when a file could not be
// written.
std::vector<std::string> WriteQwkPacket(const QwkPacket& packet, const std::string& dir);

// Writes the packet into scratchDir and packs what was written into archive (replaced if it exists).
bool ZipQwkPacket(const QwkPacket& packet, const std::string& scratchDir, const std::string& archive);

// A file name of the packet in the letter case it asks for.
std::string QwkMemberName(const QwkPacket& packet, const std::string& upperCaseName);

}  // namespace builders
