// Writing a message straight into a JAM base, under the base's lock: the text at the end of the .jdt,
// the header and its subfields at the end of the .jhr, the index record at the end of the .jdx, then the
// base header's counters. A step that fails takes every file back to the size it had.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formats/jam/jambase.h"
#include "model/replies.h"
#include "platform/clock.h"
#include "platform/recordlock.h"
#include "ui/dialogs.h"

namespace formats {

using jam::FidoAddress;

namespace {

constexpr int kLockTries = 11;
constexpr int kLockWaitMs = 100;
constexpr const char* kTearLine = "--- Corvalind/386 v1.00b";

std::string FourPart(const FidoAddress& a) {
  char text[32];
  std::snprintf(text, sizeof text, "%u:%u/%u.%u", a.zone, a.net, a.node, a.point);
  return text;
}

std::string OriginAddress(const FidoAddress& a) {
  char text[32];
  std::snprintf(text, sizeof text, "%u:%u/%u", a.zone, a.net, a.node);
  std::string out = text;
  if (a.point != 0) out += "." + std::to_string(a.point);
  return out;
}

std::string WithSerial(const std::string& address, uint32_t serial) {
  char text[16];
  std::snprintf(text, sizeof text, " %08lx", static_cast<unsigned long>(serial));
  return address + text;
}

// The first address of the destination's zone and net, else of its zone, else the first of all.
FidoAddress NetmailOrigin(const std::vector<FidoAddress>& list, const FidoAddress& to) {
  for (const FidoAddress& a : list)
    if (a.zone == to.zone && a.net == to.net) return a;
  for (const FidoAddress& a : list)
    if (a.zone == to.zone) return a;
  return list.empty() ? FidoAddress{} : list.front();
}

void AddSubfield(std::vector<uint8_t>& out, uint16_t id, const std::string& data) {
  if (data.empty()) return;
  jam::SubfieldHeader head{};
  head.loId = id;
  head.hiId = 0;
  head.datLen = uint32_t(data.size());
  uint8_t bytes[sizeof head];
  platform::RecordToBytes(head, bytes);
  out.insert(out.end(), bytes, bytes + sizeof bytes);
  out.insert(out.end(), data.begin(), data.end());
}

// The serial of the MSGID of the base's last message when it has the given address; 0 otherwise.
uint32_t LastSerial(platform::File& jhr, platform::File& jdx, int64_t jdxSize, const std::string& address) {
  uint8_t index[sizeof(jam::IndexRecord)], head[sizeof(jam::MessageHeader)];
  if (jdxSize < 8 || !jdx.Seek(jdxSize - 8) || !jdx.ReadExact(index, sizeof index)) return 0;
  const uint32_t offset = platform::GetU32(index + 4);
  if (offset == jam::kRemoved || !jhr.Seek(offset) || !jhr.ReadExact(head, sizeof head)) return 0;
  std::vector<uint8_t> fields(std::min<uint32_t>(platform::GetU32(head + 8), 4096));
  fields.resize(jhr.Read(fields.data(), fields.size()));
  for (size_t at = 0; at + 8 <= fields.size();) {
    const uint16_t id = platform::GetU16(fields.data() + at);
    const size_t length = std::min<size_t>(platform::GetU32(fields.data() + at + 4), fields.size() - at - 8);
    if (id == jam::kMsgId) {
      const std::string msgId(reinterpret_cast<const char*>(fields.data() + at + 8), length);
      if (msgId.size() != address.size() + 9 || msgId.compare(0, address.size() + 1, address + " ") != 0) return 0;
      return uint32_t(std::strtoul(msgId.c_str() + address.size() + 1, nullptr, 16));
    }
    at += 8 + length;
  }
  return 0;
}

bool WriteAt(platform::File& file, int64_t at, const void* data, size_t size) {
  return file.Seek(at) && file.Write(data, size) && file.Flush();
}

}  // namespace

std::string JamBase::MessageText(const std::string& textPath, const Area& area, bool echo) const {
  platform::File file;
  std::string text;
  if (!file.Open(textPath, "rb")) return text;
  char block[4096];
  size_t got;
  while ((got = file.Read(block, sizeof block)) > 0) text.append(block, got);
  // The reply text has CR LF line ends; a JAM text ends its lines with CR alone.
  std::string out;
  out.reserve(text.size() + 160);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      if (i == 0 || text[i - 1] != '\r') out += '\r';
      continue;
    }
    out += text[i];
  }
  if (echo) {
    if (!out.empty() && out.back() != '\r') out += '\r';
    out += std::string(kTearLine) + "\r * Origin: " + config_.origin + " (" + OriginAddress(area.address) + ")\r";
  }
  return out;
}

uint32_t JamBase::NextSerial(uint32_t lastInBase) {
  // Two messages written in the same second must not share a MSGID: tossers drop the second as a dupe.
  // A serial just ahead of the clock in the base (from an earlier run) counts as used too.
  const uint32_t now = uint32_t(platform::Now());
  lastSerial_ = std::max<uint32_t>(now, lastSerial_ + 1);
  if (lastInBase >= lastSerial_ && lastInBase - now < 3600) lastSerial_ = lastInBase + 1;
  return lastSerial_;
}

void JamBase::AddReply() {
  const model::ReplyHeader& h = model::CurrentReplyHeader();
  const uint32_t a = FindAreaByTag(h.areaTag.c_str());
  if (a == 0 || a > areas_.size() || !model::IsPlainReplyFileName(h.fileName)) return;
  const std::string textPath = model::ReplyTextPath(h.fileName);
  if (platform::FileSize(textPath) < 0) return;
  const uint16_t attributes = GetAreaAttributes(a);
  const bool echo = (attributes & model::kAttrNetworked) && !(attributes & model::kAttrNetmail);
  if (!WriteMessage(areas_[a - 1], MessageText(textPath, areas_[a - 1], echo))) return;
  ++replies.count;
  // The base grew: its files are read afresh, and its counts follow.
  if (a == current_) {
    CloseAreaFiles();
    EnsureAreaFiles();
  } else {
    Area& area = areas_[a - 1];
    platform::File jdx(area.path + ".jdx", "rb"), jhr(area.path + ".jhr", "rb"), jlr(area.path + ".jlr", "rb");
    CountArea(area, ScanIndex(jdx, jhr.Size()), ReadBaseHeader(jhr), ReadLastRead(jlr, userCrc_).value);
  }
}

bool JamBase::WriteMessage(const Area& area, const std::string& text) {
  const model::ReplyHeader& h = model::CurrentReplyHeader();
  platform::File jhr, jdx, jdt;
  if (!jhr.Open(area.path + ".jhr", "r+b") || !jdx.Open(area.path + ".jdx", "r+b") ||
      !jdt.Open(area.path + ".jdt", "r+b")) {
    ui::ErrorBox("The message base " + area.path + " cannot be written to");
    return false;
  }
  platform::FirstByteLock lock;
  if (!lock.Take(jhr, kLockTries, kLockWaitMs)) {
    ui::ErrorBox("The message base is locked by another program: " + area.path);
    return false;
  }
  jam::BaseHeader base{};
  uint8_t baseBytes[sizeof base];
  if (!jhr.Seek(0) || !jhr.ReadExact(baseBytes, sizeof baseBytes)) return false;
  platform::RecordFromBytes(base, baseBytes);
  uint8_t oldBaseBytes[sizeof base];
  std::memcpy(oldBaseBytes, baseBytes, sizeof baseBytes);
  if (std::memcmp(base.signature, jam::kSignature, 4) != 0) {
    ui::ErrorBox("The message base " + area.path + " is damaged");
    return false;
  }
  const int64_t jhrSize = jhr.Size(), jdtSize = jdt.Size();
  const int64_t jdxSize = jdx.Size() / 8 * 8;
  if (jhrSize < 0 || jdtSize < 0 || jdxSize < 0 || jhrSize > 0xFFFFFFFFll ||
      jdtSize + int64_t(text.size()) > 0xFFFFFFFFll)
    return false;
  const uint32_t now = uint32_t(platform::Now());

  std::string msgAddress, origin, destination;
  if (h.replyStatus & model::kReplyNetmail) {
    const FidoAddress to{h.destZone, h.destNet, h.destNode, h.destPoint};
    origin = msgAddress = FourPart(NetmailOrigin(config_.addresses, to));
    destination = FourPart(to);
  } else {
    msgAddress = FourPart(area.address);
  }
  const std::string msgId = WithSerial(msgAddress, NextSerial(LastSerial(jhr, jdx, jdxSize, msgAddress)));
  // The REPLY belongs only to an answer, and is the MSGID of the message answered.
  const std::string reply = h.replyTo != 0 ? platform::FieldText(message.replyId) : std::string();

  std::vector<uint8_t> subfields;
  AddSubfield(subfields, jam::kSenderName, h.from);
  AddSubfield(subfields, jam::kOriginAddress, origin);
  AddSubfield(subfields, jam::kReceiverName, h.to);
  AddSubfield(subfields, jam::kDestAddress, destination);
  AddSubfield(subfields, jam::kSubject, h.subject);
  AddSubfield(subfields, jam::kMsgId, msgId);
  AddSubfield(subfields, jam::kReplyId, reply);

  jam::MessageHeader header{};
  std::memcpy(header.signature, jam::kSignature, 4);
  header.revision = 1;
  header.subfieldLen = uint32_t(subfields.size());
  header.msgIdCrc = jam::JamCrc(msgId);
  header.replyCrc = reply.empty() ? jam::kNoCrc : jam::JamCrc(reply);
  header.replyTo = h.replyTo;
  header.dateWritten = now;
  header.messageNumber = base.baseMsgNum + uint32_t(jdxSize / 8);
  header.attribute = jam::kAttrLocal | ((h.replyStatus & model::kReplyPrivate) ? jam::kAttrPrivate : 0);
  header.offset = uint32_t(jdtSize);
  header.txtLen = uint32_t(text.size());
  header.passwordCrc = jam::kNoCrc;
  std::vector<uint8_t> record(sizeof header);
  platform::RecordToBytes(header, record.data());
  record.insert(record.end(), subfields.begin(), subfields.end());

  jam::IndexRecord index{};
  index.userCrc = jam::JamCrc(h.to);
  index.hdrOffset = uint32_t(jhrSize);
  uint8_t indexBytes[sizeof index];
  platform::RecordToBytes(index, indexBytes);

  base.modCounter = base.modCounter + 1;
  base.activeMsgs = base.activeMsgs + 1;
  platform::RecordToBytes(base, baseBytes);

  const bool written = WriteAt(jdt, jdtSize, text.data(), text.size()) &&
                       WriteAt(jhr, jhrSize, record.data(), record.size()) &&
                       WriteAt(jdx, jdxSize, indexBytes, sizeof indexBytes) &&
                       WriteAt(jhr, 0, baseBytes, sizeof baseBytes);
  if (!written) {
    // No header without its index record, no index record without its header: all go back.
    WriteAt(jhr, 0, oldBaseBytes, sizeof oldBaseBytes);
    jdx.Truncate(jdxSize);
    jhr.Truncate(jhrSize);
    jdt.Truncate(jdtSize);
    ui::ErrorBox("The message could not be written into the message base " + area.path);
    return false;
  }
  return true;
}

}  // namespace formats
