// Builds Blue Wave mail packets byte for byte, for the tests, the demo and the benchmarks: the .INF
// (header and area records), .MIX, .FTI and .DAT of a packet described by its areas and messages, the
// bulletins beside them, and optionally the zip archive a board would send.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace builders {

struct BwMessage {
  std::string from;
  std::string to = "All";
  std::string subject;
  std::string date = "01 Jan 24 12:00:00";  // free text, as hosts write it
  // The text; each '\n' is written as the CR that ends a paragraph; the leading blank is added unless
  // leadingBlank says otherwise (some boards write their texts without it).
  std::string text;
  uint16_t number = 0;      // 0: the message's place in its area (1, 2, ...)
  uint16_t replyTo = 0;     // number of the message this one answers
  uint16_t replyAt = 0;     // number of a message that answers this one
  uint16_t attributes = 0;  // FidoNet attributes; 0x0001 private
  uint16_t origZone = 0, origNet = 0, origNode = 0;
  bool leadingBlank = true;
  // Damage on purpose: record fields other than where the text really is.
  std::optional<int32_t> textOffset;
  std::optional<int32_t> textLength;
};

// Area flag bits of the .INF area records.
inline constexpr uint16_t kBwAreaActive = 0x0001, kBwAreaAlias = 0x0002, kBwAreaAnyName = 0x0004, kBwAreaEcho = 0x0008,
                          kBwAreaNetmail = 0x0010, kBwAreaPost = 0x0020, kBwAreaNoPrivate = 0x0040,
                          kBwAreaNoPublic = 0x0080, kBwAreaNoTaglines = 0x0100;

struct BwArea {
  std::string number;  // the area number text, at most 5 characters
  std::string tag;     // echo tag, at most 20 characters
  std::string title;   // at most 49 characters
  uint16_t flags = kBwAreaActive | kBwAreaPost;
  uint8_t networkType = 0;          // 1 Internet
  std::vector<BwMessage> messages;  // an area without messages is in the .INF only, not in the .MIX
  bool indexedWhenEmpty = false;    // as some boards write: a .MIX record that says 0 messages
};

// A file that travels with the packet (bulletins, the new-files list, ...).
struct BwFile {
  std::string name;
  std::string content;
};

enum class BwPacketIdForm {
  kLengthPrefixed,  // a length byte and the characters
  kText,            // the characters from the first byte on, NUL-terminated
  kEmpty,           // older doors: nothing, the .INF file's name counts
};

struct BwPacket {
  std::string baseName = "MYBBS";  // names the files: MYBBS.INF, MYBBS.MIX, MYBBS.FTI, MYBBS.DAT
  std::string packetId;            // empty: the base name
  BwPacketIdForm packetIdForm = BwPacketIdForm::kLengthPrefixed;

  uint8_t version = 3;
  std::vector<std::string> readerFiles;  // up to five names the reader shows as bulletins
  std::string loginName = "Demo User";
  std::string aliasName;
  std::string sysopName = "Sysop";
  std::string systemName = "My BBS";
  uint16_t zone = 2, net = 201, node = 1, point = 0;
  uint16_t controlFlags = 0;  // 0x0001 no offline configuration, 0x0002 no file requests
  uint16_t netmailFlags = 0;  // what the host allows in netmail
  uint8_t maxFileRequests = 5;
  uint8_t canForward = 1;
  uint8_t usesUploadFile = 1;
  uint8_t fromToLength = 35;
  uint8_t subjectLength = 71;
  uint8_t fileListType = 0;  // 2 colour
  // The record-length fields as written; 0 means the standard length, larger values make the records
  // that much longer (padded with zeros).
  uint16_t infoHeaderLength = 1230;
  uint16_t areaRecordLength = 80;
  uint16_t indexRecordLength = 14;
  uint16_t messageRecordLength = 186;

  std::vector<BwArea> areas;
  std::vector<BwFile> files;
};

// Sizes of the standard records.
inline constexpr uint32_t kBwInfHeaderSize = 1230, kBwAreaRecordSize = 80, kBwIndexRecordSize = 14,
                          kBwMessageRecordSize = 186;

// Writes the packet into dir (which ends with the separator): the .INF, .MIX, .FTI and .DAT, then the
// files. Returns the paths written, in that order; empty when a file could not be written.
std::vector<std::string> WriteBlueWavePacket(const BwPacket& packet, const std::string& dir);

// Writes the packet into scratchDir and packs what was written into archive (replaced if it exists).
bool ZipBlueWavePacket(const BwPacket& packet, const std::string& scratchDir, const std::string& archive);

// A Blue Wave packet's file name: base name, the day-of-week extension (weekday 0 Sunday .. 6 Saturday)
// and a digit: ("MYBBS", 0, 1) gives "MYBBS.SU1".
std::string BlueWavePacketName(const std::string& baseName, int weekday, int digit);

// A message date as hosts write it: "DD Mon YY HH:MM:SS".
std::string BlueWaveDate(int year, int month, int day, int hour, int minute, int second = 0);

// Whether a message counts as personal for the packet (addressed to the login or alias name, any case).
bool BwIsPersonal(const BwPacket& packet, const BwMessage& message);

}  // namespace builders
