// The base part of the packet class: opening and closing, area and message selection, and the plain
// behaviour of every operation a format does not replace.
#include "model/mailpacket.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "model/infoblock.h"
#include "model/textoptions.h"
#include "model/textwindow.h"
#include "platform/files.h"

namespace model {

using platform::FieldText;
using platform::SetFieldText;

MailPacket::~MailPacket() { MailPacket::Close(); }

int MailPacket::Open(const std::string& pathPrefix) {
  OpenPacketState& state = PacketState();
  const PacketFormat& format = CurrentFormat();

  // Boards named by their identification characters keep their preference overrides under them.
  if (format.namedByBoardId) state.packetBaseName = state.omenId;
  config::ApplyPreferences(state.packetBaseName, nullptr);
  const std::string alias = FieldText(config::Preferences().aliasName);
  if (!alias.empty()) SetFieldText(facts.aliasName, alias);

  // A header table left by the reader belongs to the packet before this one.
  HeaderTable().valid = false;
  packetOpen_ = true;
  text_.lines.clear();
  text_.cursorLineNumber = 0;
  if (!format.upperCaseNames) facts.mixedCase = 1;
  text_.textBufferFirst = 1;
  text_.textBufferLast = 0;
  std::memset(index_.lastKey, 0, sizeof index_.lastKey);
  index_.lastPosition = 0;

  try {
    text_.textBuffer.assign(4096, 0);
    flags_.cache.assign(256, 0);
    index_.cache.assign(128, AreaIndexRecord{});
  } catch (const std::bad_alloc&) {
    return kOpenNoMemory;
  }
  index_.first = 1;
  index_.last = 0;

  CountIndexRecords();

  text_.textFromFile = false;
  replies.count = 0;
  replies.fileOpen = 0;
  replies.configChanged = 0;
  selection.currentIndex = 0;

  config::ConfigRecord& cfg = config::Cfg();
  if (cfg.leftMargin == 0) cfg.leftMargin = 1;
  const int columns = TextOptions().screenColumns;
  int width = (cfg.rightMargin == 0 || cfg.rightMargin > columns - 1) ? columns - 1 - cfg.leftMargin + 1
                                                                       : cfg.rightMargin - cfg.leftMargin + 1;
  message.textWidth = uint32_t(std::max(width, 1));

  if (!format.hostCapabilities) {
    std::memset(facts.netmailAllowed, 0, sizeof facts.netmailAllowed);
    facts.colourFileList = 0;
    facts.maxFileRequests = 0;
    facts.canRequestFiles = 0;
  }

  // The flags file travels back into the packet when it is closed, so read marks survive.
  flags_.path = pathPrefix + "xti";
  if (!flags_.file.Open(flags_.path, "r+b")) {
    if (platform::FileSize(flags_.path) >= 0) return kOpenCannotCreate;  // there, but not writable
    const int created = CreateFlagsFile();
    if (created != kOpenOk) return created;
    // Making the file walked every area; the packet still starts with none selected.
    selection.currentIndex = 0;
    ForgetRecordWindow();
    if (!flags_.file.Open(flags_.path, "r+b")) return kOpenCannotCreate;
  }

  flags_.first = 65535;
  flags_.last = 0;
  message.references.clear();
  message.messageId.clear();
  message.newsgroups.clear();
  return kOpenOk;
}

void MailPacket::Close() {
  if (!packetOpen_) return;
  message.references = {};
  message.messageId = {};
  message.newsgroups = {};
  text_.lines = {};
  text_.cursorLineNumber = 0;
  text_.textFile.Close();
  text_.textFromFile = false;
  index_.cache = {};
  text_.textBuffer = {};
  text_.textBufferFirst = 1;
  text_.textBufferLast = 0;
  flags_.cache = {};
  flags_.file.Close();
  CloseReplyStore();  // a packet left without SaveReplies (a failed open) must not keep the store open
  packetOpen_ = false;
}

bool MailPacket::ReleaseAreasOrReplyBuilding(bool replyBuilding) {
  areas_.file.Close();
  areas_.cache.clear();
  areas_.cache.shrink_to_fit();
  if (!replyBuilding) return false;
  text_.textBuffer.clear();
  text_.textBuffer.shrink_to_fit();
  CloseReplyStore();
  return true;
}

void MailPacket::StartReplyBuilding() {
  text_.textBuffer.assign(kTextWindowSize, 0);
  EmptyTextWindow(text_);
  text_.lines.clear();
  text_.cursorLineNumber = 0;
  text_.textFromFile = false;
  std::memset(index_.lastKey, 0, sizeof index_.lastKey);
  replies.count = 0;
  replies.fileOpen = 0;
  replies.configChanged = 0;
}

int MailPacket::OpenHostInformation(const std::string& infPath, int missing) {
  if (!AreaFile().Open(infPath, "r+b") || !AreaFile().Seek(0) ||
      !AreaFile().ReadExact(facts.packetInfo, kPacketInfoSize))
    return missing;
  PacketInfoBlock block;
  platform::RecordFromBytes(block, facts.packetInfo);
  platform::SetFieldText(facts.userName, platform::FieldText(block.loginName));
  platform::SetFieldText(facts.aliasName, platform::FieldText(block.aliasName));
  platform::SetFieldText(facts.systemName, platform::FieldText(block.systemName));
  platform::SetFieldText(facts.sysopName, platform::FieldText(block.sysopName));
  const int64_t size = AreaFile().Size();
  facts.areaCount = size > int64_t(kPacketInfoSize)
                        ? uint32_t((size - int64_t(kPacketInfoSize)) / int64_t(sizeof(AreaRecord)))
                        : 0;
  try {
    StartAreaWindow();
    StartReplyBuilding();
  } catch (const std::bad_alloc&) {
    return kOpenNoMemory;
  }
  return kOpenOk;
}

bool MailPacket::SaveInfo(const std::string&) { return false; }

bool MailPacket::SelectArea(const char* areaNumber) {
  const uint32_t p = FindAreaIndex(areaNumber);
  // An area without messages is never "already current", even before any area was selected.
  if (p != 0 && p == selection.currentIndex) return true;
  ForgetRecordWindow();
  if (p == 0) return false;
  const AreaIndexRecord* record = GetIndexRecord(p);
  if (!record) return false;
  selection.currentIndex = p;
  const uint32_t ref = record->firstMessageRef;
  selection.firstMessage = ref / std::max<uint32_t>(CurrentFormat().firstMessageRefUnit, 1);
  return true;
}

bool MailPacket::SelectMessage(uint32_t) {
  TidySubject(CurrentHeader());
  std::memset(message.replyId, 0, sizeof message.replyId);
  return true;
}

void MailPacket::TidySubject(MessageHeader& header) {
  header.subject[sizeof header.subject - 1] = 0;
  StripReplyPrefix(header.subject);
}

void MailPacket::FillHeaderTable(HeaderTableState& table) {
  for (uint32_t n = 1; n <= table.size(); ++n) {
    SelectMessage(n);
    table.Set(n, CurrentHeader());
  }
}

void MailPacket::StoreTextPointer(uint32_t) {}
void MailPacket::RemoveMessage(uint32_t) {}
uint32_t MailPacket::GetMessageNumber(uint32_t) { return 0; }
const char* MailPacket::GetMessageFrom(uint32_t) { return nullptr; }
const char* MailPacket::GetMessageTo(uint32_t) { return nullptr; }

const char* MailPacket::GetMessageSubject(uint32_t) {
  CurrentHeader().subject[sizeof CurrentHeader().subject - 1] = 0;
  StripReplyPrefix(CurrentHeader().subject);
  return CurrentHeader().subject;
}

void MailPacket::LoadReplies() {}
void MailPacket::SaveReplies() {}

std::optional<std::string> MailPacket::WriteAnsiFile() { return std::nullopt; }
void MailPacket::WriteCarbonCopy(uint32_t, const std::string&) {}
void MailPacket::LoadOfflineConfig() {}
void MailPacket::SaveOfflineConfig() {}

const char* MailPacket::CommonAreaKind() const { return CurrentFormat().commonAreaKind; }
OfflineDoor* MailPacket::Door() { return nullptr; }

void StripReplyPrefix(char* subject) {
  if (!subject || !config::ReadPreference(config::kPrefStripRe)) return;
  if (std::toupper(uint8_t(subject[0])) != 'R' || std::toupper(uint8_t(subject[1])) != 'E' || subject[2] != ':')
    return;
  const size_t cut = subject[3] == ' ' ? 4 : 3;
  std::memmove(subject, subject + cut, std::strlen(subject + cut) + 1);
}

}  // namespace model
