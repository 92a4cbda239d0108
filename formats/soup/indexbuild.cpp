#include "formats/soup/indexbuild.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/textutil.h"

namespace formats::soup {

namespace {

constexpr std::string_view kRnews = "#! rnews ";
constexpr size_t kSubjectLength = 199, kFromLength = 99, kDateLength = 49;

std::string_view WithoutCr(std::string_view line) {
  return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

// The value after "Name:" when line is that header (name in any letter case), else nothing.
bool HeaderValue(std::string_view line, std::string_view name, std::string_view& value) {
  if (line.size() <= name.size() || line[name.size()] != ':') return false;
  if (!platform::SameIgnoringAsciiCase(line.substr(0, name.size()), name)) return false;
  value = platform::Trimmed(line.substr(name.size() + 1));
  return true;
}

uint64_t LeadingNumber(std::string_view text) {
  uint64_t n = 0;
  for (char c : platform::Trimmed(text)) {
    if (c < '0' || c > '9' || n > UINT32_MAX) break;
    n = n * 10 + uint64_t(c - '0');
  }
  return n;
}

// Appends at most `most` characters of text, tab and line ends as blanks, then the field's tab.
void AppendField(std::string& line, const std::string& text, size_t most) {
  const size_t from = line.size();
  line.append(text, 0, most);
  for (size_t i = from; i < line.size(); ++i)
    if (line[i] == '\t' || line[i] == '\r' || line[i] == '\n') line[i] = ' ';
  line += '\t';
}

// The index being written and the message being read.
class IndexWriter {
 public:
  explicit IndexWriter(platform::File& idx) : idx_(idx) {}
  void Add(uint64_t offset, const HeaderScan& facts, uint64_t length) {
    if (length == 0 || count_ >= kMaxAreaMessages || !ok_) return;
    ok_ = idx_.Write(IndexLine(offset, facts, length));
    if (ok_) ++count_;
  }
  uint32_t count() const { return count_; }
  bool full() const { return count_ >= kMaxAreaMessages || !ok_; }

 private:
  platform::File& idx_;
  uint32_t count_ = 0;
  bool ok_ = true;
};

// The header block of a record whose bytes run to end; the reader is left at end.
void ScanRecord(SequentialReader& in, int64_t end, HeaderScan& facts) {
  std::string line;
  while (in.Position() < end && in.ReadLine(line, end))
    if (!facts.Line(line)) break;
  in.SkipTo(end);
}

void IndexRecords(SequentialReader& in, char format, int64_t size, IndexWriter& out) {
  std::string line;
  while (!out.full() && !in.AtEnd()) {
    const int64_t start = in.Position();
    int64_t length = 0;
    if (format == 'u') {
      // A batch line gives the length; anything else up to the next batch line is not a message.
      if (!in.ReadLine(line)) break;
      const std::string_view text = WithoutCr(line);
      if (!text.starts_with(kRnews)) continue;
      length = int64_t(LeadingNumber(text.substr(kRnews.size())));
    } else {
      uint8_t bytes[4];
      if (!in.ReadExact(bytes, sizeof bytes)) break;
      length = int64_t(uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3]);
    }
    const int64_t body = in.Position();
    // A length past the end of the file keeps what is there.
    const int64_t end = std::min(body + length, size);
    HeaderScan facts;
    ScanRecord(in, end, facts);
    out.Add(uint64_t(start), facts, uint64_t(end - body));
  }
}

void IndexMailbox(SequentialReader& in, char format, int64_t size, IndexWriter& out) {
  std::string line;
  bool inMessage = false;
  int64_t start = 0, body = 0;
  HeaderScan facts;
  while (!out.full()) {
    const int64_t at = in.Position();
    const bool got = in.ReadLine(line);
    if (!got || IsSeparatorLine(format, line)) {
      if (inMessage) out.Add(uint64_t(start), facts, uint64_t((got ? at : size) - body));
      if (!got) break;
      inMessage = true;
      start = at;
      body = in.Position();
      facts = HeaderScan{};
      continue;
    }
    if (inMessage && !facts.Done()) facts.Line(line);
  }
}

}  // namespace

SequentialReader::SequentialReader(platform::File& file, size_t bufferSize) : file_(file), buffer_(bufferSize) {
  const int64_t at = file_.Tell();
  position_ = at > 0 ? at : 0;
}

bool SequentialReader::Fill() {
  if (at_ < got_) return true;
  if (eof_) return false;
  at_ = 0;
  got_ = file_.Read(buffer_.data(), buffer_.size());
  if (got_ == 0) eof_ = true;
  return got_ > 0;
}

bool SequentialReader::AtEnd() { return !Fill(); }

bool SequentialReader::ReadLine(std::string& line, int64_t limit) {
  line.clear();
  bool any = false;
  while ((limit < 0 || position_ < limit) && Fill()) {
    size_t available = got_ - at_;
    if (limit >= 0) available = size_t(std::min<int64_t>(int64_t(available), limit - position_));
    const uint8_t* from = buffer_.data() + at_;
    const uint8_t* lf = static_cast<const uint8_t*>(std::memchr(from, '\n', available));
    const size_t take = lf ? size_t(lf - from) : available;
    const size_t keep = std::min(take, kLineBufferSize - 1 - std::min(line.size(), kLineBufferSize - 1));
    line.append(reinterpret_cast<const char*>(from), keep);
    any = true;
    const size_t used = lf ? take + 1 : take;
    at_ += used;
    position_ += int64_t(used);
    if (lf) break;
  }
  return any;
}

bool SequentialReader::ReadExact(uint8_t* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    if (!Fill()) break;
    const size_t take = std::min(n - done, got_ - at_);
    std::memcpy(out + done, buffer_.data() + at_, take);
    at_ += take;
    done += take;
  }
  position_ += int64_t(done);
  return done == n;
}

void SequentialReader::SkipTo(int64_t position) {
  if (position <= position_) return;
  const int64_t ahead = position - position_;
  if (ahead <= int64_t(got_ - at_)) {
    at_ += size_t(ahead);
  } else {
    // Past the buffer: what lies between is never looked at.
    at_ = got_ = 0;
    eof_ = !file_.Seek(position);
  }
  position_ = position;
}

bool HeaderScan::Line(std::string_view raw) {
  if (done_) return false;
  const std::string_view line = WithoutCr(raw);
  if (line.empty()) {
    done_ = true;
    return false;
  }
  if (platform::IsBlank(line[0])) {
    const std::string_view more = platform::Trimmed(line);
    if (continued_ && !more.empty()) *continued_ += (continued_->empty() ? "" : " ") + std::string(more);
    return true;
  }
  std::string_view value;
  continued_ = nullptr;
  if (HeaderValue(line, "Subject", value)) continued_ = &subject;
  else if (HeaderValue(line, "From", value)) continued_ = &from;
  else if (HeaderValue(line, "Date", value)) continued_ = &date;
  else if (HeaderValue(line, "Lines", value)) lines = uint32_t(std::min<uint64_t>(LeadingNumber(value), UINT32_MAX));
  if (continued_) *continued_ = std::string(value.substr(0, kLineBufferSize));
  return true;
}

std::string IndexLine(uint64_t offset, const HeaderScan& facts, uint64_t length) {
  char number[48];  // two numbers of at most 20 digits each, and their separators
  std::string line;
  line.reserve(64 + facts.subject.size() + facts.from.size() + facts.date.size());
  line.append(number, size_t(std::snprintf(number, sizeof number, "%llu\t", static_cast<unsigned long long>(offset))));
  AppendField(line, facts.subject, kSubjectLength);
  AppendField(line, facts.from, kFromLength);
  AppendField(line, facts.date, kDateLength);
  const int tail = std::snprintf(number, sizeof number, "%llu\t%lu\n", static_cast<unsigned long long>(length),
                                 static_cast<unsigned long>(facts.lines));
  line.append(number, size_t(tail));
  return line;
}

bool IsSeparatorLine(char format, std::string_view line) {
  if (format == 'u') return line.starts_with(kRnews);
  if (format == 'm') return line.starts_with("From ");
  if (format == 'M') return line.starts_with("\x01\x01\x01\x01");
  return false;
}

uint32_t BuildIndex(platform::File& msg, char format, platform::File& idx) {
  const int64_t size = msg.Size();
  if (size <= 0 || !msg.Seek(0)) return 0;
  SequentialReader in(msg);
  IndexWriter out(idx);
  if (format == 'u' || format == 'b' || format == 'B')
    IndexRecords(in, format, size, out);
  else if (format == 'm' || format == 'M')
    IndexMailbox(in, format, size, out);
  return out.count();
}

}  // namespace formats::soup
