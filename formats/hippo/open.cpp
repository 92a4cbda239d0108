// Opening a Hippo packet: one pass over the board's text file, command by command. Messages go to the
// header and text files as they come, bulletins and the new-files list to files of their own, the
// board's area list is kept; the areas are settled afterwards (areas.cpp).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "config/languageformats.h"
#include "config/preferences.h"
#include "formats/hippo/hippo.h"
#include "formats/hippo/hippopacket.h"
#include "formats/hippo/reading.h"
#include "model/infoblock.h"
#include "model/openpacket.h"
#include "platform/textutil.h"

namespace formats {

using platform::FieldText;
using platform::SetFieldText;

std::unique_ptr<model::MailPacket> CreateHippoPacket() { return std::make_unique<HippoPacket>(); }

namespace {

constexpr uint32_t kMostBulletins = 255;
constexpr uint32_t kMessageProgressStep = 32, kAreaProgressStep = 16;

// "work/MYBBS." gives "work/".
std::string DirectoryOfPrefix(const std::string& prefix) {
  const size_t slash = prefix.rfind(platform::kPathSeparator);
  return slash == std::string::npos ? std::string() : prefix.substr(0, slash + 1);
}

bool IsKey(std::string_view key, const char* name) { return platform::SameIgnoringAsciiCase(key, name); }

}  // namespace

void HippoProgress::Show(int text, uint32_t count) {
  const int c = ui::Screen().columns / 2;
  if (!guard_) {
    guard_ = std::make_unique<ui::ScreenGuard>();
    ui::OpenWindow(c - 20, 10, c + 20, 14, config::GetColour(config::ColourEntry::DialogFrame),
                   config::GetColour(config::ColourEntry::DialogTitle), config::GetLanguageText(title_));
  }
  const uint8_t attr = config::GetColour(config::ColourEntry::DialogText);
  ui::ClearBox(c - 19, 12, c + 19, 12, attr);
  ui::PutCentred(12, config::FormatLanguageText(text, count), attr);
  ui::PresentScreen();
}

bool IsCommandLine(const std::string& line, std::string& word) {
  std::string_view key, value;
  if (!hippo::SplitLine(line, key, value) || !IsKey(key, "Command")) return false;
  word = std::string(platform::Trimmed(value));
  return true;
}

HippoPacket::~HippoPacket() { Close(); }

int HippoPacket::Open(const std::string& pathPrefix) {
  Close();
  opened_ = true;
  replyBuilding_ = model::PacketState().replyBuildMode;
  prefix_ = pathPrefix;
  dir_ = DirectoryOfPrefix(pathPrefix);
  facts.knowsActiveAreas = 0;
  facts.canConfigureOffline = 1;
  facts.fromToLength = 35;
  facts.subjectLength = 71;
  SetAreaLayout(model::kPacketInfoSize, sizeof(model::AreaRecord));
  if (replyBuilding_) return OpenForReplies(pathPrefix);

  facts.packetSerial = 0;
  selection.currentIndex = 0;
  hippoAreaTypes = 0;
  replies.count = 0;
  facts.bulletinNames.clear();
  facts.bulletinDates.clear();
  facts.bulletinCount = 0;
  SetFieldText(facts.userName, FieldText(config::Cfg().userName));
  config::ApplyPreferences(model::PacketState().packetBaseName, nullptr);
  SetFieldText(facts.aliasName, FieldText(config::Preferences().aliasName));
  SetFieldText(facts.systemName, "<unknown>");
  SetFieldText(facts.sysopName, "<unknown>");

  const std::string hdName = hippo::FindCommandFile(dir_, model::PacketState().packetBaseName);
  platform::File hd;
  if (hdName.empty() || !hd.Open(dir_ + hdName, "rb")) return model::kOpenMissingFiles;
  if (!headerFile.Open(pathPrefix + "idx", "w+b") || !IndexFile().Open(pathPrefix + "mix", "w+b") ||
      !MessageFile().Open(pathPrefix + "dat", "w+b"))
    return model::kOpenCannotCreate;
  Reading reading(hd, MessageFile());
  reading.user = platform::UpperAscii(FieldText(facts.userName));
  reading.alias = platform::UpperAscii(FieldText(facts.aliasName));
  reading.savedPath = FieldText(config::Cfg().dataDir) + model::PacketState().packetBaseName + ".inf";
  reading.savedKnown = platform::IsPlainFileName(model::PacketState().packetBaseName + ".inf") &&
                       platform::FileSize(reading.savedPath) >= int64_t(model::kPacketInfoSize);
  passUser_ = FieldText(facts.userName);
  passAlias_ = FieldText(facts.aliasName);
  personalKnown_ = true;
  try {
    reading.headers.reserve(kHeaderFlushCount);
    window_.assign(kHeaderWindowSize, model::MessageHeader{});
  } catch (const std::bad_alloc&) {
    return model::kOpenNoMemory;
  }

  if (int result = ReadCommands(reading); result != model::kOpenOk) return result;
  if (int result = SettleAreas(reading); result != model::kOpenOk) return result;
  headerCount_ = reading.stored;
  datSize_ = int64_t(reading.datSize);
  facts.knowsActiveAreas = hippoAreaTypes;
  try {
    StartAreaWindow();
  } catch (const std::bad_alloc&) {
    return model::kOpenNoMemory;
  }
  return MailPacket::Open(pathPrefix);
}

template <typename Take>
bool HippoPacket::ReadHeader(Reading& reading, Take take, uint32_t& count) {
  std::string word;
  while (reading.NextLine()) {
    if (IsCommandLine(reading.line, word)) {
      reading.pending = true;  // a header without its "Lines:": the next command starts here
      return false;
    }
    std::string_view key, value;
    if (!hippo::SplitLine(reading.line, key, value)) continue;
    if (IsKey(key, "Lines")) {
      count = hippo::Number(value).value_or(0);
      return true;
    }
    take(key, value);
  }
  return false;
}

int HippoPacket::ReadCommands(Reading& reading) {
  std::string word;
  while (reading.NextLine()) {
    if (!IsCommandLine(reading.line, word)) continue;  // a stray line outside commands
    if (platform::SameIgnoringAsciiCase(word, "Message"))
      ReadMessage(reading);
    else if (platform::SameIgnoringAsciiCase(word, "Info"))
      ReadInfo(reading);
    else if (platform::SameIgnoringAsciiCase(word, "Bulletin"))
      ReadBulletin(reading);
    else if (platform::SameIgnoringAsciiCase(word, "NewFiles"))
      ReadNewFiles(reading);
    else
      ReadLines(reading, nullptr, nullptr);  // "File" and others: passed over by their count
    if (!reading.written) return model::kOpenWriteFailed;
  }
  if (!reading.WriteText() || !FlushHeaders(reading) || !reading.dat.Flush()) return model::kOpenWriteFailed;
  return model::kOpenOk;
}

void HippoPacket::ReadLines(Reading& reading, platform::File* out, uint64_t* bytes) {
  uint32_t count = 0;
  if (!ReadHeader(reading, [](std::string_view, std::string_view) {}, count)) return;
  CopyLines(reading, count, out, bytes, "\r\n");
}

void HippoPacket::CopyLines(Reading& reading, uint32_t count, platform::File* out, uint64_t* bytes,
                            std::string_view lineEnd) {
  // The texts collect on their way to the "dat" file; any other file gets its lines at once.
  const bool toTexts = out == &reading.dat;
  std::string own;
  std::string& pending = toTexts ? reading.text : own;
  uint64_t ignored = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // A count larger than the lines left ends with the file.
    const bool more = out ? reading.lines.CopyLine(pending, *out, bytes ? *bytes : ignored, reading.written, lineEnd)
                          : reading.lines.Skip();
    if (!more) break;
  }
  if (!toTexts && out && reading.written && !pending.empty()) reading.written = out->Write(pending);
}

void HippoPacket::ReadMessage(Reading& reading) {
  model::MessageHeader h{};
  SetFieldText(h.to, "All");
  std::string& area = reading.areaName;
  bool hasArea = false;
  auto take = [&](std::string_view key, std::string_view value) {
    if (IsKey(key, "To")) SetFieldText(h.to, value);
    else if (IsKey(key, "From")) SetFieldText(h.from, value);
    else if (IsKey(key, "Subject")) SetFieldText(h.subject, value);
    else if (IsKey(key, "Number")) h.number = hippo::Number(value).value_or(0);
    else if (IsKey(key, "Next")) h.nextReply = hippo::Number(value).value_or(0);
    else if (IsKey(key, "Reply")) h.replyTo = hippo::Number(value).value_or(0);
    else if (IsKey(key, "Status")) h.messageFlags = hippo::HasWord(value, "PRIVATE") ? model::kMessagePrivate : 0;
    else if (IsKey(key, "Date")) SetFieldText(h.dateText, hippo::DateText(value));
    else if (IsKey(key, "Area")) {
      // Compared as the area table keeps titles.
      area.assign(value.substr(0, sizeof(model::AreaRecord::areaTitle) - 1));
      hasArea = true;
    }
  };
  uint32_t count = 0;
  if (!ReadHeader(reading, take, count)) return;
  if (!hasArea) {
    CopyLines(reading, count, nullptr, nullptr, "");  // nowhere to show it
    return;
  }

  auto [found, added] = reading.areaOfName.try_emplace(area, uint32_t(reading.areas.size() + 1));
  if (added) reading.areas.push_back({area});
  const uint32_t number = found->second;
  hippo::NamedArea& named = reading.areas[number - 1];
  if (number != reading.lastArea && named.messages > 0) reading.grouped = false;
  reading.lastArea = number;
  h.area = uint16_t(std::min<uint32_t>(number, 0xFFFF));
  ++named.messages;
  const std::string_view to(h.to, strnlen(h.to, sizeof h.to));
  if ((!reading.user.empty() && platform::SameIgnoringAsciiCase(to, reading.user)) ||
      (!reading.alias.empty() && platform::SameIgnoringAsciiCase(to, reading.alias)))
    ++named.personal;
  // The flags file asks the same of every message with the names as they stand after the opening.
  personal_.push_back(model::IsUserOrAlias(to, passUser_, passAlias_) ? 1 : 0);

  uint64_t bytes = 0;
  const uint64_t start = reading.datSize;
  CopyLines(reading, count, &reading.dat, &bytes, "\r");
  reading.datSize += bytes;
  // Texts past what the header's numbers reach cannot be shown.
  h.textOffset = uint32_t(std::min<uint64_t>(start, UINT32_MAX));
  h.textLength = start + bytes <= UINT32_MAX ? uint32_t(bytes) : 0;
  reading.headers.push_back(h);
  ++reading.stored;
  if (reading.headers.size() >= kHeaderFlushCount) reading.written = FlushHeaders(reading) && reading.written;
  if (reading.stored % kMessageProgressStep == 0) reading.messageProgress.Show(25, reading.stored);
}

bool HippoPacket::FlushHeaders(Reading& reading) {
  if (reading.headers.empty()) return true;
  std::vector<uint8_t>& bytes = reading.headerBytes;
  bytes.resize(reading.headers.size() * sizeof(model::MessageHeader));
  for (size_t i = 0; i < reading.headers.size(); ++i)
    platform::RecordToBytes(reading.headers[i], bytes.data() + i * sizeof(model::MessageHeader));
  reading.headers.clear();
  return reading.WriteText() && headerFile.Write(bytes.data(), bytes.size());
}

void HippoPacket::ReadInfo(Reading& reading) {
  reading.sawInfo = true;
  auto take = [&](std::string_view key, std::string_view value) {
    model::AreaRecord* last = reading.infoAreas.empty() ? nullptr : &reading.infoAreas.back();
    if (IsKey(key, "System")) {
      SetFieldText(facts.systemName, value);
    } else if (IsKey(key, "SysOp")) {
      SetFieldText(facts.sysopName, value);
    } else if (IsKey(key, "UserName")) {
      SetFieldText(facts.userName, value);
      reading.user = platform::UpperAscii(FieldText(facts.userName));
      // Messages before it were compared with the old name: the flags file then reads their headers back.
      if (reading.stored > 0 && FieldText(facts.userName) != passUser_) personalKnown_ = false;
      passUser_ = FieldText(facts.userName);
    } else if (IsKey(key, "Address")) {
      if (reading.firstAddress.empty()) {
        const std::string_view trimmed = platform::Trimmed(value);
        reading.firstAddress = std::string(trimmed.substr(0, trimmed.find_first_of(" ,")));
      }
    } else if (IsKey(key, "Area")) {
      model::AreaRecord record{};
      const std::string number = std::to_string(reading.infoAreas.size() + 1);
      SetFieldText(record.areaNumber, number);
      SetFieldText(record.areaTag, number);
      SetFieldText(record.areaTitle, value);
      record.areaFlags = hippo::kInfoAreaStartFlags;
      reading.infoAreas.push_back(record);
      if (reading.infoAreas.size() % kAreaProgressStep == 0)
        reading.infoProgress.Show(26, uint32_t(reading.infoAreas.size()));
    } else if (last && IsKey(key, "Status")) {
      last->areaFlags = hippo::ApplyStatusWords(last->areaFlags, value);
    } else if (last && IsKey(key, "Access")) {
      last->areaFlags = hippo::ApplyAccessWords(last->areaFlags, value);
    }
  };
  uint32_t count = 0;
  if (ReadHeader(reading, take, count)) CopyLines(reading, count, nullptr, nullptr, "");
}

void HippoPacket::ReadBulletin(Reading& reading) {
  std::optional<uint32_t> number;
  auto take = [&](std::string_view key, std::string_view value) {
    if (IsKey(key, "Number")) number = hippo::Number(value);
  };
  uint32_t count = 0;
  if (!ReadHeader(reading, take, count)) return;
  if (facts.bulletinNames.size() >= kMostBulletins) {
    CopyLines(reading, count, nullptr, nullptr, "");
    return;
  }
  // A number given twice, or none, takes the next free one.
  uint32_t n = number && *number >= 1 && *number <= 65535 ? *number : reading.bulletins + 1;
  auto listed = [&](const std::string& name) {
    return std::find(facts.bulletinNames.begin(), facts.bulletinNames.end(), name) != facts.bulletinNames.end();
  };
  while (listed(std::to_string(n) + ".bul")) ++n;
  ++reading.bulletins;
  const std::string name = std::to_string(n) + ".bul";
  platform::File out;
  if (!out.Open(dir_ + name, "wb")) {
    CopyLines(reading, count, nullptr, nullptr, "");
    return;
  }
  CopyLines(reading, count, &out, nullptr, "\r\n");
  if (!out.Flush()) reading.written = false;
  facts.bulletinNames.push_back(name);
  facts.bulletinDates.push_back("<unknown>");
  facts.bulletinCount = uint8_t(facts.bulletinNames.size());
}

void HippoPacket::ReadNewFiles(Reading& reading) {
  uint32_t count = 0;
  if (!ReadHeader(reading, [](std::string_view, std::string_view) {}, count)) return;
  // Every list of the packet goes into the one file.
  if (!reading.newFiles && !reading.newFiles.Open(dir_ + "newfiles.dat", "wb")) {
    CopyLines(reading, count, nullptr, nullptr, "");
    return;
  }
  CopyLines(reading, count, &reading.newFiles, nullptr, "\r\n");
  if (!reading.newFiles.Flush()) reading.written = false;
}

int HippoPacket::OpenForReplies(const std::string& pathPrefix) {
  hippoAreaTypes = 1;
  facts.knowsActiveAreas = 1;
  return OpenHostInformation(pathPrefix + "inf", model::kOpenMissingFiles);
}

void HippoPacket::Close() {
  if (!opened_) return;
  opened_ = false;
  if (ReleaseAreasOrReplyBuilding(replyBuilding_)) return;
  headerFile.Close();
  IndexFile().Close();
  MessageFile().Close();
  window_ = {};
  personal_ = {};
  personalKnown_ = false;
  windowFirst_ = 1;
  windowLast_ = 0;
  headerCount_ = 0;
  datSize_ = 0;
  MailPacket::Close();
}

const char* HippoPacket::CommonAreaKind() const { return hippoAreaTypes ? nullptr : "Hippo"; }

}  // namespace formats
