// Turning a message text (or a plain text file) into display lines: one walk over the bytes that records,
// for every line, the byte range it covers and how it is shown. Lines are wrapped at word boundaries, the
// lines of a paragraph may be joined again to be re-wrapped at the text width, and FidoNet control lines,
// tear and origin lines, SEEN-BY lines, quotes, the QWK long subject and SOUP header blocks are recognised
// on the way.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "model/mailpacket.h"
#include "model/textoptions.h"
#include "model/textwindow.h"
#include "platform/textutil.h"
#include "platform/utf8.h"

namespace model {

using platform::FieldText;
using platform::SetFieldText;

namespace {

constexpr uint32_t kMaxLineBytes = 255;  // a line's length is one byte
constexpr size_t kMaxCapture = 9999;     // longest SOUP header value kept
constexpr std::string_view kLongSubject("\xFF@SUBJECT:", 10);
constexpr std::string_view kOrigin(" * Origin:");
constexpr std::string_view kSeenBy("SEEN-BY:");
constexpr const char* kUtf8Name = "UTF-8";
// The header lines QWKE boards put at the top of a text, with the whole field the header cuts.
constexpr std::string_view kQwkeSubject("Subject: "), kQwkeFrom("From: "), kQwkeTo("To: ");

enum class Capture { None, Newsgroups, MessageId, References, HeaderField };
enum class HeaderField { None, Subject, From, To };

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && platform::SameIgnoringAsciiCase(text.substr(0, start.size()), start);
}

class LineBuilder {
 public:
  LineBuilder(MailPacket& packet, TextState& text, platform::File& file, bool fileMode)
      : packet_(packet), text_(text), file_(file), fileMode_(fileMode) {
    const TextRules& rules = CurrentFormat().text;
    lfLineEnds_ = rules.lfLineEnds;
    qwk_ = rules.qwkBody;
    char141Normal_ = config::ReadPreference(config::kPrefChar141Normal);
    showHidden_ = TextOptions().showHiddenLines;
    justify_ = !fileMode && config::Cfg().justifyMode != 0;
    screenColumns_ = uint32_t(std::clamp(TextOptions().screenColumns, 2, 255));
    textWidth_ = std::max<uint32_t>(packet.message.textWidth, 1);
    qwkeTop_ = qwk_ && !fileMode_;
    utf8_ = !fileMode && packet.message.utf8Text;
  }

  // Walks [start, end). With dropFirstLine (SOUP batches and mailboxes) the first line is a separator that
  // is not part of the message, and the text ends that much later.
  void Run(uint64_t start, uint64_t end, bool headerMode, bool dropFirstLine) {
    end_ = end;
    headerMode_ = headerMode;
    dropFirstLine_ = dropFirstLine;
    node_ = TextLine{uint32_t(start), 0, headerMode_ ? kLineHidden : kLineText};
    joining_ = JoinWanted();
    for (uint64_t pos = start; !full_; ++pos) {
      const int b = ByteAt(pos);
      if (b < 0) break;
      Handle(pos, uint8_t(b));
    }
    Finish();
  }

 private:
  bool JoinWanted() const { return justify_ && !headerMode_; }

  // A byte of the text, or -1 past its end (or past the end of the file).
  int ByteAt(uint64_t pos) {
    if (pos >= end_) return -1;
    if (!TextWindowHolds(text_, pos) && !FillTextWindow(text_, file_, pos, end_ - pos)) {
      end_ = pos;  // the file is shorter than the text claims
      return -1;
    }
    const uint8_t b = text_.textBuffer[pos - text_.textBufferFirst];
    // QWK pads the last block with NULs as often as with blanks; both are padding, not lines.
    return (qwk_ && b == 0) ? ' ' : b;
  }

  bool IsLineEndByte(int c) const {
    return c == '\r' || c == '\n' || (qwk_ && c == 0xE3);
  }

  void Handle(uint64_t pos, uint8_t b) {
    // In a UTF-8 text a character takes one cell whatever its bytes; 0xE3 leads a character there.
    if (utf8_ && platform::IsUtf8Continuation(b)) return;
    const bool afterCr = previousWasCr_;
    const bool afterLineEnd = afterCr || previousWasE3_;
    previousWasCr_ = b == '\r';
    previousWasE3_ = qwk_ && !utf8_ && b == 0xE3;
    if (b == '\r') {
      if (lfLineEnds_ && !fileMode_) return Skip(pos);
      return HardLineEnd(pos, b);
    }
    if (b == 0xE3 && qwk_ && !utf8_) return HardLineEnd(pos, b);
    if (b == '\n') {
      // Some boards end the lines of QWK bodies with a bare LF (ENiGMA's UTF-8 bodies); after a CR or 0xE3
      // it is only the second half of one line end.
      if (qwk_ && !fileMode_ && !afterLineEnd) return HardLineEnd(pos, b);
      if (!lfLineEnds_) return Skip(pos);
      // A text file of a SOUP packet may still end its lines with CR LF: one line end, not two.
      if (fileMode_ && afterCr) return Skip(pos);
      if (dropFirstLine_) return DropSeparator(pos);
      return HardLineEnd(pos, b);
    }
    if (b == 0x8D && !char141Normal_) return Skip(pos);
    Append(pos, b);
  }

  void Skip(uint64_t pos) {
    if (pos - node_.offset >= kMaxLineBytes) Cut(pos, pos, line_.size(), 0);
  }

  // The separator line of a SOUP message: the text starts after it and ends that much later.
  void DropSeparator(uint64_t pos) {
    dropFirstLine_ = false;
    const uint64_t extra = pos + 1 - packet_.selection.textOffset;  // a long separator may have wrapped
    text_.extraReadLength = uint32_t(extra);
    end_ = uint64_t(packet_.selection.textOffset) + extra + packet_.selection.textLength;
    node_.offset = uint32_t(pos + 1);
    line_.clear();
    atLineStart_ = true;
  }

  bool NeedWrap(uint64_t pos) const {
    // A UTF-8 character's bytes all stay on its line.
    if (pos - node_.offset + (utf8_ ? 3 : 0) >= kMaxLineBytes) return true;
    const uint32_t shown = uint32_t(line_.size());
    if (shown == 0) return false;
    return (joining_ && shown >= textWidth_) || shown + 1 >= screenColumns_;
  }

  void Append(uint64_t pos, uint8_t b) {
    if (capture_ != Capture::None && captured_.size() < kMaxCapture) captured_.push_back(char(b));
    if (NeedWrap(pos)) {
      if (b == ' ') return Cut(pos, pos + 1, line_.size(), 0);  // the blank at the break is dropped
      WrapBeforeByte(pos);
    }
    line_.push_back(Char{b, uint32_t(pos)});
    if (atLineStart_ && line_.size() == 1) lineStartByte_ = b;
    RecogniseKind(b);
    RecogniseHeaderField();
    StartCapture();
  }

  // Ends the line at the last blank (the word after it moves on), or hard before pos when there is none.
  void WrapBeforeByte(uint64_t pos) {
    size_t h = line_.size();
    while (h > 1 && line_[h - 1].c != ' ') --h;
    if (h > 1) {
      const size_t blank = h - 1;
      const size_t moved = line_.size() - h;
      const uint64_t next = moved ? line_[h].pos : line_[blank].pos + 1;
      return Cut(line_[blank].pos, next, blank, moved);
    }
    Cut(pos, pos, line_.size(), 0);
  }

  // Ends the current line before end (a file offset), its first `keep` characters shown, and starts a
  // continuation at next that carries the last `moved` characters over.
  void Cut(uint64_t end, uint64_t next, size_t keep, size_t moved) {
    KeepLine(uint32_t(end - node_.offset), Trimmed(keep));
    line_.erase(line_.begin(), line_.end() - long(moved));
    node_.offset = uint32_t(next);
    node_.length = 0;
    if (node_.kind == kLineEmphasis) node_.kind = kLineText;
    for (const Char& ch : line_)
      if (node_.kind == kLineText && (ch.c == '_' || ch.c == '*')) node_.kind = kLineEmphasis;
    atLineStart_ = false;
  }

  size_t Trimmed(size_t shown) const {
    while (shown > 0 && line_[shown - 1].c == ' ') --shown;
    return shown;
  }

  // The finished line stays in the list unless it is hidden and hidden lines are not shown; a hidden
  // line's node is then used again for the next line. The parts of a header line wait for its end.
  void KeepLine(uint32_t length, size_t shown) {
    TextLine line = node_;
    line.length = uint8_t(std::min(length, kMaxLineBytes));
    if (headerField_ == HeaderField::None) return KeepNode(line, shown);
    try {
      pending_.push_back(PendingLine{line, shown});
    } catch (const std::bad_alloc&) {
      full_ = true;
    }
  }

  void KeepNode(const TextLine& line, size_t shown) {
    if (line.kind == kLineHidden && !showHidden_) return;
    try {
      text_.lines.push_back(line);
    } catch (const std::bad_alloc&) {
      full_ = true;  // the lines built so far remain
      return;
    }
    if (shown > 0) lastNonEmpty_ = text_.lines.size();
  }

  bool LineIs(std::string_view s) const { return LineStartsWith(s) && line_.size() == s.size(); }
  bool LineStartsWith(std::string_view s) const {
    if (line_.size() < s.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
      if (line_[i].c != uint8_t(s[i])) return false;
    return true;
  }
  std::string LineText(size_t from, size_t to) const {
    std::string out;
    for (size_t i = from; i < to && i < line_.size(); ++i) out.push_back(char(line_[i].c));
    return out;
  }

  void RecogniseKind(uint8_t b) {
    if (node_.kind != kLineText && node_.kind != kLineEmphasis) return;
    const size_t len = line_.size();
    if (atLineStart_) {
      if (!fileMode_ && len == 8 && originSeen_ && LineIs(kSeenBy)) {
        node_.kind = kLineHidden;
        joining_ = false;
      } else if (!fileMode_ && len == 10 && qwk_ && LineIs(kLongSubject)) {
        node_.kind = kLineHidden;
        joining_ = false;
      } else if (!fileMode_ && len == 10 && LineIs(kOrigin)) {
        node_.kind = kLineOrigin;
        originSeen_ = true;
        joining_ = false;
      } else if (len == 1 && (b == 0x01 || b == ' ')) {
        joining_ = false;  // an indented line or a control line is never joined
        if (b == 0x01) node_.kind = kLineHidden;
      } else if (len == 4 && (LineIs("--- ") || LineIs("... ") || LineIs("~~~ "))) {
        node_.kind = line_[0].c == '.' ? kLineTagline : kLineTear;
        joining_ = false;
      }
      if (len <= 6 && !quoteOpened_ && (node_.kind == kLineText || node_.kind == kLineEmphasis)) {
        if (b == '"' || b == '\'' || b == '<') {
          quoteOpened_ = true;  // "He said 'x > y'" is no quote
        } else if (b == '>' || (b == ':' && len == 1)) {
          node_.kind = kLineQuote;
          joining_ = false;
        }
      }
    }
    if ((b == '_' || b == '*') && (node_.kind == kLineText || node_.kind == kLineEmphasis))
      node_.kind = kLineEmphasis;
  }

  // A QWKE header line at the top of the text: hidden until its end shows whether it is one.
  void RecogniseHeaderField() {
    if (!qwkeTop_ || !atLineStart_ || headerField_ != HeaderField::None) return;
    if (node_.kind != kLineText && node_.kind != kLineEmphasis) return;
    if (LineIs(kQwkeSubject)) headerField_ = HeaderField::Subject;
    else if (LineIs(kQwkeFrom)) headerField_ = HeaderField::From;
    else if (LineIs(kQwkeTo)) headerField_ = HeaderField::To;
    else return;
    node_.kind = kLineHidden;
    joining_ = false;
    capture_ = Capture::HeaderField;
    captured_.clear();
  }

  // The field is taken when it starts with the header's cut copy (doors may have upper-cased it); the
  // line is then hidden, else it is shown as the text it is.
  void SettleHeaderField() {
    MessageHeader& header = CurrentHeader();
    auto& field = headerField_ == HeaderField::Subject ? header.subject
                  : headerField_ == HeaderField::From  ? header.from
                                                       : header.to;
    const std::string_view value = platform::Trimmed(headerValue_);
    const bool taken = !value.empty() && StartsWithIgnoringCase(value, platform::TrimmedEnd(FieldText(field)));
    if (taken) SetFieldText(field, value);
    for (PendingLine& part : pending_) {
      if (!taken) part.line.kind = kLineText;
      KeepNode(part.line, part.shown);
    }
    pending_.clear();
    headerField_ = HeaderField::None;
    headerValue_.clear();
  }

  void StartCapture() {
    // A header line that starts with a blank or tab continues the value before it (a folded header).
    if (headerMode_ && atLineStart_ && line_.size() == 1 && capture_ == Capture::None) {
      if (platform::IsBlank(char(line_[0].c)) && folded_ != Capture::None) {
        capture_ = folded_;
        continuing_ = true;
        captured_.clear();
      }
      folded_ = Capture::None;
      return;
    }
    if (!headerMode_ || !atLineStart_ || line_.size() != 12 || capture_ != Capture::None) return;
    if (LineIs("Newsgroups: ")) capture_ = Capture::Newsgroups;
    else if (LineIs("Message-ID: ")) capture_ = Capture::MessageId;
    else if (LineIs("References: ")) capture_ = Capture::References;
    captured_.clear();
  }

  void EndCapture() {
    if (capture_ == Capture::HeaderField) headerValue_ = captured_;
    else if (capture_ == Capture::Newsgroups) KeepValue(packet_.message.newsgroups);
    else if (capture_ == Capture::MessageId) KeepValue(packet_.message.messageId);
    else if (capture_ == Capture::References) KeepValue(packet_.message.references);
    folded_ = capture_ == Capture::HeaderField ? Capture::None : capture_;
    capture_ = Capture::None;
    continuing_ = false;
    captured_.clear();
  }

  void KeepValue(std::string& value) {
    if (!continuing_) {
      value = captured_;
      return;
    }
    const std::string_view more = platform::Trimmed(captured_);
    if (!more.empty() && value.size() < kMaxCapture) value += (value.empty() ? "" : " ") + std::string(more);
  }

  // A tear line or tagline of just its three characters.
  bool IsMarkerOnly(size_t shown) const {
    if (!atLineStart_ || shown != 3) return false;
    return LineStartsWith("---") || LineStartsWith("...") || LineStartsWith("~~~");
  }

  void HardLineEnd(uint64_t pos, uint8_t b) {
    EndCapture();
    if (joining_ && !line_.empty() && !IsMarkerOnly(Trimmed(line_.size())) && NextLineJoins(pos, b)) {
      // The line end becomes one blank of the paragraph.
      if (NeedWrap(pos)) return Cut(pos, pos + 1, line_.size(), 0);
      line_.push_back(Char{' ', uint32_t(pos)});
      return;
    }
    FinishLine(pos);
  }

  // Whether the line after the line end at pos continues the same paragraph.
  bool NextLineJoins(uint64_t pos, uint8_t b) {
    uint64_t q = pos + 1;
    if (!lfLineEnds_ && b == '\r' && ByteAt(q) == '\n') ++q;
    uint8_t next[10];
    size_t n = 0;
    for (; n < sizeof next; ++n) {
      const int c = ByteAt(q + n);
      if (c < 0) break;
      next[n] = uint8_t(c);
    }
    if (n == 0) return false;
    const uint8_t first = next[0];
    if (IsLineEndByte(first) || first == 0 || first == 0x01 || first == ' ') return false;
    for (size_t i = 0; i < std::min<size_t>(n, 7) && !IsLineEndByte(next[i]); ++i) {
      const uint8_t c = next[i];
      if (c == '"' || c == '\'' || c == '<') break;
      if (c == '>' || (c == ':' && i == 0)) return false;  // a quote
    }
    const std::string_view view(reinterpret_cast<const char*>(next), n);
    for (std::string_view stop : {kOrigin, std::string_view("--- "), std::string_view("... "),
                                  std::string_view("~~~"), kLongSubject})
      if (view.starts_with(stop)) return false;
    if (originSeen_ && view.starts_with(kSeenBy)) return false;
    if (qwkeTop_ && (view.starts_with(kQwkeSubject) || view.starts_with(kQwkeFrom) || view.starts_with(kQwkeTo)))
      return false;
    // A tear line or tagline of just its three characters stays a line of its own.
    if (n >= 3 && (view.starts_with("---") || view.starts_with("...")) && (n == 3 || IsLineEndByte(next[3])))
      return false;
    return true;
  }

  void FinishLine(uint64_t pos) {
    if (line_.empty() && headerMode_) headerMode_ = false;  // the blank line after a header block
    const size_t shown = Trimmed(line_.size());
    SettleLine(uint32_t(shown) + SkippedBytes(pos), shown);
    node_ = TextLine{uint32_t(pos + 1), 0, headerMode_ ? kLineHidden : kLineText};
    line_.clear();
    atLineStart_ = true;
    lineStartByte_ = -1;
    quoteOpened_ = false;
    joining_ = JoinWanted();
  }

  // Bytes of the current line's range up to end that are not shown.
  uint32_t SkippedBytes(uint64_t end) const { return uint32_t(end - node_.offset) - uint32_t(line_.size()); }

  // What a line that ends hard (or the last line) gets: its kind from the three-character marker, its
  // place in the list, and what it tells about the message.
  void SettleLine(uint32_t length, size_t shown) {
    if (IsMarkerOnly(shown) && (node_.kind == kLineText || node_.kind == kLineEmphasis))
      node_.kind = line_[0].c == '.' ? kLineTagline : kLineTear;
    KeepLine(length, shown);
    // The top of a QWK text: header lines among kludge lines ("@MSGID:"), control lines and the long
    // subject; any other line ends it.
    if (headerField_ != HeaderField::None)
      SettleHeaderField();
    else if (lineStartByte_ != '@' && lineStartByte_ != 0x01 && lineStartByte_ != 0xFF)
      qwkeTop_ = false;
    if (fileMode_ || !atLineStart_) return;
    if (originSeen_ && LineStartsWith(kOrigin)) SetFieldText(packet_.message.originLine, LineText(0, shown));
    if (qwk_ && LineStartsWith(kLongSubject)) {
      size_t from = kLongSubject.size();
      if (from < shown && line_[from].c == ' ') ++from;
      std::string subject = LineText(from, std::min(shown, from + 60));
      while (!subject.empty() && subject.back() == ' ') subject.pop_back();
      SetFieldText(CurrentHeader().subject, subject);
    }
    if (shown > 0 && line_[0].c == 0x01) ReadControlLine(shown);
  }

  void ReadControlLine(size_t shown) {
    if (LineStartsWith("\x01MSGID:")) {
      SetFieldText(packet_.message.replyId, LineText(8, shown));
    } else if (LineStartsWith("\x01" "CHRS:")) {
      SetFieldText(packet_.message.charsetName, LineText(7, shown));
    } else if (LineStartsWith("\x01" "CHARSET:")) {
      SetFieldText(packet_.message.charsetName, LineText(10, shown));
    } else if (LineStartsWith("\x01INTL")) {
      SetFieldText(packet_.message.intlLine, LineText(6, shown));
    } else if (LineStartsWith("\x01" "FMPT")) {
      uint32_t point = 0;
      for (size_t i = 6; i < shown && line_[i].c >= '0' && line_[i].c <= '9' && point < 100000000; ++i)
        point = point * 10 + (line_[i].c - '0');
      packet_.message.originPoint = point;
    }
  }

  void Finish() {
    EndCapture();
    if (!full_) {
      const size_t shown = Trimmed(line_.size());
      SettleLine(uint32_t(shown) + SkippedBytes(std::max<uint64_t>(end_, node_.offset)), shown);
    }
    char* charset = packet_.message.charsetName;
    if (char* blank = static_cast<char*>(std::memchr(charset, ' ', sizeof packet_.message.charsetName))) *blank = 0;
    if (utf8_) SetFieldText(packet_.message.charsetName, kUtf8Name);

    // Trailing empty lines are not counted; a text with nothing to show still has one line.
    const size_t count = std::max<size_t>(lastNonEmpty_, 1);
    if (text_.lines.empty()) text_.lines.push_back(TextLine{node_.offset, 0, kLineText});
    if (text_.lines.size() > count) text_.lines.resize(count);
    packet_.message.lineCount = uint32_t(count);
    text_.cursorLineNumber = 1;
  }

  struct Char {
    uint8_t c;
    uint32_t pos;  // file offset of the byte
  };

  MailPacket& packet_;
  TextState& text_;
  platform::File& file_;
  const bool fileMode_;
  bool lfLineEnds_ = false, qwk_ = false, char141Normal_ = false, showHidden_ = false, justify_ = false;
  bool utf8_ = false;
  uint32_t screenColumns_ = 80, textWidth_ = 79;

  uint64_t end_ = 0;
  TextLine node_;
  std::vector<Char> line_;  // the shown characters of the current line, with their places in the file
  bool atLineStart_ = true;
  bool joining_ = false;
  bool headerMode_ = false;
  bool dropFirstLine_ = false;
  bool originSeen_ = false;
  bool quoteOpened_ = false;
  bool previousWasCr_ = false;
  bool previousWasE3_ = false;
  bool full_ = false;
  size_t lastNonEmpty_ = 0;  // 1-based place of the last line with something to show
  Capture capture_ = Capture::None;
  Capture folded_ = Capture::None;  // the value a continuation line would add to
  bool continuing_ = false;
  std::string captured_;
  // The top of a QWK text and the header line being read there.
  struct PendingLine {
    TextLine line;
    size_t shown;
  };
  bool qwkeTop_ = false;
  int lineStartByte_ = -1;  // the first byte of the current line, -1 while it has none
  HeaderField headerField_ = HeaderField::None;
  std::string headerValue_;
  std::vector<PendingLine> pending_;
};

// A character-set control line that names UTF-8.
bool NamesUtf8(std::string_view text) {
  for (std::string_view line : {std::string_view("\x01" "CHRS:"), std::string_view("\x01" "CHARSET:")}) {
    for (size_t at = text.find(line); at != std::string_view::npos; at = text.find(line, at + 1)) {
      std::string_view name = platform::Trimmed(text.substr(at + line.size(), 8));
      if (StartsWithIgnoringCase(name, "UTF-8") || StartsWithIgnoringCase(name, "UTF8")) return true;
    }
  }
  return false;
}

// A text is read as UTF-8 when its character-set line names UTF-8, or, while the preferences choose no
// inbound table, when it is valid UTF-8 holding multi-byte sequences.
bool IsUtf8Text(TextState& window, platform::File& file, uint64_t start, uint64_t end) {
  constexpr uint64_t kLongestChecked = 1 << 20;  // a longer text is judged by its start
  end = std::min(end, start + kLongestChecked);
  if (end <= start) return false;
  std::string read;
  std::string_view text;
  // A text that fits the text window is read into it, where the line builder then finds it.
  if (end - start <= kTextWindowSize && FillTextWindow(window, file, start, end - start)) {
    text = std::string_view(reinterpret_cast<const char*>(window.textBuffer.data()),
                            size_t(window.textBufferLast - window.textBufferFirst) + 1);
  } else {
    if (!file.Seek(int64_t(start))) return false;
    read.resize(size_t(end - start));
    read.resize(file.Read(read.data(), read.size()));
    text = read;
  }
  if (NamesUtf8(text)) return true;
  if (config::Preferences().inboundTable[0] != 0) return false;
  platform::Utf8Check check;
  check.Feed(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return check.HoldsUtf8();
}

}  // namespace

bool MailPacket::LoadText() {
  if (text_.textFromFile) FreeTextFile();
  FreeText();
  EmptyTextWindow(text_);  // it may hold another file, or bytes a purge has moved since
  message.lineCount = 0;
  std::memset(message.charsetName, 0, sizeof message.charsetName);
  message.utf8Text = false;
  std::memset(message.intlLine, 0, sizeof message.intlLine);
  std::memset(message.originLine, 0, sizeof message.originLine);
  message.originPoint = 0;
  message.references.clear();
  message.messageId.clear();
  message.newsgroups.clear();
  text_.extraReadLength = 0;

  const TextRules& rules = CurrentFormat().text;
  const uint64_t start = selection.textOffset, end = uint64_t(selection.textOffset) + selection.textLength;
  message.utf8Text = IsUtf8Text(text_, messageFile_, start, end);

  if (rules.leadingBlank) {
    // A Blue Wave text starts with a blank that is not part of it; some boards leave it out, and a text
    // whose first byte is not a blank is then the whole text.
    const bool readable = selection.textLength > 0 && FillTextWindow(text_, messageFile_, start, 1);
    const uint64_t skip = readable && text_.textBuffer[0] == ' ' ? 1 : 0;
    EmptyTextWindow(text_);
    LineBuilder(*this, text_, messageFile_, false).Run(start + skip, std::max(end, start + skip), false, false);
    return true;
  }
  if (rules.articleHeaders) {
    const bool separator = rules.separatorLine && rules.separatorLine(*this);
    // Until the separator is found the walk may run a little past the length the index gives.
    LineBuilder(*this, text_, messageFile_, false).Run(start, separator ? end + 80 : end, true, separator);
    return true;
  }
  LineBuilder(*this, text_, messageFile_, false).Run(start, end, false, false);
  return true;
}

bool MailPacket::LoadTextFile(const std::string& path) {
  FreeText();
  text_.textFile.Close();
  EmptyTextWindow(text_);
  text_.extraReadLength = 0;
  if (!text_.textFile.Open(path, "rb")) {
    text_.textFromFile = false;
    return false;
  }
  text_.textFromFile = true;
  const int64_t size = text_.textFile.Size();
  selection.textLength = uint32_t(std::clamp<int64_t>(size, 0, UINT32_MAX));
  LineBuilder(*this, text_, text_.textFile, true).Run(0, selection.textLength, false, false);
  return true;
}

}  // namespace model
