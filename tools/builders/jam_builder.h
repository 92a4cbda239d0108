// Builds JAM message bases byte for byte (.jhr, .jdx, .jlr, .jdt) and the configuration file that
// describes a set of them, for the tests, the demo and the benchmarks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace builders {

struct JamSubfield {
  uint16_t id = 0;
  std::string data;
};

struct JamMessage {
  std::string from, to, subject;
  std::string msgId, reply;            // subfields 4 and 5; empty: none (and CRC FFFFFFFFh)
  std::string originAddress, destAddress;  // subfields 0 and 1; empty: none
  std::vector<JamSubfield> extra;      // written after the others (kludges 2000, SEEN-BY 2001, ...)
  uint32_t dateWritten = 1710000000;   // program seconds
  uint32_t attribute = 0x00000001;     // local
  uint32_t replyTo = 0;
  std::string text;                    // as stored: lines end with CR
  bool removed = false;                // the index says FFFFFFFFh; the header stays, marked deleted
  std::optional<uint32_t> indexCrc;    // instead of the JAM CRC of the addressee
  std::optional<uint32_t> textOffset;  // instead of where the text was written (damaged bases)
};

struct JamLastReadRecord {
  uint32_t userCrc = 0, userId = 0, lastRead = 0, highRead = 0;
};

struct JamBaseFiles {
  uint32_t baseMsgNum = 1;
  uint32_t dateCreated = 1700000000;
  uint32_t modCounter = 0;
  std::vector<JamMessage> messages;
  std::vector<JamLastReadRecord> lastRead;
  bool withLastRead = true;  // false: no .jlr at all
  bool withTexts = true;     // false: no .jdt at all
};

// Writes path + ".jhr", ".jdx", ".jlr" and ".jdt"; false when a file cannot be written.
bool WriteJamBase(const JamBaseFiles& base, const std::string& path);

struct JamConfigArea {
  std::string name, path;
  char type = 'E';
  uint32_t addressNumber = 0;  // 0: left out
};

struct JamConfigFile {
  std::string bbs = "Corvalind Point", sysop = "Demo Sysop", tag = "MYJAM", origin = "Corvalind Point";
  std::vector<std::string> addresses = {"2:221/1.5"};
  std::vector<JamConfigArea> areas;
  std::vector<std::string> extraLines;  // after the AREAS.BBS line, before the areas
};

// The configuration text: the "**COR**" marker, the keywords and the area lines, with CR LF line ends.
std::string JamConfigText(const JamConfigFile& config);
bool WriteJamConfig(const JamConfigFile& config, const std::string& path);

// The JAM CRC of a name (lower-cased A-Z, no final inversion).
uint32_t JamNameCrc(const std::string& name);

}  // namespace builders
