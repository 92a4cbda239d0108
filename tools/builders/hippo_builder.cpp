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
