// The shape of one row of the format table: everything the program outside a format's own folder asks
// about that format. The rows themselves live beside the formats (formats/formattable); the model only
// knows their shape and which row belongs to the open packet.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace model {

class MailPacket;
struct OpenPacketState;

// What the packet manager knows of a packet it is about to open.
struct PacketPlace {
  std::string workDir;            // where it was unpacked, with the trailing separator
  std::string baseName;           // the packet file's name without its extension
  std::string filePath;           // the packet file itself (a local base: its configuration file)
  bool localBase = false;         // the archiver code says "no archive, a local message base"
  std::string archiverExtension;  // the archiver's usual extension, without the dot
};

// Which offline configuration the packet menu offers.
enum class OfflineConfigKind : uint8_t {
  kNone,         // the board takes none
  kAreaChanges,  // the area-change screen alone
  kDoorMenu,     // the door's menu: area changes, keywords, filters, macros, options and password
  kOmenLists,    // a menu of its own: the board's skip, word skip and trash lists, and the area changes
};

// How a format's message texts are read, and how reply texts are written for it.
struct TextRules {
  // A text starts with a blank that is not part of it; a text whose first byte is not a blank is whole.
  bool leadingBlank = false;
  // Byte 0xE3 ends a line (so does a bare LF), NUL bytes pad like blanks, and the long subject line and
  // header lines at the top of a text belong to the header; ROT13 leaves a leading "TO:" line alone.
  bool qwkBody = false;
  // Lines end with LF alone and a CR is not part of the text: in the packet and in the reply texts.
  bool lfLineEnds = false;
  // Every text starts with its article header block (hidden; Newsgroups, Message-ID and References kept).
  bool articleHeaders = false;
  // With article headers: whether the selected message's first line is a separator that is not part of
  // it (a news batch or a mailbox). Null: never.
  bool (*separatorLine)(MailPacket& packet) = nullptr;
};

struct PacketFormat {
  uint8_t typeCode = 0;              // as packets.inf and the restart file keep it
  const char* displayName = "";      // the packet menu's format line ("Blue Wave")
  const char* shortName = "";        // the packet session's format name ("BW")
  const char* macroName = "";        // what the template macro FORMAT gives
  const char* listLabel = "     ";   // the packet list's five-character format column
  const char* replyExtension = "";   // the reply packet's extension with its dot; empty when it has none
                                     // of its own (named by its archiver, or no reply packet)

  // The first byte of the host information file the format leaves in the data directory.
  static constexpr int kAnyOtherVersion = -1;  // the host's packet version: any value the others do not write
  static constexpr int kNoHostInfo = -2;       // it leaves none
  int hostInfoVersion = kNoHostInfo;

  // True when the unpacked packet is of this format. Formats are tried in the table's order.
  bool (*detect)(const PacketPlace& place) = nullptr;
  // The packet object of the format; null while the format is not in the program.
  std::unique_ptr<MailPacket> (*create)() = nullptr;
  // The path prefix the object's Open is given (the work path, the packet's base name and a dot, unless
  // the format says otherwise); it may set what the format keeps in the open-packet state. Nothing when
  // the packet's files are not there. Null: the usual prefix.
  std::optional<std::string> (*openPrefix)(const PacketPlace& place, OpenPacketState& state) = nullptr;

  // Files the format makes in the work directory beside the packet's own, which must not go back into
  // the packet: a name starting with "." follows the packet's base name, a name with "*" or "?" is a
  // pattern, any other is the file's name.
  std::span<const char* const> workFiles;
  // Files that go back into the packet with the read marks; empty: the flags file alone.
  const char* readMarkFiles = "";

  OfflineConfigKind offlineConfig = OfflineConfigKind::kNone;
  // The board's new-files list in the work directory: a name or pattern (the first match counts), "%s"
  // standing for the board's identification characters. Null: the format carries none.
  const char* newFilesList = nullptr;
  // Takes the messages marked for deletion out of the packet for good; true when anything was removed.
  // Null: the format cannot.
  bool (*purgeDeleted)(MailPacket& packet) = nullptr;
  TextRules text;

  // The area index's firstMessageRef counts in units of this many bytes (1: it counts messages).
  uint32_t firstMessageRefUnit = 1;
  // The host says which netmail choices and file requests it takes; other formats take none.
  bool hostCapabilities = false;
  // Names travel in upper case: they are shown in mixed case, and the host takes lower case only when
  // the packet says so.
  bool upperCaseNames = false;
  // Area changes travel as messages to the board among the replies, so they do not mark the offline
  // configuration changed.
  bool areaChangesAsReplies = false;
  // Netmail areas are also known by "NETMAIL", "E-MAIL" or "EMAIL" in their title.
  bool netmailByTitle = false;
  // Netmail may name its address at the start of the subject ("2:201/7 Hello").
  bool subjectAddress = false;
  // Headers carry the sender's address, shown after the name in netmail areas.
  bool senderAddress = false;
  // Every area is an Internet area (news or mail): replies are addressed by Internet address, an area the
  // packet does not list is a newsgroup to post to, and the user's Internet address must be set.
  bool internetAreas = false;
  // The board's identification characters name everything: the packet comes as "omen" + id, the flags
  // and reply work files are named so too, the reply packet is "return" + id with its archiver's
  // extension, and the preferences are found under the id.
  bool namedByBoardId = false;
  // A local message base: known by its archiver code, opened where it lies, read header by header (no
  // header table, no sorting), and let go at closing without packing anything.
  bool localBase = false;
  // The kind every area shows on the area-change screen and in the area picker when the format gives its
  // areas none of their own; null: by each area's attributes.
  const char* commonAreaKind = nullptr;
  // The kind of an area that is neither netmail nor echo.
  const char* localAreaKind = "Local";
};

// The row of the open packet (or of the board whose replies are built); a row with no format's rules
// when none is set.
const PacketFormat& CurrentFormat();

}  // namespace model
