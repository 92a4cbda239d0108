#include "entry/cleaning.h"

#include <string>

#include "config/configrecord.h"
#include "config/translation.h"
#include "model/openpacket.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "platform/fileutil.h"

namespace entry {

namespace {

constexpr char kCtrlA = 1, kCtrlZ = 26;

char Rot13(char c) {
  if (c >= 'a' && c <= 'z') return char('a' + (c - 'a' + 13) % 26);
  if (c >= 'A' && c <= 'Z') return char('A' + (c - 'A' + 13) % 26);
  return c;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  platform::File in(path, "rb");
  if (!in) return false;
  bytes.clear();
  char block[8192];
  for (;;) {
    const size_t n = in.Read(block, sizeof block);
    if (n == 0) break;
    bytes.append(block, n);
  }
  return true;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  platform::File out(path, "wb");
  return out && out.Write(bytes) && out.Flush();
}

bool AppendToFile(const std::string& path, const std::string& bytes) {
  platform::File out(platform::ResolvePath(path), "ab");
  return out && out.Write(bytes) && out.Flush();
}

std::string CleanText(std::string text) {
  bool lineStart = true;
  for (size_t i = 0; i < text.size(); ++i) {
    char& c = text[i];
    if (c == 0) c = ' ';
    if (lineStart && c == kCtrlA) c = '@';
    if (c == kCtrlZ) {
      if (lineStart) {
        text.resize(i);
        break;
      }
      c = ' ';
    }
    if (c == '\r')
      lineStart = true;
    else if (c != '\n')
      lineStart = false;
  }
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text + "\r\n";
}

bool CleanTextFile(const std::string& path) {
  std::string text;
  return ReadWholeFile(path, text) && WriteWholeFile(path, CleanText(std::move(text)));
}

std::string NormaliseLineEnds(const std::string& text, bool lfOnly) {
  const char* end = lfOnly ? "\n" : "\r\n";
  std::string out;
  out.reserve(text.size() + text.size() / 32 + 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : 0;
    if (c == '\r') {
      if (next == '\n') ++i;
      out += end;
    } else if (c == '\n') {
      // Only CR LF mode takes an LF CR pair as one line end; for LF a CR after it is a line end of its own.
      if (!lfOnly && next == '\r') ++i;
      out += end;
    } else {
      out += c;
    }
  }
  if (out.empty() || out.back() != '\n') out += end;
  return out;
}

bool NormaliseLineEndsInFile(const std::string& path, bool lfOnly) {
  std::string text;
  if (!ReadWholeFile(path, text)) return false;
  const std::string copy = platform::FieldText(config::Cfg().replyWorkDir) + "cortemp.$$$";
  if (!WriteWholeFile(copy, NormaliseLineEnds(text, lfOnly))) {
    platform::RemoveFile(copy);
    return false;
  }
  // The copy takes the file's name; across file systems it is copied back instead.
  const std::string target = platform::ResolvePath(path);
  if (platform::RenameFile(copy, target)) return true;
  const bool copied = platform::CopyFile(copy, target) && platform::FilesIdentical(copy, target);
  platform::RemoveFile(copy);
  return copied;
}

std::string Rot13Text(std::string text, bool keepToLine) {
  size_t from = 0;
  if (keepToLine && text.compare(0, 3, "TO:") == 0) {
    from = text.find_first_of("\r\n");
    if (from == std::string::npos) return text;
  }
  for (size_t i = from; i < text.size(); ++i) text[i] = Rot13(text[i]);
  return text;
}

bool Rot13File(const std::string& path, bool keepToLine) {
  std::string text;
  return ReadWholeFile(path, text) && WriteWholeFile(path, Rot13Text(std::move(text), keepToLine));
}

void MakeStoredForm(const std::string& path, const model::TextRules& rules, bool rot13) {
  config::TranslateFile(path, config::OutboundTable());
  NormaliseLineEndsInFile(path, rules.lfLineEnds);
  if (rot13) Rot13File(path, rules.qwkBody);
}

}  // namespace entry
