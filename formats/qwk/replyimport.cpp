// Taking a QWK reply file back into the reply store: every header block becomes a stored reply dated as
// the header says, with its text blocks in a reply text file of its own ("%06u.msg", in import order),
// 0xE3 turned back into CR LF. Reply files come from this program or from another reader, possibly cut
// short; whatever text they hold is taken.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "config/configrecord.h"
#include "formats/qwk/records.h"
#include "formats/qwk/replyfile.h"
#include "model/replies.h"
#include "platform/clock.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "platform/fileutil.h"

namespace formats::qwk {

using platform::FieldText;
using platform::SetFieldText;

namespace {

// Two decimal digits, or -1.
int TwoDigits(const char* p) {
  if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return -1;
  return (p[0] - '0') * 10 + (p[1] - '0');
}

struct HeaderDate {
  int month, day, year;  // year: two digits
};

std::optional<HeaderDate> DateOf(const MessageBlock& h) {
  const HeaderDate date{TwoDigits(h.date), TwoDigits(h.date + 3), TwoDigits(h.date + 6)};
  const bool separated = (h.date[2] == '-' || h.date[2] == '/') && (h.date[5] == '-' || h.date[5] == '/');
  if (!separated || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31 || date.year < 0)
    return std::nullopt;
  return date;
}

bool HasTime(const MessageBlock& h) {
  const int hour = TwoDigits(h.time), minute = TwoDigits(h.time + 3);
  return h.time[2] == ':' && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

// The header's date and time as program seconds; a date that cannot be read gives the time now, since
// the board needs one.
int64_t WrittenAt(const MessageBlock& h) {
  const std::optional<HeaderDate> date = DateOf(h);
  if (!date) return platform::Now();
  std::tm tm{};
  tm.tm_year = date->year < 70 ? 100 + date->year : date->year;
  tm.tm_mon = date->month - 1;
  tm.tm_mday = date->day;
  if (HasTime(h)) {
    tm.tm_hour = TwoDigits(h.time);
    tm.tm_min = TwoDigits(h.time + 3);
  }
  return platform::FromBreakDown(tm);
}

bool MarkedActive(const MessageBlock& h) { return h.active == kActive || h.active == kInactive; }

// A header as this program and doors write it: a block count, the active mark and a date. Inside the
// blocks a header counts, only such a block is taken for the next header (the count was too large).
bool IsSureHeader(const MessageBlock& h) {
  const std::optional<uint32_t> count = BlockCount(h);
  return count && *count >= 1 && MarkedActive(h) && DateOf(h).has_value();
}

// Past the blocks a header counts (or when it counts none), any block that may be a header ends the
// text (a count, or a date and time in their places: a header cut short has no more); others are text
// that belongs to the reply before them.
bool MayBeHeader(const MessageBlock& h) { return BlockCount(h).has_value() || (DateOf(h) && HasTime(h)); }

bool IsEmptyBlock(const MessageBlock& h) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&h);
  return std::all_of(bytes, bytes + sizeof h, [](uint8_t c) { return c == ' ' || c == 0; });
}

// The blocks of the reply file; a last block cut short reads as if padded with NULs.
class BlockReader {
 public:
  bool Open(const std::string& path) {
    if (!file_.Open(path, "rb")) return false;
    const int64_t size = std::max<int64_t>(file_.Size(), 0);
    blocks_ = uint64_t(size + kBlockSize - 1) / kBlockSize;
    return true;
  }
  uint64_t Blocks() const { return blocks_; }
  bool Read(uint64_t index, MessageBlock& block) {
    std::memset(static_cast<void*>(&block), 0, sizeof block);
    if (index >= blocks_ || !file_.Seek(int64_t(index * kBlockSize))) return false;
    return file_.Read(&block, sizeof block) > 0;
  }

 private:
  platform::File file_;
  uint64_t blocks_ = 0;
};

// Text blocks into a reply text file: 0xE3 becomes CR LF, the blanks and NULs that pad the last block
// are left off, and the text ends with a line end.
class TextCopier {
 public:
  explicit TextCopier(platform::File& out) : out_(out) {}
  void Add(const MessageBlock& block) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&block);
    for (size_t i = 0; i < sizeof block; ++i) {
      const uint8_t c = bytes[i];
      if (c == ' ' || c == 0) {
        held_ += char(c);
        continue;
      }
      buffer_ += held_;
      held_.clear();
      if (c == kLineEnd)
        buffer_ += "\r\n";
      else
        buffer_ += char(c);
      last_ = char(c);
    }
    if (buffer_.size() >= 4096) Flush();
  }
  bool Finish() {
    if (last_ != 0 && last_ != char(kLineEnd) && last_ != '\n') buffer_ += "\r\n";
    Flush();
    return ok_ && out_.Flush();
  }

 private:
  void Flush() {
    if (ok_ && !buffer_.empty()) ok_ = out_.Write(buffer_);
    buffer_.clear();
  }
  platform::File& out_;
  std::string buffer_, held_;
  char last_ = 0;  // the last byte that was neither blank nor NUL
  bool ok_ = true;
};

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
         });
}

std::string BaseName(const std::string& path) { return path.substr(path.rfind(platform::kPathSeparator) + 1); }

std::string TextFileName(uint32_t n) {
  char name[16];
  std::snprintf(name, sizeof name, "%06u.msg", unsigned(n));
  return name;
}

model::StoredReply RecordOf(model::MailPacket& packet, const MessageBlock& h, const std::string& fileName) {
  model::StoredReply r{};
  SetFieldText(r.fileName, fileName);
  // The number at the end is the one to go by; a reader that left it 0 still has the conference in the
  // message-number field.
  uint32_t conference = h.conference;
  if (conference == 0)
    if (const std::optional<uint32_t> number = FieldNumber(h.number); number && *number <= 0xFFFF) conference = *number;
  const std::string tag = std::to_string(conference);
  SetFieldText(r.areaTag, tag);
  if (const uint32_t area = packet.FindAreaByTag(tag.c_str())) {
    const model::AreaRecord* record = packet.GetArea(area);
    r.areaFlags = uint16_t(record->areaFlags);
    r.networkType = record->networkType;
  }
  SetFieldText(r.from, TrimField(h.from));
  SetFieldText(r.to, TrimField(h.to));
  SetFieldText(r.subject, TrimField(h.subject));
  r.dateWritten = uint32_t(std::clamp<int64_t>(WrittenAt(h), 0, UINT32_MAX));
  r.replyTo = LeadingNumber(h.reference);

  uint16_t attributes = 0;
  // '+' is what some readers write for private; doors take '*', which is what goes out again.
  if (h.status == '*' || h.status == '+') attributes |= model::kStoredPrivate;
  if (h.active == kInactive) attributes |= model::kStoredInactive;
  if (r.replyTo != 0) attributes |= model::kStoredIsReply;
  r.messageAttributes = attributes;
  return r;
}

}  // namespace

bool ImportReplyFile(model::MailPacket& packet, const std::string& path) {
  BlockReader reader;
  if (!reader.Open(path)) return false;
  const std::string source = BaseName(path);
  uint32_t nameNumber = packet.replies.count;

  // Block 1 is the board id.
  for (uint64_t at = 1; at < reader.Blocks();) {
    MessageBlock header;
    reader.Read(at, header);
    if (IsEmptyBlock(header)) {
      ++at;
      continue;
    }
    std::string name = TextFileName(++nameNumber);
    // A board id of six digits would name the reply file like a text taken from it.
    if (SameName(name, source)) name = TextFileName(++nameNumber);
    const std::string textPath = model::ReplyTextPath(name);
    platform::File out;
    if (!out.Open(textPath, "wb")) return false;

    const std::optional<uint32_t> count = BlockCount(header);
    const uint64_t counted = count && *count >= 1 ? *count - 1 : 0;
    TextCopier copier(out);
    uint64_t next = at + 1;
    for (uint64_t k = 0; next < reader.Blocks(); ++k, ++next) {
      MessageBlock block;
      reader.Read(next, block);
      if (k < counted ? IsSureHeader(block) : MayBeHeader(block)) break;
      copier.Add(block);
    }
    const bool written = copier.Finish();
    out.Close();
    if (!written || !packet.AppendStoredReply(RecordOf(packet, header, name))) {
      platform::RemoveFile(textPath);
      return false;
    }
    at = next;
  }
  return true;
}

void KeepReplyFileAside(const std::string& path) {
  const std::string dataDir = FieldText(config::Cfg().dataDir);
  if (dataDir.empty()) return;
  const std::string name = BaseName(path);
  const std::string stem = name.substr(0, name.rfind('.'));
  for (int i = 0; i < 100; ++i) {
    char extension[8];
    std::snprintf(extension, sizeof extension, ".M%02i", i);
    const std::string target = dataDir + (i == 0 ? name : stem + extension);
    if (platform::FileSize(target) >= 0) continue;
    if (platform::RenameFile(path, target)) return;
    // Another file system: a copy, and the original goes only once the copy is whole.
    if (platform::CopyFile(path, target) && platform::FileSize(target) == platform::FileSize(path))
      platform::RemoveFile(path);
    return;
  }
}

}  // namespace formats::qwk
