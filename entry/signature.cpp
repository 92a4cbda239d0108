// The signature file, appended after the message text.
#include <string>

#include "config/preferences.h"
#include "entry/cleaning.h"
#include "entry/taglines.h"
#include "entry/templates.h"
#include "platform/endian.h"
#include "platform/files.h"

namespace entry {

bool AppendSignature(const std::string& messageFile, const std::string& signatureFile) {
  std::string content;
  if (signatureFile.empty() || !ReadWholeFile(signatureFile, content)) return false;
  platform::File out(platform::ResolvePath(messageFile), "ab");
  if (!out) return false;

  std::string text;
  for (size_t start = 0; start < content.size();) {
    // Lines end with CR, LF or CR LF.
    size_t end = content.find_first_of("\r\n", start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    start = end + (content.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    // Character 26 ends a DOS text file; inside a line it would end the message for some readers.
    if (!line.empty() && line[0] == '\x1a') break;
    if (!line.empty() && line[0] == '\x01') line[0] = '@';
    for (char& c : line)
      if (c == '\x1a') c = ' ';
    text += line;
    text += "\r\n";
  }
  return out.Write(text);
}

bool AppendSignature(const std::string& messageFile) {
  return AppendSignature(messageFile, ExpandTemplate(platform::FieldText(config::Preferences().signatureFile)));
}

}  // namespace entry
