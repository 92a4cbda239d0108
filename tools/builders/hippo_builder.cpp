#include "tools/builders/hippo_builder.h"

#include "platform/files.h"
#include "tools/builders/archive.h"

namespace builders {

namespace {

std::string Line(const std::string& key, const std::string& value) { return key + ": " + value + "\r\n"; }

std::string LinesLine(uint32_t count) { return "Lines: " + std::to_string(count) + "\r\n"; }

}  // namespace

std::string HippoLines(const std::string& text, uint32_t& count) {
  std::string out;
  count = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out += text.substr(start, end - start) + "\r\n";
    ++count;
    start = end + 1;
  }
  return out;
}

std::string HippoInfoCommand(const HippoInfo& info) {
  std::string out = "Command: Info\r\n";
  out += Line("System", info.system);
  out += Line("SysOp", info.sysop);
  if (!info.userName.empty()) out += Line("UserName", info.userName);
  if (!info.address.empty()) out += Line("Address", info.address);
  for (const HippoArea& area : info.areas) {
    out += Line("Area", area.name);
    if (!area.status.empty()) out += Line("Status", area.status);
    if (!area.access.empty()) out += Line("Access", area.access);
  }
  return out + LinesLine(0);
}

std::string HippoMessageCommand(const HippoMessage& m) {
  std::string out = "Command: Message\r\n";
  if (m.area) out += Line("Area", *m.area);
  if (m.number) out += Line("Number", std::to_string(m.number));
  out += Line("From", m.from);
  if (m.to) out += Line("To", *m.to);
  if (!m.status.empty()) out += Line("Status", m.status);
  if (m.reply) out += Line("Reply", std::to_string(m.reply));
  if (m.next) out += Line("Next", std::to_string(m.next));
  out += Line("Subject", m.subject);
  out += Line("Date", m.date);
  uint32_t count = 0;
  const std::string lines = HippoLines(m.text, count);
  return out + LinesLine(m.claimedLines.value_or(count)) + lines;
}

std::string HippoBulletinCommand(const HippoBulletin& bulletin) {
  std::string out = "Command: Bulletin\r\n";
  if (bulletin.number) out += Line("Number", std::to_string(*bulletin.number));
  uint32_t count = 0;
  const std::string lines = HippoLines(bulletin.text, count);
  return out + LinesLine(count) + lines;
}

std::string HippoNewFilesCommand(const std::string& text) {
  uint32_t count = 0;
  const std::string lines = HippoLines(text, count);
  return "Command: NewFiles\r\n" + LinesLine(count) + lines;
}

std::string HippoCommandFile(const HippoPacket& packet) {
  std::string out;
  if (packet.info) out += HippoInfoCommand(*packet.info);
  for (const HippoBulletin& bulletin : packet.bulletins) out += HippoBulletinCommand(bulletin);
  if (!packet.newFiles.empty()) out += HippoNewFilesCommand(packet.newFiles);
  for (const HippoMessage& message : packet.messages) out += HippoMessageCommand(message);
  return out + packet.tail;
}

std::string WriteHippoPacket(const HippoPacket& packet, const std::string& dir) {
  const std::string path = dir + packet.fileName;
  platform::File out;
  if (!out.Open(path, "wb") || !out.Write(HippoCommandFile(packet)) || !out.Flush()) return {};
  return path;
}

bool ZipHippoPacket(const HippoPacket& packet, const std::string& scratchDir, const std::string& archive) {
  const std::string path = WriteHippoPacket(packet, scratchDir);
  if (path.empty()) return false;
  platform::RemoveFile(archive);
  return ZipFiles(archive, {path});
}

HippoCommandWriter::~HippoCommandWriter() { Close(); }

bool HippoCommandWriter::Open(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  ok_ = file_ != nullptr;
  return ok_;
}

void HippoCommandWriter::Add(const std::string& command) {
  if (file_ && std::fwrite(command.data(), 1, command.size(), file_) != command.size()) ok_ = false;
}

bool HippoCommandWriter::Close() {
  if (!file_) return ok_;
  if (std::fclose(file_) != 0) ok_ = false;
  file_ = nullptr;
  return ok_;
}

}  // namespace builders

namespace builders {

bool WriteBenchHippo(const std::string& path, int messages) {
  HippoCommandWriter out;
  if (!out.Open(path)) return false;
  HippoInfo info;
  info.userName = "Demo User";
  for (int a = 1; a <= kBenchHippoAreas; ++a)
    info.areas.push_back({"Bench Area " + std::to_string(a), a == 1 ? "NET, MAIL" : "NET", "MEMBER, WRITE"});
  out.Add(HippoInfoCommand(info));
  const int perArea = messages / kBenchHippoAreas;
  int written = 0;
  for (int a = 1; a <= kBenchHippoAreas; ++a) {
    const int count = a == kBenchHippoAreas ? messages - written : perArea;
    for (int i = 0; i < count; ++i, ++written) {
      HippoMessage m;
      m.area = "Bench Area " + std::to_string(a);
      m.number = uint32_t(written + 1);
      m.from = "Sender " + std::to_string(written % 97);
      m.to = written % 50 == 0 ? "Demo User" : "All";
      m.subject = "Benchmark message " + std::to_string(written + 1);
      m.text = "This is message " + std::to_string(written + 1) + " of the benchmark packet.\n\n"
               "It has a few lines of text, as most messages have,\nand a signature.\n\n--- Bench\n";
      out.Add(HippoMessageCommand(m));
    }
  }
  return out.Close();
}

}  // namespace builders
