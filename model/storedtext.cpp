// A message's stored text read in one piece, for reading every text of a packet without laying it out.
#include <algorithm>
#include <new>
#include <string>

#include "model/mailpacket.h"

namespace model {

namespace {
constexpr size_t kStoredWindow = size_t(4) * platform::FileWindow::kGranule;  // 1 MB
}

bool MailPacket::ReadStoredText(std::string& text, StoredTextWindow& w) {
  text.clear();
  const TextRules& rules = CurrentFormat().text;
  if (rules.articleHeaders || text_.textFromFile || !messageFile_) return false;
  const int64_t offset = selection.textOffset;
  const size_t wanted = selection.textLength;
  const bool inside = w.bytes && offset >= w.start && offset <= w.start + int64_t(w.length) &&
                      (w.toEnd || offset + int64_t(wanted) <= w.start + int64_t(w.length));
  if (!inside) {
    w.bytes = nullptr;
    const int64_t start = offset - offset % int64_t(platform::FileWindow::kGranule);
    const size_t length = std::max(kStoredWindow, size_t(offset - start) + wanted);
    size_t got = 0;
    const uint8_t* bytes = w.window.View(messageFile_, start, length, got);
    // Past the end of the file, or a file that cannot be viewed: read as without a window.
    if (!bytes || offset > start + int64_t(got)) return ReadStoredText(text);
    w.bytes = bytes;
    w.start = start;
    w.length = got;
    w.toEnd = got < length;
  }
  // Only what the file holds is taken, as a read would.
  const size_t at = size_t(offset - w.start);
  const size_t take = std::min(wanted, w.length - at);
  try {
    text.assign(reinterpret_cast<const char*>(w.bytes) + at, take);
  } catch (const std::bad_alloc&) {
    text.clear();
    return false;
  }
  if (rules.leadingBlank && !text.empty() && text[0] == ' ') text.erase(0, 1);
  return true;
}

bool MailPacket::ReadStoredText(std::string& text) {
  text.clear();
  const TextRules& rules = CurrentFormat().text;
  // An article's text ends where its header block says; only the line builder knows that.
  if (rules.articleHeaders || text_.textFromFile || !messageFile_) return false;
  // Read in pieces: a damaged record may give a length far past the file's end, and only what the file
  // holds is read.
  if (!messageFile_.Seek(selection.textOffset)) return false;
  const size_t wanted = selection.textLength;
  constexpr size_t kPiece = 65536;
  try {
    while (text.size() < wanted) {
      const size_t had = text.size(), piece = std::min(wanted - had, kPiece);
      text.resize(had + piece);
      const size_t got = messageFile_.Read(text.data() + had, piece);
      text.resize(had + got);
      if (got < piece) break;
    }
  } catch (const std::bad_alloc&) {
    text.clear();
    return false;
  }
  if (rules.leadingBlank && !text.empty() && text[0] == ' ') text.erase(0, 1);
  return true;
}

}  // namespace model
