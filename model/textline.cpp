// Fetching one display line of the loaded text: the line cursor, the text window, cleaning the line-end
// bytes out and ROT13.
#include <algorithm>
#include <cstring>

#include "config/preferences.h"
#include "model/mailpacket.h"
#include "model/textoptions.h"
#include "model/textwindow.h"
#include "platform/utf8.h"

namespace model {

namespace {

// Moves the cursor to line n; false (the cursor at the last line reached) when there is no line n.
bool MoveCursor(TextState& text, uint32_t n) {
  const uint32_t count = uint32_t(text.lines.size());
  if (count == 0) {
    text.cursorLineNumber = 0;
    return false;
  }
  if (n == 0) {
    text.cursorLineNumber = 1;
    return false;
  }
  if (n > count) {
    text.cursorLineNumber = count;
    return false;
  }
  text.cursorLineNumber = n;
  return true;
}

// Copies the raw bytes of the cursor's line into out (at least 256 bytes); returns how many.
size_t FetchLineBytes(TextState& text, platform::File& file, uint64_t readLength, uint8_t* out) {
  const TextLine& line = text.lines[text.cursorLineNumber - 1];
  if (line.length == 0) return 0;
  const uint64_t first = line.offset, last = first + line.length - 1;
  if (!TextWindowHolds(text, first) || !TextWindowHolds(text, last))
    FillTextWindow(text, file, first, std::max<uint64_t>(readLength, line.length));
  if (!TextWindowHolds(text, first)) return 0;  // past the end of the file
  const size_t available = size_t(std::min<uint64_t>(last, text.textBufferLast) - first + 1);
  std::memcpy(out, text.textBuffer.data() + (first - text.textBufferFirst), available);
  return available;
}

bool StartsWith(const char* line, size_t length, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return length >= n && std::memcmp(line, prefix, n) == 0;
}

// Trailing blanks off, then ROT13 unless the line is one that must stay readable.
const char* FinishLine(char* buffer, size_t length) {
  while (length > 0 && buffer[length - 1] == ' ') --length;
  buffer[length] = 0;
  if (!TextOptions().rot13Display) return buffer;
  if (length > 0 && buffer[0] == 0x01) return buffer;
  if (length > 4 && StartsWith(buffer, length, "--- ")) return buffer;
  if (length >= 10 && StartsWith(buffer, length, " * Origin:")) return buffer;
  for (size_t i = 0; i < length; ++i) {
    char& c = buffer[i];
    if (c >= 'a' && c <= 'z') c = char('a' + (c - 'a' + 13) % 26);
    else if (c >= 'A' && c <= 'Z') c = char('A' + (c - 'A' + 13) % 26);
  }
  return buffer;
}

}  // namespace

bool FillTextWindow(TextState& text, platform::File& file, uint64_t offset, uint64_t bytes) {
  EmptyTextWindow(text);
  if (text.textBuffer.size() < kTextWindowSize) text.textBuffer.resize(kTextWindowSize);
  bytes = std::min<uint64_t>(bytes, kTextWindowSize);
  if (bytes == 0 || offset > UINT32_MAX - bytes || !file.Seek(int64_t(offset))) return false;
  const size_t read = file.Read(text.textBuffer.data(), size_t(bytes));
  if (read == 0) return false;
  text.textBufferFirst = uint32_t(offset);
  text.textBufferLast = uint32_t(offset + read - 1);
  return true;
}

const char* MailPacket::GetTextLine(char* buffer, uint32_t n) {
  const bool found = MoveCursor(text_, n);
  if (!buffer) return nullptr;
  buffer[0] = 0;
  if (!found) return buffer;

  uint8_t raw[256];
  const size_t count = FetchLineBytes(text_, messageFile_, uint64_t(selection.textLength) + text_.extraReadLength, raw);
  const TextRules& rules = CurrentFormat().text;
  const bool lfLineEnds = rules.lfLineEnds, qwk = rules.qwkBody;
  const bool char141Normal = config::ReadPreference(config::kPrefChar141Normal);
  size_t length = 0;
  // A UTF-8 text's bytes are read into cells once the line ends are blanks.
  const bool utf8 = message.utf8Text;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t c = raw[i];
    if (c == '\r' || c == 0) {
      buffer[length++] = ' ';  // a NUL would end the line early
    } else if (utf8 && c >= 0x80) {
      buffer[length++] = char(c);
    } else if (c == 0x8D) {
      if (char141Normal) buffer[length++] = char(c);
      else if (lfLineEnds) buffer[length++] = ' ';
    } else if (c == '\n') {
      if (lfLineEnds) buffer[length++] = ' ';
    } else if (c == 0xE3 && qwk) {
      buffer[length++] = ' ';
    } else {
      buffer[length++] = char(c);
    }
  }
  if (utf8) {
    const std::string cells = platform::Utf8ToCp437(std::string_view(buffer, length));
    length = cells.size();  // never more cells than bytes
    std::memcpy(buffer, cells.data(), length);
  }
  return FinishLine(buffer, length);
}

const char* MailPacket::GetFileLine(char* buffer, uint32_t n) {
  const bool found = MoveCursor(text_, n);
  if (!buffer) return nullptr;
  buffer[0] = 0;
  if (!found) return buffer;

  uint8_t raw[256];
  const size_t count = FetchLineBytes(text_, text_.textFile, kTextWindowSize, raw);
  const bool char141Normal = config::ReadPreference(config::kPrefChar141Normal);
  size_t length = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t c = raw[i];
    if (c == '\r' || c == 0) buffer[length++] = ' ';
    else if (c == 0x8D) {
      if (char141Normal) buffer[length++] = char(c);
    } else if (c != '\n') {
      buffer[length++] = char(c);
    }
  }
  return FinishLine(buffer, length);
}

uint8_t MailPacket::GetLineKind(uint32_t n) const {
  return n >= 1 && n <= text_.lines.size() ? text_.lines[n - 1].kind : uint8_t(kLineText);
}

void MailPacket::FreeText() {
  text_.lines.clear();
  text_.cursorLineNumber = 0;
}

void MailPacket::FreeTextFile() {
  text_.textFile.Close();
  text_.textFromFile = false;
  EmptyTextWindow(text_);
  FreeText();
}

}  // namespace model
