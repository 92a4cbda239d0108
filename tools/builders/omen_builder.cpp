#include "tools/builders/omen_builder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "tools/builders/archive.h"

namespace builders {

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Link(uint32_t n) { return n == 0 ? "-" : std::to_string(n); }

bool WriteFile(const std::string& path, const std::string& content) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  return std::fclose(f) == 0 && ok;
}

std::string CrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

std::string OmenMessageText(const OmenMessage& m, uint32_t number) {
  std::string links = Link(m.replyTo) + "/" + Link(m.nextReply);
  if (m.linksInParentheses) links = "(" + links + ")";
  std::string out = "\x01#" + std::to_string(m.number ? m.number : number) + "  " + std::to_string(m.board) + ":" +
                    m.boardName + "  " + m.date + "  " + m.time + "  " + links;
  if (m.isPrivate) out += "  (Private)";
  out += "\r\n" + m.from + " => " + m.to + "\r\n";
  out += (m.subjPrefix ? "Subj: " : "") + m.subject + "\x02";
  out += CrLf(m.text);
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  out += "\x03";
  return out;
}

std::string OmenSystemFile(const OmenPacket& p) {
  std::string out(41, '\0');
  const size_t n = std::min<size_t>(p.systemName.size(), 40);
  out[0] = char(n);
  out.replace(1, n, p.systemName.substr(0, n));
  for (const OmenBoard& b : p.boards) {
    std::string record(20, '\0');
    record[0] = char(b.number & 0xFF);
    record[1] = char(b.flags);
    record[2] = char(b.number >> 8);
    const size_t len = std::min<size_t>(b.shortName.size(), 16);
    record[3] = char(len);
    record.replace(4, len, b.shortName.substr(0, len));
    out += record;
  }
  return out;
}

OmenMessageWriter::~OmenMessageWriter() {
  if (file_) std::fclose(file_);
}

bool OmenMessageWriter::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "wb");
  count_ = 0;
  ok_ = file_ != nullptr;
  return ok_;
}

bool OmenMessageWriter::Add(const OmenMessage& message) {
  if (!file_) return false;
  const std::string text = OmenMessageText(message, ++count_);
  ok_ = ok_ && std::fwrite(text.data(), 1, text.size(), file_) == text.size();
  return ok_;
}

bool OmenMessageWriter::Close() {
  if (!file_) return false;
  ok_ = ok_ && std::fputs("\x1A\r\n", file_) >= 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return ok_ && closed;
}

std::vector<std::string> WriteOmenPacket(const OmenPacket& p, const std::string& dir) {
  const std::string id = Upper(p.id);
  std::vector<std::string> paths;
  OmenMessageWriter writer;
  const std::string newmsg = dir + "NEWMSG" + id + ".TXT";
  if (!writer.Open(newmsg)) return {};
  for (const OmenMessage& m : p.messages) writer.Add(m);
  if (!writer.Close()) return {};
  paths.push_back(newmsg);

  std::vector<std::pair<std::string, std::string>> files = {{"SYSTEM" + id + ".BBS", OmenSystemFile(p)}};
  if (p.infoFile) {
    std::string info = "SYSOP " + p.sysop + "\r\n";
    if (p.select) info += std::string("SELECT ") + (*p.select ? "ON" : "OFF") + "\r\n";
    files.push_back({"INFO" + id + ".BBS", info});
  }
  if (p.bnamesFile) {
    std::string names;
    for (const OmenBoard& b : p.boards)
      if (!b.longName.empty()) names += std::to_string(b.number) + ":" + b.longName + "\r\n";
    files.push_back({"BNAMES" + id + ".BBS", names});
  }
  if (p.bulletin) files.push_back({"BULLET" + id + ".BBS", *p.bulletin});
  if (p.newFiles) files.push_back({"NFILE" + id + ".BBS", *p.newFiles});
  for (const OmenFile& f : p.files) files.push_back({f.name, f.content});
  for (const auto& [name, content] : files) {
    if (!WriteFile(dir + name, content)) return {};
    paths.push_back(dir + name);
  }
  return paths;
}

bool ZipOmenPacket(const OmenPacket& p, const std::string& scratchDir, const std::string& archive) {
  std::error_code ec;
  std::filesystem::create_directories(scratchDir, ec);
  const std::vector<std::string> paths = WriteOmenPacket(p, scratchDir);
  if (paths.empty()) return false;
  std::filesystem::remove(archive, ec);
  return ZipFiles(archive, paths);
}

}  // namespace builders
