#include "formats/soup/replyheaders.h"

#include <zlib.h>

#include <cstdio>
#include <ctime>
#include <vector>

#include "formats/soup/dates.h"
#include "platform/clock.h"

namespace formats::soup {

namespace {
constexpr size_t kKeptReferences = 10;
}  // namespace

std::string DateValue(int64_t programSeconds, int64_t utcOffset) {
  const std::tm tm = platform::BreakDown(programSeconds);
  const int64_t minutes = (utcOffset < 0 ? -utcOffset : utcOffset) / 60;
  char text[64];
  std::snprintf(text, sizeof text, "%02d %s %04d %02d:%02d:%02d %c%02d%02d", tm.tm_mday, InternetMonthName(tm.tm_mon),
                tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec, utcOffset < 0 ? '-' : '+',
                int(minutes / 60 % 100), int(minutes % 60));
  return text;
}

uint32_t CrcWithoutInversion(std::string_view text) {
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size()));
  return uint32_t(crc) ^ 0xFFFFFFFFu;
}

std::string MessageIdValue(const std::string& address, int64_t programSeconds, uint32_t serial) {
  const size_t at = address.find('@');
  if (at == std::string::npos) return "";
  char local[48];
  std::snprintf(local, sizeof local, "co%08lx%04lx.%lu", static_cast<unsigned long>(uint32_t(programSeconds)),
                static_cast<unsigned long>(CrcWithoutInversion(std::string_view(address).substr(0, at)) & 0xFFFF),
                static_cast<unsigned long>(serial));
  return "<" + std::string(local) + "@" + address.substr(at + 1) + ">";
}

std::string ReferencesValue(std::string_view references, std::string_view messageId) {
  std::vector<std::string_view> ids;
  for (size_t i = 0; i < references.size();) {
    while (i < references.size() && (references[i] == ' ' || references[i] == '\t')) ++i;
    size_t end = i;
    while (end < references.size() && references[end] != ' ' && references[end] != '\t') ++end;
    if (end > i) ids.push_back(references.substr(i, end - i));
    i = end;
  }
  std::string value;
  for (size_t i = ids.size() > kKeptReferences ? ids.size() - kKeptReferences : 0; i < ids.size(); ++i)
    value += std::string(ids[i]) + " ";
  value += std::string(messageId);
  while (!value.empty() && value.back() == ' ') value.pop_back();
  return value;
}

std::string ReplyHeaderLines(const ReplyHeaderFacts& f) {
  std::string out = "From: " + f.address + (f.name.empty() ? "" : " (" + f.name + ")") + "\n";
  out += "Reply-To: " + f.address + "\n";
  const std::string id = MessageIdValue(f.address, f.written, f.serial);
  if (!id.empty()) out += "Message-ID: " + id + "\n";
  out += (f.email ? "To: " : "Newsgroups: ") + f.to + "\n";
  out += "Subject: " + f.subject + "\n";
  out += "Date: " + DateValue(f.written, f.utcOffset) + "\n";
  // An answered message that gave no identifiers leaves no References line, which would be empty.
  if (f.isReply) {
    const std::string references = ReferencesValue(f.references, f.messageId);
    if (!references.empty()) out += "References: " + references + "\n";
  }
  out += "X-Newsreader: Corvalind/386 v1.00b\n";
  return out;
}

int64_t UtcOffsetAt(int64_t programSeconds) {
  // Program seconds are the wall clock counted as UTC; the system's zone says what offset it had then.
  const std::time_t utc = std::time_t(programSeconds - platform::LocalOffset());
  std::tm local{};
  if (!localtime_r(&utc, &local)) return platform::LocalOffset();
  return int64_t(local.tm_gmtoff);
}

}  // namespace formats::soup
