// A message's stored text read in one piece, for reading every text of a packet without laying it out.
#include <algorithm>
#include <new>
#include <string>

#include "model/mailpacket.h"

namespace model {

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
