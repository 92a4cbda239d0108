#include "entry/templates.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "config/language.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "model/replies.h"
#include "platform/clock.h"
#include "platform/encodedwords.h"
#include "platform/endian.h"
#include "platform/process.h"
#include "platform/textutil.h"

namespace entry {

using platform::UpperAscii;

namespace {

// A macro's value is built in a buffer of 256 bytes: no value, width or start offset goes beyond it.
constexpr size_t kValueLimit = 255;


std::string FirstWord(const std::string& name) { return name.substr(0, name.find(' ')); }
// From the last blank on, the blank included; the whole name when it has none.
std::string LastWordWithBlank(const std::string& name) {
  size_t blank = name.rfind(' ');
  return blank == std::string::npos ? name : name.substr(blank);
}
std::string LastWordAfterBlank(const std::string& name) {
  size_t blank = name.rfind(' ');
  return blank == std::string::npos ? name : name.substr(blank + 1);
}

// An area tag made fit for a file name. The tag comes from the packet, so a separator in it must not
// lead the name into another directory.
std::string TagForFileName(const std::string& tag, size_t length, bool upper) {
  std::string out = tag.substr(0, length);
  for (char& c : out) {
    if (c == '.' || c == ',' || c == ' ' || c == '/' || c == '\\') c = '_';
    if (upper) c = UpperAscii(c);
  }
  return out;
}

std::string Printf(const char* format, int a, int b = 0, int c = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return buffer;
}

std::string PacketFormatName() { return model::CurrentFormat().macroName; }

std::string ReplyAreaTitle() {
  const auto& packet = model::CurrentPacket();
  const std::string& tag = model::CurrentReplyHeader().areaTag;
  if (!packet || tag.empty()) return "";
  uint32_t area = packet->FindAreaByTag(tag.c_str());
  return area ? packet->GetAreaTitle(area) : "";
}

std::string FlagText(uint16_t bit) { return Templates().flagWord & bit ? "Yes" : "No"; }
std::string MarkText(uint16_t bit, const char* name) { return Templates().flagWord & bit ? name : ""; }

// The value of a macro by its upper-cased name; nothing for a name that is no macro. format is the text
// after the name as written (GETTAG takes it as a file name).
std::optional<std::string> MacroValue(const std::string& name, const std::string& format) {
  const model::MessageHeader& h = model::CurrentHeader();
  const model::ReplyHeader& reply = model::CurrentReplyHeader();
  const TemplateContext& context = Templates();
  const auto& packet = model::CurrentPacket();
  // Names and subject go into the text, which is in cells.
  const std::string from = platform::DecodeEncodedWords(platform::FieldText(h.from));
  const std::string to = platform::DecodeEncodedWords(platform::FieldText(h.to));
  const std::tm now = platform::BreakDown(platform::Now());

  if (name == "AT") return TagForFileName(context.areaTag, 8, true);
  if (name == "LAT") return TagForFileName(context.areaTag, 20, false);
  if (name == "AREA") return context.areaTitle;
  if (name == "RAREA") return ReplyAreaTitle();
  if (name == "FROM") return from;
  if (name == "FFROM") return FirstWord(from);
  if (name == "LFROM") return LastWordWithBlank(from);
  if (name == "TO") return to;
  if (name == "FTO") return FirstWord(to);
  if (name == "LTO") return LastWordWithBlank(to);
  if (name == "FLAG_READ") return FlagText(model::kMsgRead);
  if (name == "FLAG_SAVED") return FlagText(model::kMsgSaved);
  if (name == "FLAG_REPLIED") return FlagText(model::kMsgReplied);
  if (name == "FLAG_PRINTED") return FlagText(model::kMsgPrinted);
  if (name == "MARK_SAVE") return MarkText(model::kMarkSave, "Save");
  if (name == "MARK_REPLY") return MarkText(model::kMarkReply, "Reply");
  if (name == "MARK_PRINT") return MarkText(model::kMarkPrint, "Print");
  if (name == "MARK_DEL") return MarkText(model::kMarkDelete, "Del");
  if (name == "MSGNUM") return std::to_string(uint32_t(h.number));
  if (name == "SUBJ") return platform::DecodeEncodedWords(platform::FieldText(h.subject));
  if (name == "DATE") return platform::FieldText(h.dateText);
  if (name == "RFROM") return reply.from;
  if (name == "RFFROM") return FirstWord(reply.from);
  if (name == "RLFROM") return LastWordWithBlank(reply.from);
  if (name == "RTO" || name == "N") return reply.to;
  if (name == "RFTO" || name == "FN") return FirstWord(reply.to);
  if (name == "RLTO" || name == "LN") return LastWordAfterBlank(reply.to);
  if (name == "RSUBJ") return reply.subject;
  if (name == "RDATE") return reply.dateText;
  if (name == "D")
    return Printf("%02d ", now.tm_mday) + config::GetMonthName(now.tm_mon) +
           Printf(" %02d", (now.tm_year + 1900) % 100);
  if (name == "DD") return Printf("%02i", now.tm_mday);
  if (name == "DM") return config::GetMonthName(now.tm_mon);
  if (name == "DY") return Printf("%02i", (now.tm_year + 1900) % 100);
  if (name == "T") return Printf("%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
  if (name == "FORMAT") return PacketFormatName();
  if (name == "VER") return "1.00b";
  if (name == "OS" || name == "LONGOS") return "386";
  if (name == "BBS") return packet ? platform::FieldText(packet->facts.systemName) : "";
  if (name == "SYSOP") return packet ? platform::FieldText(packet->facts.sysopName) : "";
  if (name == "CR") return "\r\n";
  if (name == "TAG") return context.lastTagline;
  if (name == "GETTAG") {
    if (context.chooseTagline) context.chooseTagline(format);
    return "";
  }
  if (name == "PID") return Printf("%d", platform::ProcessId());
  return std::nullopt;
}

// The leading decimal number of text (0 when there is none), limited to the value buffer.
size_t LeadingNumber(std::string_view text) {
  size_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    n = std::min(kValueLimit, n * 10 + size_t(c - '0'));
  }
  return n;
}

// A side of a centred or right-aligned value: fill characters with one blank next to the text.
std::string Padding(size_t length, char fill, bool blankFirst) {
  if (length == 0) return "";
  std::string side(length - 1, fill);
  return blankFirst ? " " + side : side + " ";
}

// Lays the value out by its format: width [kind] [":" start] ["'" fill].
std::string ApplyFormat(std::string value, std::string_view format, bool fillToWidth) {
  char fill = ' ';
  if (size_t quote = format.find('\''); quote != std::string_view::npos) {
    if (quote + 1 < format.size()) fill = format[quote + 1];
    format = format.substr(0, quote);
  }
  size_t start = 0;
  char kind = format.empty() ? 0 : format.back();
  if (size_t colon = format.find(':'); colon != std::string_view::npos) {
    start = LeadingNumber(format.substr(colon + 1));
    kind = colon > 0 ? format[colon - 1] : 0;
    format = format.substr(0, colon);
  }
  const size_t width = LeadingNumber(format);
  auto fromStart = [start](const std::string& text) { return start < text.size() ? text.substr(start) : ""; };

  kind = UpperAscii(kind);
  if (kind == 'C' || kind == 'R') {
    if (width == 0) return value;
    std::string text = fromStart(value.substr(0, width));
    if (text.size() >= width) return text;
    size_t room = width - text.size();
    if (kind == 'R') return Padding(room, fill, false) + text;
    return Padding(room / 2, fill, false) + text + Padding(room - room / 2, fill, true);
  }
  std::string text = fromStart(value);
  if (width == 0) return text;
  if (fillToWidth && text.size() < width) text += Padding(width - text.size(), fill, true);
  return text.substr(0, width);
}

std::string ExpandMacro(const std::string& written) {
  const std::string upper = UpperAscii(written);
  size_t split = upper.find('.');
  bool fillToWidth = false;
  if (split == std::string::npos) {
    split = upper.find(':');
    fillToWidth = split != std::string::npos;
  }
  const std::string name = upper.substr(0, split);
  const std::string format = split == std::string::npos ? "" : written.substr(split + 1);
  std::optional<std::string> value = MacroValue(name, format);
  if (!value) return "@" + written + "@";
  if (name == "GETTAG") return *value;
  if (value->size() > kValueLimit) value->resize(kValueLimit);
  return split == std::string::npos ? *value : ApplyFormat(std::move(*value), format, fillToWidth);
}

}  // namespace

std::string ExpandTemplate(std::string_view text) {
  std::string result;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '@') {
      result += text[i++];
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && text[end] != '@' && text[end] != ' ' && text[end] != '\r' && text[end] != '\n')
      ++end;
    if (end == text.size() || text[end] != '@') {
      // No closing "@" before a blank, a line end or the end: the text stays as it is.
      result.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    result += ExpandMacro(std::string(text.substr(i + 1, end - i - 1)));
    i = end + 1;
  }
  return result;
}

}  // namespace entry
