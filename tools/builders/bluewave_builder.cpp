#include "tools/builders/bluewave_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "tools/builders/archive.h"

namespace builders {
namespace {

// The builder writes every field at its offset by hand, so that the reader's record structs are checked
// against an independent layout.
void PutText(std::vector<uint8_t>& bytes, size_t offset, size_t width, const std::string& text) {
  size_t n = std::min(text.size(), width - 1);
  std::memcpy(bytes.data() + offset, text.data(), n);
}
void PutU16(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  bytes[offset] = uint8_t(value);
  bytes[offset + 1] = uint8_t(value >> 8);
}
void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = uint8_t(value >> (8 * i));
}

uint32_t Stride(uint16_t field, uint32_t standard) { return std::max<uint32_t>(field, standard); }

bool SameName(const std::string& a, const std::string& b) {
  if (a.empty() || a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::vector<uint8_t> InfHeaderBytes(const BwPacket& p) {
  std::vector<uint8_t> h(Stride(p.infoHeaderLength, kBwInfHeaderSize), 0);
  h[0] = p.version;
  for (size_t i = 0; i < p.readerFiles.size() && i < 5; ++i) PutText(h, 1 + 13 * i, 13, p.readerFiles[i]);
  PutText(h, 76, 43, p.loginName);
  PutText(h, 119, 43, p.aliasName);
  PutU16(h, 184, p.zone);
  PutU16(h, 186, p.net);
  PutU16(h, 188, p.node);
  PutU16(h, 190, p.point);
  PutText(h, 192, 41, p.sysopName);
  PutU16(h, 233, p.controlFlags);
  PutText(h, 235, 65, p.systemName);
  h[300] = p.maxFileRequests;
  PutU16(h, 969, p.netmailFlags);
  h[975] = p.canForward;
  PutU16(h, 976, p.infoHeaderLength);
  PutU16(h, 978, p.areaRecordLength);
  PutU16(h, 980, p.indexRecordLength);
  PutU16(h, 982, p.messageRecordLength);
  h[984] = p.usesUploadFile;
  h[985] = p.fromToLength;
  h[986] = p.subjectLength;
  std::string id = (p.packetId.empty() ? p.baseName : p.packetId).substr(0, 8);
  switch (p.packetIdForm) {
    case BwPacketIdForm::kLengthPrefixed:
      h[987] = uint8_t(id.size());
      std::memcpy(h.data() + 988, id.data(), id.size());
      break;
    case BwPacketIdForm::kText:
      std::memcpy(h.data() + 987, id.data(), id.size());
      break;
    case BwPacketIdForm::kEmpty:
      break;
  }
  h[996] = p.fileListType;
  return h;
}

std::vector<uint8_t> AreaRecordBytes(const BwPacket& p, const BwArea& area) {
  std::vector<uint8_t> r(Stride(p.areaRecordLength, kBwAreaRecordSize), 0);
  PutText(r, 0, 6, area.number);
  PutText(r, 6, 21, area.tag);
  PutText(r, 27, 50, area.title);
  PutU16(r, 77, area.flags);
  r[79] = area.networkType;
  return r;
}

// The bytes of a message text in the .DAT: the leading blank, then the text with CR line ends.
std::string DatText(const BwMessage& m) {
  std::string text = m.leadingBlank ? " " : "";
  for (char c : m.text) text += c == '\n' ? '\r' : c;
  return text;
}

class Output {
 public:
  bool Open(const std::string& path) {
    path_ = path;
    return file_.Open(path, "wb");
  }
  bool Write(const std::vector<uint8_t>& bytes) { return ok_ = ok_ && file_.Write(bytes.data(), bytes.size()); }
  bool Write(const std::string& bytes) { return ok_ = ok_ && file_.Write(bytes); }
  bool Finish() {
    ok_ = ok_ && file_.Flush();
    file_.Close();
    return ok_;
  }
  const std::string& path() const { return path_; }

 private:
  platform::File file_;
  std::string path_;
  bool ok_ = true;
};

}  // namespace

bool BwIsPersonal(const BwPacket& packet, const BwMessage& message) {
  return SameName(message.to, packet.loginName) || SameName(message.to, packet.aliasName);
}

std::vector<std::string> WriteBlueWavePacket(const BwPacket& packet, const std::string& dir) {
  Output inf, mix, fti, dat;
  const std::string base = dir + packet.baseName;
  if (!inf.Open(base + ".INF") || !mix.Open(base + ".MIX") || !fti.Open(base + ".FTI") || !dat.Open(base + ".DAT"))
    return {};

  inf.Write(InfHeaderBytes(packet));
  const uint32_t ftiStride = Stride(packet.messageRecordLength, kBwMessageRecordSize);
  uint32_t recordsBefore = 0;
  uint32_t datOffset = 0;
  for (const BwArea& area : packet.areas) {
    inf.Write(AreaRecordBytes(packet, area));
    if (area.messages.empty() && !area.indexedWhenEmpty) continue;

    std::vector<uint8_t> index(Stride(packet.indexRecordLength, kBwIndexRecordSize), 0);
    PutText(index, 0, 6, area.number);
    PutU16(index, 6, uint32_t(area.messages.size()));
    PutU16(index, 8, uint32_t(std::count_if(area.messages.begin(), area.messages.end(), [&](const BwMessage& m) {
             return BwIsPersonal(packet, m);
           })));
    PutU32(index, 10, recordsBefore * ftiStride);
    mix.Write(index);

    uint16_t place = 0;
    for (const BwMessage& m : area.messages) {
      ++place;
      std::string text = DatText(m);
      std::vector<uint8_t> r(ftiStride, 0);
      PutText(r, 0, 36, m.from);
      PutText(r, 36, 36, m.to);
      PutText(r, 72, 72, m.subject);
      PutText(r, 144, 20, m.date);
      PutU16(r, 164, m.number ? m.number : place);
      PutU16(r, 166, m.replyTo);
      PutU16(r, 168, m.replyAt);
      PutU32(r, 170, m.textOffset ? uint32_t(*m.textOffset) : datOffset);
      PutU32(r, 174, m.textLength ? uint32_t(*m.textLength) : uint32_t(text.size()));
      PutU16(r, 178, m.attributes);
      PutU16(r, 180, m.origZone);
      PutU16(r, 182, m.origNet);
      PutU16(r, 184, m.origNode);
      fti.Write(r);
      dat.Write(text);
      datOffset += uint32_t(text.size());
      ++recordsBefore;
    }
  }
  std::vector<std::string> written = {inf.path(), mix.path(), fti.path(), dat.path()};
  if (!inf.Finish() || !mix.Finish() || !fti.Finish() || !dat.Finish()) return {};

  for (const BwFile& f : packet.files) {
    Output out;
    if (!out.Open(dir + f.name) || !out.Write(f.content) || !out.Finish()) return {};
    written.push_back(out.path());
  }
  return written;
}

bool ZipBlueWavePacket(const BwPacket& packet, const std::string& scratchDir, const std::string& archive) {
  std::vector<std::string> files = WriteBlueWavePacket(packet, scratchDir);
  if (files.empty()) return false;
  platform::RemoveFile(archive);
  return ZipFiles(archive, files);
}

std::string BlueWavePacketName(const std::string& baseName, int weekday, int digit) {
  static const char* const kDays[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
  return baseName + "." + kDays[((weekday % 7) + 7) % 7] + char('0' + ((digit % 10) + 10) % 10);
}

std::string BlueWaveDate(int year, int month, int day, int hour, int minute, int second) {
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[32];
  std::snprintf(text, sizeof text, "%02d %s %02d %02d:%02d:%02d", day, kMonths[(month + 11) % 12], year % 100, hour,
                minute, second);
  return text;
}

}  // namespace builders
