// Builds Hippo (version 2) packets byte for byte, for the tests, the demo and the benchmarks: the board's
// one text file of commands (".hd", lines ended CR LF) with its "Info", "Message", "Bulletin", "NewFiles"
// and other commands, and the zip archive a board would send.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace builders {

struct HippoMessage {
  std::optional<std::string> area = "Main Board";  // nothing: no "Area:" line
  uint32_t number = 0;                             // 0: no "Number:" line
  std::string from = "Sysop";
  std::optional<std::string> to = "All";  // nothing: no "To:" line
  std::string subject;
  std::string date = "20240310091500";  // YYYYMMDDHHMMSS as the board writes it
  std::string status;                   // "Private", ...; empty: no "Status:" line
  uint32_t reply = 0, next = 0;         // 0: no such line
  std::string text;                     // lines ended by '\n'
  std::optional<uint32_t> claimedLines;  // written as "Lines:" instead of the true count
};

struct HippoArea {
  std::string name;
  std::string status;  // "NET", "MAIL", "PRIVATE", "NOTAGLINE", comma-separated
  std::string access;  // "MEMBER", "WRITE"
};

struct HippoInfo {
  std::string system = "Hippo Test BBS";
  std::string sysop = "Sysop";
  std::string userName;  // empty: no "UserName" line
  std::string address = "2:222/151";
  std::vector<HippoArea> areas;
};

struct HippoBulletin {
  std::optional<uint32_t> number;
  std::string text;  // lines ended by '\n'
};

struct HippoPacket {
  std::string fileName = "grabfile.hd";
  std::optional<HippoInfo> info;  // written first
  std::vector<HippoBulletin> bulletins;
  std::string newFiles;  // lines ended by '\n'; empty: no "NewFiles" command
  std::vector<HippoMessage> messages;
  std::string tail;  // written as it stands at the end (other commands, damage)
};

// The lines of text, each ended CR LF; how many there were in count.
std::string HippoLines(const std::string& text, uint32_t& count);
// One command as the .hd holds it.
std::string HippoInfoCommand(const HippoInfo& info);
std::string HippoMessageCommand(const HippoMessage& message);
std::string HippoBulletinCommand(const HippoBulletin& bulletin);
std::string HippoNewFilesCommand(const std::string& text);

// The whole .hd of the packet.
std::string HippoCommandFile(const HippoPacket& packet);

// Writes the .hd into dir (which ends with the separator); its path, or empty when it could not be written.
std::string WriteHippoPacket(const HippoPacket& packet, const std::string& dir);
// Writes the packet into scratchDir and packs it into archive (replaced if it exists).
bool ZipHippoPacket(const HippoPacket& packet, const std::string& scratchDir, const std::string& archive);

// The .hd written command by command, for packets too large to describe in memory.
class HippoCommandWriter {
 public:
  HippoCommandWriter() = default;
  ~HippoCommandWriter();
  HippoCommandWriter(const HippoCommandWriter&) = delete;
  HippoCommandWriter& operator=(const HippoCommandWriter&) = delete;

  bool Open(const std::string& path);
  void Add(const std::string& command);
  bool Close();

 private:
  std::FILE* file_ = nullptr;
  bool ok_ = true;
};

// The demo's Hippo packet, Sunrise BBS: an area list of five areas (one not joined), messages in four of
// them (personal mail, a private netmail, replies), a bulletin and a new-files list.
HippoPacket HippoDemoPacket();
// The demo's Hippo packet: a board with an area list, several areas, personal mail, a bulletin and a
// new-files list, packed as downloadDir + "SUNRISE.ZIP".
bool MakeHippoDemoPacket(const std::string& downloadDir);

}  // namespace builders

namespace builders {

inline constexpr int kBenchHippoAreas = 50;
inline constexpr int kBenchHippoMessages = 100000;

// Writes the benchmark Hippo packet's .hd to path: an area list of kBenchHippoAreas areas, then messages
// area by area as a board writes them, every 50th to kBenchUser, texts of a few lines; false when it could
// not be written.
bool WriteBenchHippo(const std::string& path, int messages);

}  // namespace builders
