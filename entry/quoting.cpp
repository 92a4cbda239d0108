#include "entry/quoting.h"

#include <algorithm>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "model/mailpacket.h"
#include "model/textoptions.h"
#include "platform/textutil.h"

namespace entry {
namespace {

// Output lines are cut to this width; a line this long or longer is wrapped.
constexpr size_t kQuoteWidth = 79;
constexpr size_t kLongLine = 80;
// The last position a line may be broken at.
constexpr size_t kLastBreak = 78;
// Characters other than '>' allowed in a row before and between the marks of a quote prefix.
constexpr int kPrefixGap = 6;

constexpr size_t npos = std::string::npos;

void Emit(std::string& out, std::string_view line) {
  out.append(line);
  out += "\r\n";
}

struct FoundPrefix {
  bool quoted = false;
  size_t end = 0;   // position of the last marking character
  size_t stop = 0;  // where the scan stopped
};

// An existing quote prefix: marks ('>' anywhere, ':' at the start) with at most six other characters
// before and between them; a double quote, an apostrophe or '<' ends the search. A tagline is never
// quoted text.
FoundPrefix FindPrefix(std::string_view line) {
  FoundPrefix found;
  if (line.substr(0, 4) == "... ") return found;
  int gap = 0;
  size_t p = 0;
  for (; p < line.size(); ++p) {
    const char c = line[p];
    if (c == '"' || c == '\'' || c == '<') break;
    if (c == '>' || (c == ':' && p == 0)) {
      found.quoted = true;
      found.end = p;
      gap = 0;
      continue;
    }
    if (++gap > kPrefixGap) break;
  }
  found.stop = p;
  return found;
}

// The last blank at kLastBreak or before, and after position after; npos when there is none.
size_t LastBreak(const std::string& line, size_t after) {
  for (size_t p = std::min(kLastBreak, line.size() - 1); p > after; --p)
    if (line[p] == ' ') return p;
  return npos;
}

bool StartsWithBlank(const std::string& text) { return !text.empty() && text[0] == ' '; }

enum class CarriedForm { BeforePlain, PrefixChanged };

// The carried end of a quoted line, on a line of its own.
std::string CarriedLine(const QuoteState& q, CarriedForm form) {
  const std::string& prefix = q.previousPrefix;
  if (q.style == kQuoteArrows || q.style == kQuoteIndented) {
    const bool blank =
        !StartsWithBlank(prefix) && !(form == CarriedForm::PrefixChanged && q.style == kQuoteArrows);
    return (blank ? " " : "") + prefix + "> " + q.carried;
  }
  const bool blank = q.style == kQuoteInitialsIndented && !StartsWithBlank(prefix);
  return q.ownPrefix + (blank ? " " : "") + prefix + q.carried;
}

// Pending words on a line of their own, before a line that cannot take them.
std::string PendingLine(const QuoteState& q) {
  return q.ownPrefix + (q.style == kQuoteInitialsIndented ? " " : "") + q.pending;
}

void QuotePlainLine(QuoteState& q, std::string_view line, std::string& out) {
  if (!q.carried.empty()) {
    Emit(out, CarriedLine(q, CarriedForm::BeforePlain));
    q.carried.clear();
  }
  q.previousPrefix.clear();

  const std::string& own = q.ownPrefix;
  const std::string lead = q.style == kQuoteInitialsIndented ? " " : "";
  std::string o;
  bool paragraphEnd = false;
  if (!q.pending.empty()) {
    // The words left over from the line before go in front; an empty line ends the paragraph, and the
    // pending words then close it on their own.
    paragraphEnd = line.empty();
    o = own + lead + q.pending;
    if (!paragraphEnd) o += " " + std::string(line);
    q.pending.clear();
  } else if (line.empty()) {
    Emit(out, "");
    return;
  } else {
    o = own + lead + std::string(line);
  }

  bool paragraphBreakWritten = false;
  auto paragraphBreak = [&] {
    if (paragraphEnd && !paragraphBreakWritten) Emit(out, "");
    paragraphBreakWritten = true;
  };
  while (o.size() >= kLongLine) {
    const size_t b = LastBreak(o, own.size());
    if (b == npos) {
      Emit(out, std::string_view(o).substr(0, kQuoteWidth));
      Emit(out, own + o.substr(kQuoteWidth));
      paragraphBreak();
      return;
    }
    q.pending = o.substr(b + 1);
    o.resize(b);
    if (q.pending.size() + own.size() <= kQuoteWidth) break;
    Emit(out, o);
    paragraphBreak();
    o = own + q.pending;
    q.pending.clear();
  }
  Emit(out, o);
  if (paragraphEnd) {
    if (!q.pending.empty()) {
      Emit(out, PendingLine(q));
      q.pending.clear();
    }
    paragraphBreak();
  }
}

void QuoteQuotedLine(QuoteState& q, std::string_view line, const FoundPrefix& found, std::string& out) {
  if (!q.pending.empty()) {
    Emit(out, PendingLine(q));
    q.pending.clear();
  }
  const std::string prefix(line.substr(0, found.end + 1));
  if (!q.carried.empty() && prefix != q.previousPrefix) {
    Emit(out, CarriedLine(q, CarriedForm::PrefixChanged));
    q.carried.clear();
  }
  q.previousPrefix = prefix;

  const bool arrows = q.style == kQuoteArrows || q.style == kQuoteIndented;
  const std::string rest(line.substr(found.end + 1));
  std::string o;
  size_t i = found.stop;
  if (arrows) {
    // One more mark on the existing prefix: TS> becomes TS>>.
    o = (q.style == kQuoteIndented && !StartsWithBlank(prefix) ? " " : "") + prefix;
    size_t blanks = 0;
    while (blanks < rest.size() && rest[blanks] == ' ') ++blanks;
    i = blanks + 1;
    o += "> ";
    if (!q.carried.empty()) {
      o += q.carried + " ";
      q.carried.clear();
    }
    o += rest.substr(blanks);
  } else if (!q.carried.empty()) {
    const bool blank = q.style == kQuoteInitialsIndented && !StartsWithBlank(q.previousPrefix);
    o = q.ownPrefix + (blank ? " " : "") + q.previousPrefix + q.carried + " " + rest;
    q.carried.clear();
  } else {
    const bool blank = q.style == kQuoteInitialsIndented && !(line.size() > 0 && line[0] == ' ');
    o = q.ownPrefix + (blank ? " " : "") + std::string(line);
  }

  while (o.size() >= kLongLine) {
    const size_t b = LastBreak(o, found.end + i + 3);
    if (b == npos) {
      q.carried = o.substr(kQuoteWidth);
      o.resize(kQuoteWidth);
      break;
    }
    q.carried = o.substr(b + 1);
    o.resize(b);
    if (q.carried.size() <= kQuoteWidth) break;
    Emit(out, o);
    o = (arrows && !StartsWithBlank(q.previousPrefix) ? " " : "") + q.previousPrefix + "> " + q.carried;
    q.carried.clear();
  }
  Emit(out, o);
}

}  // namespace

uint8_t QuoteStyleSetting() {
  const uint8_t style = config::Preferences().quoteStyle;
  return style <= kQuoteInitialsIndented ? style : uint8_t(kQuoteIndented);
}

void MakeQuotePrefix(std::string_view senderName, uint8_t style) {
  QuoteState& q = Quoting();
  q = QuoteState{};
  q.style = style <= kQuoteInitialsIndented ? style : uint8_t(kQuoteIndented);
  if (q.style == kQuoteArrows) {
    q.ownPrefix = "> ";
    return;
  }
  std::string initials;
  for (size_t p = 0; p < senderName.size() && initials.size() < 4; ++p) {
    const char c = senderName[p];
    if (c != ' ' && (p == 0 || senderName[p - 1] == ' ')) initials += platform::UpperAscii(c);
  }
  if (q.style == kQuoteInitials) q.ownPrefix = initials + ">";
  if (q.style == kQuoteInitialsIndented) q.ownPrefix = " " + initials + ">";
  if (q.style == kQuoteIndented) q.ownPrefix = " " + initials + "> ";
}

void QuoteLine(std::string_view line, std::string& out) {
  QuoteState& q = Quoting();
  const FoundPrefix found = FindPrefix(line);
  if (found.quoted)
    QuoteQuotedLine(q, line, found, out);
  else
    QuotePlainLine(q, line, out);
}

void FlushQuote(std::string& out) {
  QuoteState& q = Quoting();
  if (!q.pending.empty()) Emit(out, q.ownPrefix + q.pending);
  if (!q.carried.empty()) Emit(out, CarriedLine(q, CarriedForm::BeforePlain));
  q.pending.clear();
  q.carried.clear();
  q.previousPrefix.clear();
}

std::string TreatCopiedLine(std::string_view line) {
  std::string out(line);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out == "---" || out.compare(0, 4, "--- ") == 0) out[1] = '!';
  if (out.compare(0, 10, " * Origin:") == 0) out[1] = '!';
  if (out.size() > 1 && out[0] == '\x01') out[0] = '@';
  return out;
}

std::string RemoveLeadingBlanks(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::string(line);
  return std::string(line.substr(first));
}

void WriteQuote(platform::File& out, bool removeSpaces, bool fromTextFile) {
  const auto& packet = model::CurrentPacket();
  std::string text;
  if (packet) {
    config::ConfigRecord& cfg = config::Cfg();
    model::TextDisplayOptions& options = model::TextOptions();
    const uint8_t justify = cfg.justifyMode;
    const uint32_t width = packet->message.textWidth;
    const int columns = options.screenColumns;
    if (!fromTextFile) {
      // Unjoined lines that fit 79 columns, whatever the reader shows.
      cfg.justifyMode = 0;
      packet->message.textWidth = uint32_t(kQuoteWidth);
      options.screenColumns = int(kLongLine);
      packet->LoadText();
    }
    char buffer[256];
    for (uint32_t n = 1; n <= packet->message.lineCount; ++n) {
      const char* line = fromTextFile ? packet->GetFileLine(buffer, n) : packet->GetTextLine(buffer, n);
      std::string treated = TreatCopiedLine(line ? line : "");
      if (removeSpaces) treated = RemoveLeadingBlanks(treated);
      QuoteLine(treated, text);
    }
    if (!fromTextFile) {
      cfg.justifyMode = justify;
      packet->message.textWidth = width;
      options.screenColumns = columns;
      packet->LoadText();
    }
  }
  FlushQuote(text);
  Emit(text, "");
  out.Write(text);
}

}  // namespace entry
