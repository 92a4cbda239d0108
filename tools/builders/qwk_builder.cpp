#include "tools/builders/qwk_builder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "platform/fileutil.h"
#include "tools/builders/archive.h"

namespace builders {
namespace {

constexpr size_t kBlock = 128;

// The builder writes every field at its offset by hand, so that the reader's record structs are checked
// against an independent layout.
void PutField(std::string& block, size_t offset, size_t width, const std::string& text) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  block.replace(offset, width, field);
}

std::string LeftNumber(uint32_t value, size_t width) {
  std::string text = std::to_string(value);
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

std::string RightNumber(uint32_t value, size_t width) {
  std::string text = std::to_string(value);
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string QwkText(const std::string& text, bool lineFeeds) {
  std::string out = text;
  if (!lineFeeds) std::replace(out.begin(), out.end(), '\n', char(0xE3));
  return out;
}

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool SameName(const std::string& a, const std::string& b) { return !a.empty() && Upper(a) == Upper(b); }

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// The lines a QWKE board puts at the top of a text for the fields the header cuts.
std::string QwkeHeaderLines(const QwkMessage& m) {
  std::string lines;
  if (m.to.size() > 25) lines += "To: " + m.to + "\n";
  if (m.from.size() > 25) lines += "From: " + m.from + "\n";
  if (m.subject.size() > 25) lines += "Subject: " + m.subject + "\n";
  return lines;
}

// One message's section of HEADERS.DAT, headed by its header's offset in hex, among keys of other uses.
std::string HeadersDatSection(const QwkMessage& m, uint32_t block) {
  char head[32];
  std::snprintf(head, sizeof head, "[%x]\r\n", unsigned((block - 1) * kBlock));
  return std::string(head) + "Utf8: false\r\nSender: " + m.from + "\r\nSenderIpAddr: 127.0.0.1\r\nSubject: " +
         m.subject + "\r\nTo: " + m.to + "\r\nConference: " + std::to_string(m.conference) + "\r\n\r\n";
}

std::string NdxName(uint32_t conference) {
  char name[16];
  std::snprintf(name, sizeof name, "%03u.NDX", conference);
  return name;
}

}  // namespace

std::string QwkMessageBlocks(const QwkMessage& m, uint32_t number) {
  std::string text = QwkText(m.text, m.lineFeeds);
  const size_t textBlocks = (text.size() + kBlock - 1) / kBlock;
  text.resize(textBlocks * kBlock, m.padding);
  const uint32_t blocks = uint32_t(1 + textBlocks);

  std::string header(kBlock, ' ');
  header[0] = m.status;
  PutField(header, 1, 7, LeftNumber(m.number ? m.number : number, 7));
  PutField(header, 8, 8, m.date);
  PutField(header, 16, 5, m.time);
  PutField(header, 21, 25, m.to);
  PutField(header, 46, 25, m.from);
  PutField(header, 71, 25, m.subject);
  PutField(header, 108, 8, m.reference ? LeftNumber(m.reference, 8) : std::string());
  if (m.blockCountField)
    PutField(header, 116, 6, *m.blockCountField);
  else
    PutField(header, 116, 6, m.countRightAligned ? RightNumber(blocks, 6) : LeftNumber(blocks, 6));
  header[122] = char(m.active);
  header[123] = char(m.conference & 0xFF);
  header[124] = char(m.conference >> 8);
  header[125] = char(number & 0xFF);
  header[126] = char((number >> 8) & 0xFF);
  header[127] = ' ';
  return header + text;
}

std::string QwkNdxEntry(uint32_t block, uint16_t conference, QwkNdxForm form) {
  const uint32_t value = form == QwkNdxForm::kLong ? block : platform::LongToMbf(int32_t(block));
  std::string entry(5, '\0');
  for (int i = 0; i < 4; ++i) entry[i] = char(value >> (8 * i));
  entry[4] = char(conference & 0xFF);
  return entry;
}

QwkMessageWriter::~QwkMessageWriter() { Close(); }

bool QwkMessageWriter::Open(const std::string& path, const std::string& firstBlock) {
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  nextBlock_ = 2;
  count_ = 0;
  ok_ = file_ != nullptr;
  if (!ok_) return false;
  std::string block(kBlock, ' ');
  PutField(block, 0, kBlock, firstBlock);
  ok_ = std::fwrite(block.data(), 1, block.size(), file_) == block.size();
  return ok_;
}

uint32_t QwkMessageWriter::Add(const QwkMessage& message) {
  if (!file_ || !ok_) return 0;
  const std::string bytes = QwkMessageBlocks(message, count_ + 1);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    ok_ = false;
    return 0;
  }
  const uint32_t block = nextBlock_;
  nextBlock_ += uint32_t(bytes.size() / kBlock);
  ++count_;
  return block;
}

bool QwkMessageWriter::Close() {
  if (!file_) return ok_;
  ok_ = std::fclose(file_) == 0 && ok_;
  file_ = nullptr;
  return ok_;
}

std::string QwkControlDat(const QwkPacket& p) {
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  line(p.systemName);
  line(p.city);
  line(p.phone);
  line(p.sysopLine);
  line("00000," + p.bbsId);
  line(p.dateLine);
  line(p.userName);
  line("");
  line("0");
  line(std::to_string(p.messages.size()));
  const uint32_t claimed = p.claimedConferences ? *p.claimedConferences : uint32_t(p.conferences.size());
  line(std::to_string(claimed == 0 ? 0 : claimed - 1));
  for (const QwkConference& c : p.conferences) {
    if (p.conferenceNumberLines) line(std::to_string(c.number));
    line(c.name);
  }
  for (const std::string& name : p.controlFiles) line(name);
  if (p.endOfFileMark) out += '\x1A';
  return out;
}

bool WriteQwkNdx(const std::string& path, const std::vector<uint32_t>& blocks, uint16_t conference,
                 QwkNdxForm form) {
  std::string bytes;
  for (uint32_t block : blocks) bytes += QwkNdxEntry(block, conference, form);
  return WriteFile(path, bytes);
}

std::string QwkMemberName(const QwkPacket& packet, const std::string& upperCaseName) {
  if (!packet.lowerCaseNames) return upperCaseName;
  std::string name = upperCaseName;
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::vector<std::string> WriteQwkPacket(const QwkPacket& p, const std::string& dir) {
  std::vector<std::string> written;
  auto write = [&](const std::string& name, const std::string& bytes) {
    const std::string path = dir + name;
    if (!WriteFile(path, bytes)) return false;
    written.push_back(path);
    return true;
  };

  // MESSAGES.DAT, remembering where each conference's headers are for the index files.
  std::map<uint16_t, std::vector<uint32_t>> headers;
  std::vector<uint32_t> personal;
  std::vector<uint16_t> personalConference;
  std::string messages(kBlock, ' '), headersDat;
  PutField(messages, 0, kBlock, p.firstBlock);
  for (size_t i = 0; i < p.messages.size(); ++i) {
    QwkMessage m = p.messages[i];
    const uint32_t block = uint32_t(messages.size() / kBlock + 1);
    headers[m.conference].push_back(block);
    if (SameName(m.to, p.userName)) {
      personal.push_back(block);
      personalConference.push_back(m.conference);
    }
    if (p.headersDat) headersDat += HeadersDatSection(m, block);
    if (p.qwkeHeaderLines) m.text = QwkeHeaderLines(m) + m.text;
    messages += QwkMessageBlocks(m, uint32_t(i + 1));
  }
  if (!write(QwkMemberName(p, "MESSAGES.DAT"), messages)) return {};
  if (p.headersDat && !write(QwkMemberName(p, "HEADERS.DAT"), headersDat)) return {};
  if (!write(QwkMemberName(p, "CONTROL.DAT"), QwkControlDat(p))) return {};
  if (!p.doorId.empty() || p.doorIdText) {
    std::string door = p.doorIdText.value_or("");
    for (const auto& [key, value] : p.doorId) door += key + " = " + value + "\r\n";
    if (!write(QwkMemberName(p, "DOOR.ID"), door)) return {};
  }
  if (p.ndxForm != QwkNdxForm::kNone) {
    for (const auto& [conference, blocks] : headers) {
      std::string bytes;
      for (uint32_t block : blocks) bytes += QwkNdxEntry(block, conference, p.ndxForm);
      if (!write(QwkMemberName(p, NdxName(conference)), bytes)) return {};
    }
    if (p.personalNdx) {
      std::string bytes;
      for (size_t i = 0; i < personal.size(); ++i) bytes += QwkNdxEntry(personal[i], personalConference[i], p.ndxForm);
      if (!write(QwkMemberName(p, "PERSONAL.NDX"), bytes)) return {};
    }
  }
  for (const QwkFile& f : p.files)
    if (!write(f.name, f.content)) return {};
  return written;
}

bool ZipQwkPacket(const QwkPacket& packet, const std::string& scratchDir, const std::string& archive) {
  const std::vector<std::string> files = WriteQwkPacket(packet, scratchDir);
  if (files.empty()) return false;
  platform::RemoveFile(archive);
  return ZipFiles(archive, files);
}

}  // namespace builders
