// A message's stored text read in one piece, for reading every text of a packet without laying it out.
#include <string>

#include "model/mailpacket.h"

namespace model {

bool MailPacket::ReadStoredText(std::string& text) {
  text.clear();
  const TextRules& rules = CurrentFormat().text;
  // An article's text ends where its header block says; only the line builder knows that.
  if (rules.articleHeaders || text_.textFromFile || !messageFile_) return false;
  const size_t length = selection.textLength;
  text.resize(length);
  if (length > 0 && (!messageFile_.Seek(selection.textOffset) || messageFile_.Read(text.data(), length) != length)) {
    text.clear();
    return false;
  }
  if (rules.leadingBlank && !text.empty() && text[0] == ' ') text.erase(0, 1);
  return true;
}

}  // namespace model
