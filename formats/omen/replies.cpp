// The OMEN reply side: the reply store is an ordinary reply work file while the packet is open; saving
// turns it into the reply header file and one text file per reply, and loading takes a reply packet
// left from an earlier opening back into a new store.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/configrecord.h"
#include "formats/omen/lists.h"
#include "formats/omen/omen.h"
#include "formats/omen/omenpacket.h"
#include "formats/omen/records.h"
#include "model/openpacket.h"
#include "model/replies.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/textutil.h"
#include "ui/dialogs.h"

namespace formats {

using platform::FieldText;

namespace {

std::string ReplyDir() { return FieldText(config::Cfg().replyWorkDir); }
std::string HeaderFilePath() { return ReplyDir() + omen::BoardFileName("HEADER", ".BBS"); }

template <size_t N>
std::string Counted(uint8_t length, const char (&text)[N]) {
  return std::string(text, std::min<size_t>(length, N));
}
template <size_t N>
void PutCounted(uint8_t& length, char (&field)[N], std::string_view text, size_t most = N) {
  const size_t n = std::min({text.size(), N, most});
  length = uint8_t(n);
  std::memcpy(field, text.data(), n);
}

// Upper case as the board takes it: a-z, and the code page 437 letters a-umlaut, o-umlaut, a-ring.
std::string BoardUpperCase(std::string text) {
  for (char& ch : text) {
    const uint8_t c = uint8_t(ch);
    if (c >= 'a' && c <= 'z') ch = char(c - 32);
    else if (c == 132) ch = char(142);
    else if (c == 148) ch = char(153);
    else if (c == 134) ch = char(143);
  }
  return text;
}

uint32_t TagValue(const char* tag) {
  uint32_t value = 0;
  for (const char* p = tag; *p >= '0' && *p <= '9'; ++p)
    value = std::min<uint32_t>(value * 10 + uint32_t(*p - '0'), 65535);
  return value;
}

}  // namespace

namespace omen {

model::StoredReply StoredOf(model::MailPacket& packet, const ReplyHeader& h) {
  model::StoredReply r{};
  platform::SetFieldText(r.to, Counted(h.toLength, h.to));
  platform::SetFieldText(r.subject, Counted(h.subjectLength, h.subject));
  r.destZone = uint16_t(h.destZone);
  r.destNet = uint16_t(h.destNet);
  r.destNode = uint16_t(h.destNode);
  const std::string tag = std::to_string(uint16_t(h.board));
  platform::SetFieldText(r.areaTag, tag);
  uint16_t areaFlags = model::kAreaPostAllowed;
  if (const uint32_t area = packet.FindAreaByTag(tag.c_str()))
    if (const model::AreaRecord* record = packet.GetArea(area)) areaFlags = uint16_t(record->areaFlags);
  // A reply set aside stays set aside when it is also private.
  uint16_t attributes = 0;
  if (!(h.flags & kReplyActive)) attributes |= model::kStoredInactive;
  if (h.flags & kReplyPrivate) attributes |= model::kStoredPrivate;
  if (h.flags & kReplySender) {
    platform::SetFieldText(r.from, Counted(h.senderLength, h.sender));
    areaFlags |= model::kAreaAlias | model::kAreaAnyName;
  } else {
    platform::SetFieldText(r.from, FieldText(config::Cfg().userName));
  }
  r.areaFlags = areaFlags;
  if (areaFlags & model::kAreaNetmail) attributes |= model::kStoredNetmail;
  uint16_t netmail = 0;
  if (h.netmailFlags & kNetmailKillSent) netmail |= model::kNetKillSent;
  if (h.netmailFlags & kNetmailCrash) netmail |= model::kNetCrash;
  r.netmailAttributes = netmail;
  r.replyTo = uint32_t(uint16_t(h.replyToLow)) | (uint32_t(uint16_t(h.replyToHigh)) << 16);
  if (r.replyTo != 0) attributes |= model::kStoredIsReply;
  r.messageAttributes = attributes;
  r.dateWritten = uint32_t(std::max<int64_t>(platform::Now(), 0));
  return r;
}

ReplyHeader HeaderOf(const model::StoredReply& r, bool mixedCase) {
  ReplyHeader h{};
  std::string from = FieldText(r.from), to = FieldText(r.to);
  if (!mixedCase) {
    from = BoardUpperCase(from);
    to = BoardUpperCase(to);
  }
  const uint16_t attributes = r.messageAttributes;
  if (!(attributes & model::kStoredInactive)) h.flags |= kReplyActive;
  if (attributes & model::kStoredPrivate) h.flags |= kReplyPrivate;
  if (uint16_t(r.areaFlags) & (model::kAreaAlias | model::kAreaAnyName)) {
    h.flags |= kReplySender;
    PutCounted(h.senderLength, h.sender, from, kSenderLength);
  }
  PutCounted(h.toLength, h.to, to);
  PutCounted(h.subjectLength, h.subject, FieldText(r.subject), kSubjectLength);
  h.destZone = uint16_t(r.destZone);
  h.destNet = uint16_t(r.destNet);
  h.destNode = uint16_t(r.destNode);
  h.board = uint16_t(TagValue(r.areaTag));
  const uint16_t netmail = r.netmailAttributes;
  if (netmail & model::kNetKillSent) h.netmailFlags |= kNetmailKillSent;
  if (netmail & model::kNetCrash) h.netmailFlags |= kNetmailCrash;
  h.replyToLow = uint16_t(uint32_t(r.replyTo) & 0xFFFF);
  h.replyToHigh = uint16_t(uint32_t(r.replyTo) >> 16);
  return h;
}

}  // namespace omen

void OmenPacket::AddReply() {
  if (replies.count >= omen::kMostReplies) {
    ui::ErrorBox("An OMEN reply packet holds at most 100 messages: this one is not stored");
    return;
  }
  MailPacket::AddReply();
}

void OmenPacket::LoadReplies() {
  if (replies.fileOpen) return;
  replies.count = 0;
  TextWindow().textFromFile = false;
  // An area selection or a list taken in with an earlier reply packet still has to go to the board.
  if (platform::FileSize(platform::ResolvePath(ReplyDir() + omen::BoardFileName("SELECT", ".CNF"))) >= 0)
    replies.configChanged = 1;
  for (omen::ListKind kind : {omen::ListKind::kSkip, omen::ListKind::kWordSkip, omen::ListKind::kTrash})
    if (platform::FileSize(platform::ResolvePath(omen::PstPath(kind))) >= 0) replies.configChanged = 1;
  if (OpenReplyStore(model::ReplyWorkFilePath(), model::ReplyFileHeader{}) != model::ReplyStoreOpen::kCreated) return;

  const std::string headerPath = platform::ResolvePath(HeaderFilePath());
  platform::File in;
  if (!in.Open(headerPath, "rb")) return;
  omen::ReplyHeader h;
  bool whole = true;
  for (uint32_t nn = 0; in.ReadExact(&h, sizeof h); ++nn) {
    char name[16];
    std::snprintf(name, sizeof name, "%06u.MSG", unsigned(replies.count + 1));
    const std::string target = model::ReplyTextPath(name);
    const std::string source = platform::ResolvePath(ReplyDir() + omen::ReplyTextName(nn));
    // A reply whose text is missing still comes back, with an empty text.
    if (!platform::RenameFile(source, target)) {
      platform::File empty;
      if (!empty.Open(target, "wb")) {
        whole = false;
        break;
      }
    }
    model::StoredReply record = omen::StoredOf(*this, h);
    platform::SetFieldText(record.fileName, name);
    if (!AppendStoredReply(record)) {
      whole = false;
      break;
    }
  }
  in.Close();
  if (whole) platform::RemoveFile(headerPath);
}

void OmenPacket::SaveReplies() {
  if (!replies.fileOpen) return;
  const std::string workPath = replies.filePath;
  if (replies.count == 0) {
    CloseReplyStore();
    platform::RemoveFile(workPath);
    if (replies.configChanged) omen::SendRememberedLists();
    return;
  }
  const std::string path = HeaderFilePath();
  const std::string older = platform::ResolvePath(path);
  platform::File out;
  // Without the header file the store stays, and with it every reply.
  if (!out.Open(path, "wb")) return;
  if (older != path) platform::RemoveFile(older);
  bool ok = true;
  uint32_t nn = 0;
  for (uint32_t r = 1; ok && r <= replies.count && nn < omen::kMostReplies; ++r) {
    model::StoredReply reply;
    if (!ReadStoredReply(r, reply)) {
      ok = false;
      break;
    }
    const std::string name = FieldText(reply.fileName).substr(0, sizeof reply.fileName - 1);
    if (!model::IsPlainReplyFileName(name)) continue;
    const std::string text = platform::ResolvePath(model::ReplyTextPath(name));
    if (platform::FileSize(text) < 0) continue;
    const omen::ReplyHeader header = omen::HeaderOf(reply, facts.mixedCase != 0);
    ok = platform::RenameFile(text, ReplyDir() + omen::ReplyTextName(nn)) && out.Write(&header, sizeof header);
    ++nn;
  }
  ok = out.Flush() && ok;
  out.Close();
  if (!ok) return;  // the store stays: what was not written can be written again
  CloseReplyStore();
  platform::RemoveFile(workPath);
  omen::SendRememberedLists();
}

}  // namespace formats
