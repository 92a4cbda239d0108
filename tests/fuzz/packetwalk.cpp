#include "tests/fuzz/packetwalk.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "config/configrecord.h"
#include "formats/formattable.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "model/replies.h"
#include "model/textoptions.h"
#include "platform/files.h"
#include "packets/zipunpack.h"
#include "reader/messagereader.h"
#include "tests/fuzz/fuzztarget.h"

namespace fuzz {
namespace {
namespace fs = std::filesystem;

// The reader's two layouts: a full 80-column screen and a narrow one.
constexpr int kWidths[] = {80, 41};

void ReadLoadedText(model::MailPacket& packet) {
  char line[256];
  for (uint32_t i = 1; i <= packet.message.lineCount + 1; ++i) {
    packet.GetTextLine(line, i);
    packet.GetLineKind(i);
  }
}

void ReadMessage(model::MailPacket& packet, uint32_t n) {
  if (!packet.SelectMessage(n)) return;
  packet.GetMessageNumber(n);
  packet.GetMessageFrom(n);
  packet.GetMessageTo(n);
  packet.GetMessageSubject(n);
  packet.GetMessageFlags(n);
  for (int columns : kWidths) {
    model::TextOptions().screenColumns = columns;
    packet.message.textWidth = uint32_t(columns - 2);
    if (packet.LoadText()) ReadLoadedText(packet);
    packet.FreeText();
  }
  packet.SelectMessage(n);
  packet.WriteAnsiFile();
}

void ReadArea(model::MailPacket& packet, uint32_t a) {
  const model::AreaRecord* area = packet.GetArea(a);
  if (!area) return;
  const std::string number = platform::FieldText(area->areaNumber);
  packet.GetAreaTitle(a);
  const std::string tag = packet.GetAreaTag(a);
  packet.IsAreaActive(a);
  packet.GetAreaAttributes(a);
  packet.FindAreaByTag(tag.c_str());
  packet.FindAreaIndex(number.c_str());
  packet.GetPersonalCount(number.c_str());
  packet.GetUnreadCount(number.c_str());
  if (!packet.SelectArea(number.c_str())) return;
  const uint32_t count = packet.GetMessageCount(number.c_str());
  for (uint32_t n = 1; n <= count + 1; ++n) ReadMessage(packet, n);
  // Again through the header table, as the reader reads an area.
  reader::BuildHeaderTable(packet, count);
  for (uint32_t n = 1; n <= count; ++n) {
    packet.SelectMessage(n);
    packet.GetMessageSubject(n);
  }
  model::HeaderTable() = model::HeaderTableState{};
}

void ReadBulletins(model::MailPacket& packet) {
  char line[256];
  const std::string work = platform::FieldText(config::Cfg().workDir);
  for (const std::string& name : packet.facts.bulletinNames) {
    if (!platform::IsPlainFileName(name)) continue;
    if (packet.LoadTextFile(platform::ResolvePath(work + name)))
      for (uint32_t i = 1; i <= packet.message.lineCount + 1; ++i) packet.GetFileLine(line, i);
    packet.FreeTextFile();
  }
}

void ReadReplies(model::MailPacket& packet) {
  char line[256];
  for (uint32_t r = 1; r <= packet.replies.count; ++r) {
    if (!packet.ReadReply(r)) continue;
    const std::string& name = model::CurrentReplyHeader().fileName;
    if (!model::IsPlainReplyFileName(name)) continue;
    if (packet.LoadTextFile(model::ReplyTextPath(name)))
      for (uint32_t i = 1; i <= packet.message.lineCount + 1; ++i) packet.GetFileLine(line, i);
    packet.FreeTextFile();
  }
}

}  // namespace

model::MailPacket* OpenCurrentPacket(uint8_t typeCode, const std::string& baseName) {
  const model::PacketFormat* format = formats::FindFormat(typeCode);
  if (!format || !format->create) return nullptr;
  model::OpenPacketState& state = model::PacketState();
  state.packetBaseName = baseName;
  state.archiverCode = 1;
  formats::UsePacketFormat(typeCode);

  model::PacketPlace place;
  place.workDir = platform::FieldText(config::Cfg().workDir);
  place.baseName = baseName;
  place.filePath = platform::FieldText(config::Cfg().packetDir) + baseName;
  place.archiverExtension = "zip";
  formats::RecogniseFormat(place);

  std::optional<std::string> prefix = place.workDir + baseName + ".";
  if (format->openPrefix) prefix = format->openPrefix(place, state);
  if (!prefix) return nullptr;
  model::TextOptions().screenColumns = kWidths[0];
  std::unique_ptr<model::MailPacket>& packet = model::CurrentPacket();
  packet = format->create();
  if (packet->Open(*prefix) != model::kOpenOk) {
    packet->Close();
    packet.reset();
    return nullptr;
  }
  packet->LoadReplies();
  return packet.get();
}

void CloseCurrentPacket() {
  std::unique_ptr<model::MailPacket>& packet = model::CurrentPacket();
  if (!packet) return;
  packet->Close();
  packet.reset();
}

bool OpenAndReadPacket(uint8_t typeCode, const std::string& baseName) {
  model::MailPacket* packet = OpenCurrentPacket(typeCode, baseName);
  if (!packet) return false;
  packet->LoadOfflineConfig();
  packet->SaveInfo(platform::FieldText(config::Cfg().dataDir) + model::PacketState().packetBaseName + ".inf");

  for (uint32_t a = 1; a <= packet->facts.areaCount + 1; ++a) ReadArea(*packet, a);
  ReadBulletins(*packet);
  ReadReplies(*packet);
  packet->FlushMessageFlags();
  packet->SaveOfflineConfig();
  packet->SaveReplies();
  CloseCurrentPacket();
  return true;
}

void MakeReplies(uint8_t typeCode, const std::string& baseName, const std::string& areaTag) {
  model::MailPacket* packet = OpenCurrentPacket(typeCode, baseName);
  if (!packet) return;
  const char* texts[] = {"A reply\r\nwith two lines\r\n", "Another one, with a long line "};
  for (uint32_t n = 1; n <= 2; ++n) {
    model::ReplyHeader& h = model::CurrentReplyHeader();
    h = model::ReplyHeader{};
    h.from = "Demo User";
    h.to = n == 1 ? "All" : "Marta Lindqvist";
    h.subject = n == 1 ? "Hello" : "Re: Welcome";
    h.areaTag = areaTag;
    h.replyTo = n == 1 ? 0 : 1;
    h.fileName = model::ReplyTextFileName(n);
    std::FILE* out = std::fopen(model::ReplyTextPath(h.fileName).c_str(), "wb");
    if (!out) continue;
    std::fputs(texts[n - 1], out);
    std::fputs(std::string(300, 'x').c_str(), out);
    std::fclose(out);
    packet->AddReply();
  }
  packet->replies.configChanged = 1;
  packet->LoadOfflineConfig();
  packet->SaveOfflineConfig();
  packet->SaveReplies();
  CloseCurrentPacket();
}

std::string SeedOf(const std::function<void(const std::string& dir)>& write) {
  const std::string dir = fs::temp_directory_path().string() + "/corfuzz-seed-" + std::to_string(::getpid()) + "/";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  write(dir);
  std::string seed = EncodeContainer(FilesOfDirectory(dir));
  fs::remove_all(dir, ec);
  return seed;
}

std::vector<std::string> RealPacketSeeds(const std::vector<std::string>& markerNames) {
  std::vector<std::string> seeds;
  const std::string unpacked = fs::temp_directory_path().string() + "/corfuzz-seeds-" + std::to_string(::getpid());
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(RealDataPath(), ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    fs::remove_all(unpacked, ec);
    fs::create_directories(unpacked);
    if (!packets::UnpackZip(it->path().string(), unpacked + "/", 16 << 20)) continue;
    std::vector<FuzzFile> files = FilesOfDirectory(unpacked + "/");
    const bool marked = std::any_of(files.begin(), files.end(), [&](const FuzzFile& f) {
      std::string name = f.name;
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      return std::any_of(markerNames.begin(), markerNames.end(),
                         [&](const std::string& m) { return name.ends_with(m); });
    });
    if (marked) seeds.push_back(EncodeContainer(files));
  }
  fs::remove_all(unpacked, ec);
  return seeds;
}

}  // namespace fuzz
