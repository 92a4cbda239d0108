#include "entry/splitting.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "entry/cleaning.h"
#include "model/replies.h"
#include "platform/files.h"
#include "ui/dialogs.h"

namespace entry {

namespace {

// The stored record keeps 71 characters of a subject: the part numbers must fit in them.
constexpr size_t kStoredSubjectLength = 71;
constexpr size_t kPartNumberLength = 7;  // "[01/03]"

// The text's lines, each with its line end: a CR (with an LF after it) or an LF ends a line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] != '\n') {
      continue;
    }
    lines.push_back(text.substr(start, i + 1 - start));
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Each CR, and each LF without a CR before it.
uint32_t CountLineEnds(std::string_view text) {
  uint32_t n = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))) ++n;
  return n;
}

uint32_t LeadingNumber(const std::string& name) {
  uint32_t n = 0;
  for (size_t i = 0; i < name.size() && i < 5 && name[i] >= '0' && name[i] <= '9'; ++i)
    n = n * 10 + uint32_t(name[i] - '0');
  return n;
}

std::string PartNumber(uint32_t part, uint32_t parts) {
  char text[32];
  std::snprintf(text, sizeof text, "[%02u/%02u]", unsigned(part), unsigned(parts));
  return text;
}

// AddReply, and whether the record went on disk.
bool AddOne(model::MailPacket& packet) {
  const uint32_t before = packet.replies.count;
  packet.AddReply();
  return packet.replies.count > before;
}

}  // namespace

uint32_t SplitPartCount(uint32_t lines, uint32_t splitLines) {
  if (splitLines == 0) return 1;
  const uint32_t whole = lines / splitLines;
  return whole + 1 + (2 * whole) / splitLines;
}

SplitResult AddReplyWithSplitting(model::MailPacket& packet, uint32_t splitLines, bool lfOnly) {
  model::ReplyHeader& h = model::CurrentReplyHeader();
  SplitResult result;
  auto storeFirst = [&] {
    result.stored = AddOne(packet);
    if (result.stored) ++result.added;
    return result;
  };
  if (splitLines < 10) return storeFirst();

  const std::string firstName = h.fileName;
  const std::string firstPath = model::ReplyTextPath(firstName);
  std::string text;
  if (!ReadWholeFile(firstPath, text)) {
    ui::ErrorBox("Can't open message file!");
    return result;
  }
  const uint32_t n = CountLineEnds(text);
  if (n <= splitLines) return storeFirst();

  const std::string subject = h.subject;
  std::string base = subject;
  if (!base.empty() && base.back() != ' ') base += ' ';
  // Subjects that would push the part numbers out of the stored field are cut before them.
  if (base.size() + kPartNumberLength > kStoredSubjectLength) {
    base.resize(kStoredSubjectLength - kPartNumberLength - 1);
    base += ' ';
  }
  const uint32_t parts = SplitPartCount(n, splitLines);
  const std::string lineEnd = lfOnly ? "\n" : "\r\n";
  const std::vector<std::string_view> lines = SplitLines(text);

  // The whole text stays in the first file until every other part is stored: when a part cannot be made,
  // the message goes unsplit.
  auto storeUnsplit = [&](const char* why) {
    ui::ErrorBox(why);
    h.fileName = firstName;
    h.subject = subject;
    return storeFirst();
  };

  size_t firstEnd = 0;  // bytes of the first part's lines
  for (size_t i = 0; i + 1 < splitLines && i < lines.size(); ++i) firstEnd += lines[i].size();

  size_t next = splitLines - 1;                // the first line not yet in a part
  uint32_t number = LeadingNumber(firstName);  // parts take the free names after the first part's
  for (uint32_t part = 2; next < lines.size(); ++part) {
    number = model::FirstFreeReplyNumber(number + 1);
    if (number == 0) return storeUnsplit("Too many replies! Max. 65535");

    std::string content = std::string(kContinuedFrom) + lineEnd;
    const size_t left = lines.size() - next;
    const bool more = left > splitLines - 1;
    const size_t take = more ? splitLines - 2 : left;
    for (size_t i = 0; i < take; ++i) content += lines[next + i];
    next += take;
    if (more) content += std::string(kContinuedIn) + lineEnd;

    const std::string name = model::ReplyTextFileName(number);
    if (!WriteWholeFile(model::ReplyTextPath(name), content)) {
      platform::RemoveFile(model::ReplyTextPath(name));
      return storeUnsplit("Can't create file - can't split message!");
    }
    h.fileName = name;
    h.subject = base + PartNumber(part, parts);
    if (AddOne(packet)) ++result.added;
  }

  h.fileName = firstName;
  if (platform::TruncateFile(firstPath, int64_t(firstEnd)) &&
      AppendToFile(firstPath, std::string(kContinuedIn) + lineEnd)) {
    h.subject = base + PartNumber(1, parts);
  } else {
    h.subject = subject;  // the file still holds the whole text
  }
  storeFirst();
  h.subject = subject;
  return result;
}

}  // namespace entry
