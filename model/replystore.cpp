// The reply store: the reply work file and its records, the names of the reply text files, and the base
// operations through which message entry and the outbound mail manager store, read, mark and remove
// replies. A record is on disk (flushed, the file closed and opened again) before the operation returns.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "config/configrecord.h"
#include "config/language.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/removebytes.h"
#include "model/replies.h"
#include "model/textwindow.h"
#include "platform/clock.h"
#include "platform/endian.h"
#include "platform/files.h"

namespace model {

using platform::FieldText;
using platform::SetFieldText;

namespace {

std::string ReplyWorkDir() { return FieldText(config::Cfg().replyWorkDir); }

// File names compare as DOS compares them.
bool SameFileName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
         });
}

// The number of a "%05u.MSG" name (any letter case), 0 for any other name.
uint32_t ReplyNumberOf(const std::string& name) {
  if (name.size() != 9 || name[5] != '.') return 0;
  uint32_t n = 0;
  for (size_t i = 0; i < 5; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + uint32_t(name[i] - '0');
  }
  for (size_t i = 0; i < 3; ++i)
    if ((name[6 + i] & ~0x20) != "MSG"[i]) return 0;
  return n <= kMaxReplyNumber ? n : 0;
}

uint16_t NetmailWord(uint8_t choices) {
  uint16_t word = 0;
  for (int bit = 0; bit < 7; ++bit)
    if (choices & (1u << bit)) word |= kNetmailChoiceWords[bit];
  return word;
}

uint8_t NetmailChoices(uint16_t word) {
  uint8_t choices = 0;
  for (int bit = 0; bit < 7; ++bit)
    if (word & kNetmailChoiceWords[bit]) choices |= uint8_t(1u << bit);
  return choices;
}

std::string DateText(uint32_t seconds) {
  if (seconds == 0) return "<unknown>";
  const std::tm tm = platform::BreakDown(seconds);
  char text[64];
  std::snprintf(text, sizeof text, "%02d %s %02d %02d:%02d:%02d", tm.tm_mday, config::GetMonthName(tm.tm_mon),
                tm.tm_year % 100, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return std::string(text).substr(0, kReplyDateLength);
}

// Everything of a record that AddReply and UpdateReply build alike: all but the date, the reply-to number
// and what depends on it.
StoredReply BuildStoredReply(MailPacket& packet, const ReplyHeader& h) {
  StoredReply r{};  // every byte zero
  const AreaRecord* area = nullptr;
  if (const uint32_t found = packet.FindAreaByTag(h.areaTag.c_str())) {
    packet.FetchArea(found);
    area = packet.GetArea(found);
  }

  SetFieldText(r.from, h.from);
  if ((h.replyStatus & kReplyInternet) || CurrentFormat().internetAreas)
    SetFieldText(r.netAddress, h.to);
  else
    SetFieldText(r.to, h.to);
  SetFieldText(r.subject, h.subject);
  r.destZone = h.destZone;
  r.destNet = h.destNet;
  r.destNode = h.destNode;
  r.destPoint = h.destPoint;

  uint16_t attributes = 0;
  if (h.replyStatus & kReplyPrivate) attributes |= kStoredPrivate;
  // Internet e-mail is netmail to the board as well; the netmail choices belong to FidoNet netmail only.
  if (h.replyStatus & (kReplyNetmail | kReplyInternet)) attributes |= kStoredNetmail;
  if (h.replyStatus & kReplyNetmail) r.netmailAttributes = NetmailWord(h.netmailAttributes);
  r.messageAttributes = attributes;

  SetFieldText(r.fileName, h.fileName);
  if (area) {
    SetFieldText(r.areaTag, FieldText(area->areaTag));
    r.areaFlags = uint16_t(area->areaFlags);
    r.networkType = area->networkType;
  } else {
    // No such area in this packet: the tag is kept as given, so the reply still names where it goes, and
    // an e-mail keeps its address readable.
    SetFieldText(r.areaTag, h.areaTag);
    r.networkType = (h.replyStatus & kReplyInternet) ? 1 : 0;
  }
  return r;
}

// A text field of a record as the reply header takes it: within the field and its terminator, also when a
// damaged record has none.
template <size_t N>
std::string RecordText(const char (&field)[N]) {
  return FieldText(field).substr(0, N - 1);
}

bool WriteRecordAt(platform::File& file, int64_t offset, const StoredReply& record) {
  uint8_t bytes[kStoredReplySize];
  platform::RecordToBytes(record, bytes);
  return file.Seek(offset) && file.Write(bytes, sizeof bytes) && file.Flush();
}

// Closing and opening the file again puts what was written on disk.
void ReopenReplyFile(platform::File& file, ReplyState& replies) {
  file.Close();
  if (!file.Open(replies.filePath, "r+b")) replies.fileOpen = 0;
}

// Appends the bytes of a last record cut short to the data directory's "<base>.cut" and cuts the work file
// to whole records. The path of that file, or nothing when the bytes stay where they are.
std::string KeepDamagedTail(platform::File& file, const std::string& workPath, int64_t wholeEnd, int64_t size) {
  const std::string dataDir = FieldText(config::Cfg().dataDir);
  if (dataDir.empty() || size <= wholeEnd) return "";
  std::string base = workPath.substr(workPath.rfind(platform::kPathSeparator) + 1);
  base = base.substr(0, base.rfind('.'));
  const std::string keep = dataDir + base + ".cut";

  std::vector<uint8_t> bytes(size_t(size - wholeEnd));
  if (!file.Seek(wholeEnd) || !file.ReadExact(bytes.data(), bytes.size())) return "";
  {
    platform::File out;
    if (!out.Open(keep, "ab") || !out.Write(bytes.data(), bytes.size()) || !out.Flush()) return "";
  }
  return file.Truncate(wholeEnd) ? keep : "";
}

}  // namespace

std::string ReplyWorkFilePath() {
  return ReplyWorkDir() + PacketFileStem(PacketState()) + ".upl";
}

std::string ReplyTextFileName(uint32_t n) {
  char name[16];
  std::snprintf(name, sizeof name, "%05u", unsigned(n));
  return std::string(name) + ".MSG";
}

std::string ReplyTextPath(const std::string& name) { return ReplyWorkDir() + name; }

uint32_t FirstFreeReplyNumber(uint32_t from) {
  if (from == 0) from = 1;
  // One look at the directory instead of one per number: a long-used store may hold thousands of names.
  std::vector<bool> taken(kMaxReplyNumber + 1, false);
  for (const platform::DirEntry& entry : platform::FindFiles(ReplyWorkDir(), "", true))
    taken[ReplyNumberOf(entry.name)] = true;
  for (uint32_t n = from; n <= kMaxReplyNumber; ++n)
    if (!taken[n]) return n;
  return 0;
}

bool IsPlainReplyFileName(const std::string& name) {
  return name.size() < kReplyFileNameLength && platform::IsPlainFileName(name);
}

ReplyStoreOpen MailPacket::OpenReplyStore(const std::string& path, const ReplyFileHeader& newHeader) {
  CloseReplyStore();
  replies.count = 0;
  replies.filePath = path;
  replies.tailFile.clear();

  if (replyFile_.Open(path, "r+b")) {
    const int64_t size = replyFile_.Size();
    if (size >= int64_t(kReplyFileHeaderSize) && replyFile_.Seek(0) &&
        replyFile_.ReadExact(replies.fileHeader, kReplyFileHeaderSize)) {
      const int64_t records = (size - int64_t(kReplyFileHeaderSize)) / int64_t(kStoredReplySize);
      const int64_t wholeEnd = int64_t(kReplyFileHeaderSize) + records * int64_t(kStoredReplySize);
      if (wholeEnd != size) replies.tailFile = KeepDamagedTail(replyFile_, path, wholeEnd, size);
      replies.count = uint32_t(std::min<int64_t>(records, UINT32_MAX));
      replies.fileOpen = 1;
      return ReplyStoreOpen::kOpened;
    }
    // Too short to hold its header, so it holds no record either: a fresh header goes over it.
  } else if (platform::FileSize(path) >= 0 || !replyFile_.Open(path, "w+b")) {
    // A file that is there but cannot be written is never replaced.
    return ReplyStoreOpen::kFailed;
  }

  platform::RecordToBytes(newHeader, replies.fileHeader);
  if (!replyFile_.Seek(0) || !replyFile_.Write(replies.fileHeader, kReplyFileHeaderSize) || !replyFile_.Flush()) {
    replyFile_.Close();
    return ReplyStoreOpen::kFailed;
  }
  replies.fileOpen = 1;
  return ReplyStoreOpen::kCreated;
}

void MailPacket::CloseReplyStore() {
  replyFile_.Close();
  replies.fileOpen = 0;
}

bool MailPacket::ReadStoredReply(uint32_t r, StoredReply& record) {
  if (!replyFile_ || r == 0 || r > replies.count) return false;
  uint8_t bytes[kStoredReplySize];
  if (!replyFile_.Seek(StoredReplyOffset(r)) || !replyFile_.ReadExact(bytes, sizeof bytes)) return false;
  platform::RecordFromBytes(record, bytes);
  return true;
}

bool MailPacket::AppendStoredReply(const StoredReply& record) {
  if (!replyFile_) return false;
  const int64_t end = StoredReplyOffset(replies.count + 1);
  // Only whole records lie before the end: bytes that are not ours (a damaged record that could not be
  // kept elsewhere) are never written over.
  if (replyFile_.Size() != end) return false;
  if (!WriteRecordAt(replyFile_, end, record)) {
    replyFile_.Truncate(end);  // no half record is left behind
    return false;
  }
  ++replies.count;
  ReopenReplyFile(replyFile_, replies);
  return true;
}

bool MailPacket::ReadReply(uint32_t r) {
  StoredReply record;
  const bool read = ReadStoredReply(r, record);
  EmptyTextWindow(text_);
  if (!read) return false;

  ReplyHeader& h = CurrentReplyHeader();
  h = ReplyHeader{};
  h.from = RecordText(record.from);
  h.to = record.networkType == 1 ? RecordText(record.netAddress) : RecordText(record.to);
  h.subject = RecordText(record.subject);
  h.dateText = DateText(record.dateWritten);
  h.replyTo = record.replyTo;
  h.destZone = record.destZone;
  h.destNet = record.destNet;
  h.destNode = record.destNode;
  h.destPoint = record.destPoint;
  h.fileName = RecordText(record.fileName);
  h.areaTag = RecordText(record.areaTag);

  const uint16_t attributes = record.messageAttributes;
  if (attributes & kStoredInactive) h.replyStatus |= kReplyInactive;
  if (attributes & kStoredPrivate) h.replyStatus |= kReplyPrivate;
  if (attributes & kStoredNetmail) {
    h.replyStatus |= kReplyNetmail;
    h.netmailAttributes = NetmailChoices(record.netmailAttributes);
  }
  return true;
}

void MailPacket::AddReply() {
  if (!replyFile_) return;
  const ReplyHeader& h = CurrentReplyHeader();
  StoredReply record = BuildStoredReply(*this, h);
  record.dateWritten = uint32_t(platform::Now());
  record.replyTo = h.replyTo;
  if (h.replyTo != 0) {
    record.messageAttributes = uint16_t(record.messageAttributes | kStoredIsReply);
    if (message.replyId[0] && !(h.replyStatus & kReplyInternet))
      SetFieldText(record.netAddress, "REPLY: " + FieldText(message.replyId));
  }
  AppendStoredReply(record);
}

void MailPacket::UpdateReply(uint32_t r) {
  if (!replyFile_ || r == 0 || r > replies.count) return;
  const ReplyHeader& h = CurrentReplyHeader();
  StoredReply record = BuildStoredReply(*this, h);
  record.dateWritten = uint32_t(platform::Now());
  record.replyTo = h.replyTo;
  // The answered message is no longer the selected one: its id comes from the record being rewritten,
  // which also keeps the deletion mark that only SetReplyInactive changes.
  StoredReply before;
  if (ReadStoredReply(r, before)) {
    record.messageAttributes = uint16_t(record.messageAttributes | (before.messageAttributes & kStoredInactive));
    const std::string address = RecordText(before.netAddress);
    if (h.replyTo != 0 && FieldText(record.netAddress).empty() && address.starts_with("REPLY: "))
      SetFieldText(record.netAddress, address);
  }
  if (h.replyTo != 0) record.messageAttributes = uint16_t(record.messageAttributes | kStoredIsReply);
  WriteRecordAt(replyFile_, StoredReplyOffset(r), record);
  ReopenReplyFile(replyFile_, replies);
}

void MailPacket::SetReplyInactive(uint32_t r, bool on) {
  StoredReply record;
  if (!ReadStoredReply(r, record)) return;
  const uint16_t attributes = record.messageAttributes;
  record.messageAttributes = uint16_t(on ? attributes | kStoredInactive : attributes & ~kStoredInactive);
  WriteRecordAt(replyFile_, StoredReplyOffset(r), record);
}

void MailPacket::DeleteReply(uint32_t r) {
  if (!ReadReply(r)) return;
  const std::string name = CurrentReplyHeader().fileName;
  if (!RemoveFileRange(replyFile_, StoredReplyOffset(r), int64_t(kStoredReplySize))) return;
  replyFile_.Flush();
  --replies.count;

  // Several records may share one text (the area requests of some formats): it goes with the last of them.
  if (!IsPlainReplyFileName(name)) return;
  StoredReply other;
  for (uint32_t i = 1; i <= replies.count; ++i)
    if (ReadStoredReply(i, other) && SameFileName(RecordText(other.fileName), name)) return;
  platform::RemoveFile(ReplyTextPath(name));
}

}  // namespace model
