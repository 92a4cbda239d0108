// CONTROL.DAT and DOOR.ID: text files of fixed line order and of key = value lines.
#include "formats/qwk/control.h"

#include <algorithm>

#include "formats/qwk/records.h"
#include "model/openpacket.h"
#include "platform/textutil.h"

namespace formats::qwk {

using platform::SameIgnoringCase;
using platform::Trimmed;
using platform::TrimmedEnd;

namespace {

std::string Line(TextLines& lines) { return lines.Next().value_or(std::string()); }

// A conference of its number line, the name line following it.
Conference NamedConference(const std::string& numberLine, TextLines& lines) {
  Conference conference;
  // A number of more than five digits is no conference number, not one cut to five.
  const std::optional<uint32_t> number = FieldNumber(Trimmed(numberLine));
  conference.valid = number && *number <= 65535;
  conference.number = conference.valid ? uint16_t(*number) : 0;
  conference.name = TrimmedEnd(lines.Next().value_or(std::string())).substr(0, 49);
  return conference;
}

}  // namespace

int TextLines::Get() {
  if (pushedBack_ >= 0) {
    const int c = pushedBack_;
    pushedBack_ = -1;
    return c;
  }
  if (ended_) return -1;
  if (at_ == have_) {
    have_ = file_.Read(buffer_, sizeof buffer_);
    at_ = 0;
    if (have_ == 0) {
      ended_ = true;
      return -1;
    }
  }
  const int c = buffer_[at_++];
  if (c == 0x1A) {
    ended_ = true;
    return -1;
  }
  return c;
}

std::optional<std::string> TextLines::Next(size_t limit) {
  int c = Get();
  if (c < 0) return std::nullopt;
  std::string line;
  for (; c >= 0 && c != '\r' && c != '\n'; c = Get())
    if (line.size() < limit) line.push_back(char(c));
  if (c == '\r') {
    const int next = Get();
    if (next != '\n' && next >= 0) pushedBack_ = next;
  }
  return line;
}

ControlHead ReadControlHead(TextLines& lines) {
  ControlHead head;
  head.systemName = TrimmedEnd(Line(lines)).substr(0, 40);
  Line(lines);  // city
  Line(lines);  // telephone number
  // Doors write "Name, Sysop"; some write only the name.
  std::string sysop(TrimmedEnd(Line(lines)));
  if (sysop.size() > 7 && SameIgnoringCase(sysop.substr(sysop.size() - 7), ", SYSOP")) sysop.resize(sysop.size() - 7);
  head.sysopName = TrimmedEnd(sysop).substr(0, 35);
  // "0,MYBBS", or "0 ,MYBBS" from some doors.
  const std::string idLine = Line(lines);
  const size_t comma = idLine.find(',');
  if (comma != std::string::npos) {
    const std::string id(Trimmed(std::string_view(idLine).substr(comma + 1)).substr(0, 8));
    // The id names the reply packet; a blank inside it is refused too.
    if (model::IsPlainBaseName(id) && id.find(' ') == std::string::npos) head.bbsId = id;
  }
  Line(lines);  // date and time
  head.userName = TrimmedEnd(Line(lines)).substr(0, 35);
  Line(lines);  // menu name
  Line(lines);  // (unused)
  Line(lines);  // message count
  const std::optional<std::string> count = lines.Next();
  if (count) {
    if (std::optional<uint32_t> last = FieldNumber(*count)) head.conferences = std::min<uint32_t>(*last, 65535) + 1;
  }
  return head;
}

std::optional<Conference> ReadConference(TextLines& lines) {
  const std::optional<std::string> numberLine = lines.Next();
  if (!numberLine) return std::nullopt;
  return NamedConference(*numberLine, lines);
}

std::vector<Conference> ReadConferences(TextLines& lines, uint32_t claimed) {
  std::vector<Conference> list;
  if (claimed == 0) return list;
  const std::optional<std::string> first = lines.Next();
  if (!first) return list;
  if (!FieldNumber(Trimmed(*first))) {
    // No number line where the list starts: the names alone.
    for (uint32_t i = 0; i < claimed && i <= 65535; ++i) {
      const std::optional<std::string> name = i == 0 ? first : lines.Next();
      if (!name) break;
      list.push_back(Conference{true, uint16_t(i), std::string(TrimmedEnd(*name)).substr(0, 49)});
    }
    return list;
  }
  for (uint32_t i = 0; i < claimed; ++i) {
    std::optional<Conference> conference = i == 0 ? NamedConference(*first, lines) : ReadConference(lines);
    if (!conference) break;
    if (conference->valid) list.push_back(*conference);
  }
  return list;
}

std::vector<std::string> ReadControlFiles(TextLines& lines) {
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    const std::optional<std::string> line = lines.Next();
    if (!line) break;
    const std::string name(Trimmed(*line));
    if (name.size() <= 12 && platform::IsPlainLiteralFileName(name)) names.push_back(name);
  }
  return names;
}

DoorFacts ReadDoorId(platform::File& file) {
  DoorFacts facts;
  TextLines lines(file);
  while (std::optional<std::string> line = lines.Next()) {
    const size_t equals = line->find('=');
    if (equals == std::string::npos) continue;
    const std::string key(Trimmed(std::string_view(*line).substr(0, equals)));
    const std::string value(Trimmed(std::string_view(*line).substr(equals + 1)));
    if (key == "CONTROLNAME") {
      facts.controlName = value.substr(0, 25);
    } else if (key == "CONTROLTYPE") {
      if (SameIgnoringCase(value, "ADD")) facts.acceptsAdd = true;
      if (SameIgnoringCase(value, "DROP")) facts.acceptsDrop = true;
    } else if (key == "MIXEDCASE") {
      facts.mixedCase = SameIgnoringCase(value, "YES");
    }
  }
  return facts;
}

}  // namespace formats::qwk
