// The newmsg conversion: every message of the board's file becomes a MessageHeader in msgs.idx and its
// text lines (each ended by a CR) in msgs.dat, and each run of messages of one area an area index record
// in msgs.mix. One sequential pass; a message cut short or a line that is no header ends the messages,
// and what was read stays readable.
#include "formats/omen/newmsg.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "config/colours.h"
#include "config/language.h"
#include "config/languageformats.h"
#include "formats/omen/omenpacket.h"
#include "formats/omen/records.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "platform/textutil.h"
#include "ui/screen.h"

namespace formats {

namespace omen {

namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 10 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

uint32_t Number(std::string_view text) {
  uint64_t value = 0;
  for (char c : text) value = std::min<uint64_t>(value * 10 + uint64_t(c - '0'), UINT32_MAX);
  return uint32_t(value);
}

// Fields separated by two blanks or more.
std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size()) break;
    size_t end = text.find("  ", at);
    if (end == std::string_view::npos) end = text.size();
    fields.push_back(platform::TrimmedEnd(text.substr(at, end - at)));
    at = end;
  }
  return fields;
}

// "12340/12352", "-/12352" or "(12340/-)": the reply links.
bool ReadLinks(std::string_view field, uint32_t& replyTo, uint32_t& nextReply) {
  if (field.size() >= 2 && field.front() == '(' && field.back() == ')') field = field.substr(1, field.size() - 2);
  const size_t slash = field.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view a = field.substr(0, slash), b = field.substr(slash + 1);
  const auto link = [](std::string_view t, uint32_t& out) {
    if (t == "-" || t.empty()) return true;
    if (!AllDigits(t)) return false;
    out = Number(t);
    return true;
  };
  uint32_t r = 0, n = 0;
  if (!link(a, r) || !link(b, n)) return false;
  replyTo = r;
  nextReply = n;
  return true;
}

}  // namespace

std::string AreaKey(std::string_view text) {
  text = platform::Trimmed(text);
  return AllDigits(text) ? std::to_string(Number(text)) : std::string(text);
}

uint32_t AreaValue(std::string_view key) { return AllDigits(key) ? Number(key) : 0; }

std::optional<HeaderLine> ParseHeaderLine(std::string_view line) {
  if (line.size() < 2 || line[0] != kHeaderStart || line[1] != '#') return std::nullopt;
  const std::vector<std::string_view> fields = SplitFields(line.substr(2));
  if (fields.size() < 2 || !AllDigits(fields[0])) return std::nullopt;
  HeaderLine h;
  h.number = Number(fields[0]);
  h.areaText = AreaKey(fields[1].substr(0, fields[1].find(':')));
  if (fields.size() > 2) h.date = fields[2];
  if (fields.size() > 3) h.time = fields[3];
  for (size_t i = 4; i < fields.size(); ++i) {
    const std::string_view f = fields[i];
    if (ReadLinks(f, h.replyTo, h.nextReply)) continue;
    if (f.front() != '(') return std::nullopt;
    if (f.size() > 1 && (f[1] == 'P' || f[1] == 'p')) h.isPrivate = true;
  }
  return h;
}

bool LineReader::Next(std::string& line) {
  line.clear();
  for (;;) {
    if (at_ == end_) {
      if (eof_) return !line.empty();
      end_ = file_.Read(buffer_.data(), buffer_.size());
      at_ = 0;
      if (end_ == 0) {
        eof_ = true;
        return !line.empty();
      }
    }
    const char* start = buffer_.data() + at_;
    const size_t room = kLongestLine - line.size();
    const size_t span = std::min(end_ - at_, room);
    const void* lf = std::memchr(start, '\n', span);
    if (lf) {
      const size_t n = size_t(static_cast<const char*>(lf) - start);
      line.append(start, n);
      at_ += n + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line.append(start, span);
    at_ += span;
    if (line.size() >= kLongestLine) return true;
  }
}

}  // namespace omen

namespace {

using omen::HeaderLine;

// A run of messages of one area in msgs.idx.
struct Run {
  std::string key;
  uint32_t first = 0, count = 0, personal = 0;
};

// The runs of the messages, counted as the messages come.
class AreaRuns {
 public:
  // The message at this position of msgs.idx belongs to the area of key (empty: to none).
  void Add(const std::string& key, uint32_t position, bool personal) {
    if (key.empty()) {
      open_ = false;
      return;
    }
    if (!open_ || runs_.back().key != key) runs_.push_back({key, position, 0, 0});
    open_ = true;
    ++runs_.back().count;
    if (personal) ++runs_.back().personal;
  }
  std::vector<Run>& runs() { return runs_; }
  // Whether some area's messages came in more than one run.
  bool Scattered() const {
    std::unordered_map<std::string, bool> seen;
    for (const Run& run : runs_)
      if (!seen.emplace(run.key, true).second) return true;
    return false;
  }

 private:
  std::vector<Run> runs_;
  bool open_ = false;
};

bool WriteAreaIndex(platform::File& mix, const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    model::AreaIndexRecord record{};
    platform::SetFieldText(record.areaNumber, run.key);
    record.messageCount = uint16_t(std::min<uint32_t>(run.count, 65535));
    record.personalCount = uint16_t(std::min<uint32_t>(run.personal, 65535));
    record.firstMessageRef = run.first;
    if (!mix.Write(&record, sizeof record)) return false;
  }
  return true;
}

// An area is found by its first index record only, so the messages of an area that came in several runs
// are brought together: msgs.idx is rewritten area by area (in the order the areas first came), the
// messages of no area last. The runs are those of the new file afterwards; false when it failed.
bool GroupByArea(platform::File& idx, const std::string& dir, uint32_t total, std::vector<Run>& runs) {
  platform::File out;
  const std::string temporary = dir + "msgs.tmp";
  if (!out.Open(temporary, "wb")) return false;
  std::vector<model::MessageHeader> block(256);
  const auto copy = [&](uint32_t first, uint32_t count) {
    if (!idx.Seek(int64_t(first) * int64_t(sizeof(model::MessageHeader)))) return false;
    while (count > 0) {
      const uint32_t n = std::min<uint32_t>(count, uint32_t(block.size()));
      if (!idx.ReadExact(block.data(), n * sizeof(model::MessageHeader)) ||
          !out.Write(block.data(), n * sizeof(model::MessageHeader)))
        return false;
      count -= n;
    }
    return true;
  };
  std::vector<std::string> order;
  std::unordered_map<std::string, std::vector<size_t>> byKey;
  for (size_t i = 0; i < runs.size(); ++i) {
    auto [at, added] = byKey.try_emplace(runs[i].key);
    if (added) order.push_back(runs[i].key);
    at->second.push_back(i);
  }
  std::vector<Run> grouped;
  uint32_t position = 0;
  for (const std::string& key : order) {
    Run joined{key, position, 0, 0};
    for (size_t i : byKey[key]) {
      if (!copy(runs[i].first, runs[i].count)) return false;
      joined.count += runs[i].count;
      joined.personal += runs[i].personal;
    }
    position += joined.count;
    grouped.push_back(joined);
  }
  // The gaps between the runs hold the messages of no area.
  uint32_t next = 0;
  for (const Run& run : runs) {
    if (run.first > next && !copy(next, run.first - next)) return false;
    next = run.first + run.count;
  }
  if (next < total && !copy(next, total - next)) return false;
  if (!out.Flush()) return false;
  out.Close();
  idx.Close();
  if (!platform::RenameFile(temporary, dir + "msgs.idx") || !idx.Open(dir + "msgs.idx", "r+b")) return false;
  runs = std::move(grouped);
  return true;
}

// The window that counts the messages while they are converted.
class Progress {
 public:
  Progress() {
    const int w = std::max<int>(config::LongestText(23, 23), int(config::FormatLanguageText(25, 99999u).size())) + 6;
    const int c = ui::Screen().columns / 2;
    ui::OpenWindow(c - w / 2, 8, c - w / 2 + w, 12, config::GetColour(config::ColourEntry::WindowFrame),
                   config::GetColour(config::ColourEntry::WindowTitle), config::GetLanguageText(23));
  }
  void Count(uint32_t n) {
    if (n % 32 != 0) return;
    ui::PutCentred(10, config::FormatLanguageText(25, n), config::GetColour(config::ColourEntry::WindowText));
  }

 private:
  ui::ScreenGuard guard_;
};

std::string_view WithoutSubjPrefix(std::string_view subject) {
  return subject.rfind("Subj: ", 0) == 0 ? subject.substr(6) : subject;
}

}  // namespace

int OmenPacket::ConvertMessages() {
  platform::File in;
  if (!in.Open(dir_ + "newmsg" + model::PacketState().omenId + ".txt", "rb")) return model::kOpenMissingFiles;
  platform::File& text = MessageFile();
  if (!headerFile_.Open(dir_ + "msgs.idx", "w+b") || !text.Open(dir_ + "msgs.dat", "w+b") ||
      !IndexFile().Open(dir_ + "msgs.mix", "w+b"))
    return model::kOpenCannotCreate;

  // The area numbers the messages may name.
  std::unordered_map<std::string, bool> known;
  for (uint32_t a = 1; a <= facts.areaCount; ++a)
    if (const model::AreaRecord* record = GetArea(a)) known.emplace(platform::FieldText(record->areaNumber), true);
  const std::string user = platform::FieldText(facts.userName), alias = platform::FieldText(facts.aliasName);

  // The flags file, when the packet brings none back, is written in the same pass: the personal flag of
  // every message, in msgs.idx order.
  const std::string flagsPath = dir_ + "omen" + model::PacketState().omenId + ".xti";
  platform::File flags;
  if (platform::FileSize(platform::ResolvePath(flagsPath)) < 0 && !flags.Open(flagsPath, "wb"))
    return model::kOpenCannotCreate;
  std::string flagWords;

  Progress progress;
  omen::LineReader reader(in);
  AreaRuns runs;
  std::string line, out;
  headerCount_ = 0;
  textSize_ = 0;
  bool have = reader.Next(line);
  bool ok = true;
  while (have && ok) {
    const std::optional<HeaderLine> parsed = omen::ParseHeaderLine(line);
    if (!parsed) break;
    model::MessageHeader h{};
    h.number = parsed->number;
    h.area = uint16_t(std::min<uint32_t>(omen::AreaValue(parsed->areaText), 65535));
    std::string date = parsed->date;
    if (!parsed->time.empty()) date += " " + parsed->time;
    platform::SetFieldText(h.dateText, date.substr(0, 19));
    h.replyTo = parsed->replyTo;
    h.nextReply = parsed->nextReply;
    if (parsed->isPrivate) h.messageFlags = model::kMessagePrivate;

    if (!reader.Next(line)) break;
    const size_t arrow = line.find(" => ");
    if (arrow == std::string::npos) break;
    platform::SetFieldText(h.from, std::string(platform::Trimmed(std::string_view(line).substr(0, arrow))));
    platform::SetFieldText(h.to, std::string(platform::Trimmed(std::string_view(line).substr(arrow + 4))));

    if (!reader.Next(line)) break;
    const size_t stx = line.find(omen::kTextStart);
    if (stx == std::string::npos) break;
    platform::SetFieldText(h.subject, std::string(WithoutSubjPrefix(std::string_view(line).substr(0, stx))));
    h.textOffset = uint32_t(std::min<int64_t>(textSize_, UINT32_MAX));

    // The text: from after character 2 up to character 3.
    std::string segment = line.substr(stx + 1);
    bool ended = false;  // character 3 was found
    std::string next;    // what follows it
    out.clear();
    for (;;) {
      const size_t etx = segment.find(omen::kMessageEnd);
      if (etx != std::string::npos) {
        if (etx > 0) out.append(segment, 0, etx).push_back('\r');
        next = segment.substr(etx + 1);
        ended = true;
        break;
      }
      out.append(segment).push_back('\r');
      if (out.size() >= 64 * 1024) {
        if (!text.Write(out)) return model::kOpenWriteFailed;
        textSize_ += int64_t(out.size());
        out.clear();
      }
      if (!reader.Next(segment)) break;
    }
    if (!text.Write(out)) return model::kOpenWriteFailed;
    textSize_ += int64_t(out.size());
    h.textLength = uint32_t(std::min<int64_t>(textSize_ - h.textOffset, UINT32_MAX));

    const std::string key = known.count(parsed->areaText) ? parsed->areaText : std::string();
    const bool personal = model::IsUserOrAlias(platform::FieldText(h.to), user, alias);
    runs.Add(key, headerCount_, personal);
    if (!headerFile_.Write(&h, sizeof h)) return model::kOpenWriteFailed;
    if (flags) {
      flagWords += char(personal ? model::kMsgPersonal : 0);
      flagWords += '\0';
      if (flagWords.size() >= 8192) {
        if (!flags.Write(flagWords)) return model::kOpenWriteFailed;
        flagWords.clear();
      }
    }
    progress.Count(++headerCount_);
    if (!ended) break;  // the file ends inside this message: what it holds is kept

    if (next.empty()) {
      // The next header may start on the line after character 3.
      have = reader.Next(line);
      if (have && (line.size() < 2 || line[0] != omen::kHeaderStart)) break;
    } else if (next[0] == omen::kEndOfFile) {
      break;
    } else {
      line = next;
    }
  }
  if (!headerFile_.Flush() || !text.Flush()) return model::kOpenWriteFailed;
  if (flags && (!flags.Write(flagWords) || !flags.Flush())) return model::kOpenWriteFailed;
  if (runs.Scattered()) {
    // The flags made in the pass follow the old order: the base part makes them anew.
    if (flags) {
      flags.Close();
      platform::RemoveFile(flagsPath);
    }
    if (!GroupByArea(headerFile_, dir_, headerCount_, runs.runs())) return model::kOpenWriteFailed;
  }
  if (!WriteAreaIndex(IndexFile(), runs.runs()) || !IndexFile().Flush()) return model::kOpenWriteFailed;
  return model::kOpenOk;
}

}  // namespace formats
