// Builds SOUP packets byte for byte, for the tests, the demo and the benchmarks: AREAS, one message file
// per area in any of the message formats (news batch, mailbox, MMDF mailbox, binary mail and news), the
// optional index files, and the zip archive a gateway would send.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace builders {

struct SoupMessage {
  std::string from = "someone@example.org";
  std::string subject;
  std::string date = "Mon, 04 Jan 2027 10:00:00 +0100";
  std::string newsgroups;  // a "Newsgroups:" line when set
  std::string to;          // a "To:" line when set
  std::string messageId;
  std::string references;  // written as it stands: a value folded over lines carries its "\n\t"
  std::optional<uint32_t> lines;  // a "Lines:" line when set
  std::string extraHeaders;       // further header lines, each ended by '\n'
  std::string body;               // LF line ends
  std::optional<std::string> article;  // the whole article (headers, empty line, body) instead of the above
};

struct SoupArea {
  std::string prefix;    // names the area's files
  std::string name;      // a newsgroup, or "Email"
  std::string encoding;  // message format, index letter, area kind: "un", "bn", "uCn", "mcm" ...
  std::vector<SoupMessage> messages;
  bool indexFile = false;          // writes prefix + ".IDX" in the form the index letter says
  bool indexPastSeparator = false;  // the index's offsets point past each separator line, as some gateways do
  std::optional<std::string> messageFile;  // the ".MSG" as it stands (damage on purpose) instead of messages
  bool noMessageFile = false;              // the area's ".MSG" is missing
};

inline SoupArea SoupAreaOf(std::string prefix, std::string name, std::string encoding) {
  SoupArea area;
  area.prefix = std::move(prefix);
  area.name = std::move(name);
  area.encoding = std::move(encoding);
  return area;
}

struct SoupPacket {
  std::vector<SoupArea> areas;
  std::optional<std::string> areasFile;  // AREAS as it stands, instead of one line per area
  bool noAreasFile = false;
};

// The article as its header lines, an empty line and the body.
std::string SoupArticle(const SoupMessage& message);
// One message as a message file of the format letter holds it: its separator line or length bytes first.
std::string SoupMessageBytes(char format, const SoupMessage& message);
// The index line of a message that starts at offset in its file and whose text after its separator line or
// length bytes is length bytes long, in the form of index letter 'C' or 'c'.
std::string SoupIndexLine(char indexLetter, uint64_t offset, const SoupMessage& message, uint64_t length);

// Writes the packet into dir (ending with the separator): AREAS, the message files and index files. The
// paths written; empty when a file could not be written.
std::vector<std::string> WriteSoupPacket(const SoupPacket& packet, const std::string& dir);

// Writes the packet into scratchDir and packs what was written into archive (replaced if it exists).
bool ZipSoupPacket(const SoupPacket& packet, const std::string& scratchDir, const std::string& archive);

// The benchmark packet: that many news articles in `areas` rnews areas without index files ("BENCH"),
// written area by area into dir (ending with the separator); false when a file could not be written.
bool WriteBenchSoup(const std::string& dir, int messages, int areas);

}  // namespace builders
