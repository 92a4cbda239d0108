// The Blue Wave reply side. The reply store's work file has the shape of the host's upload file (.UPL),
// so loading replies only makes sure it exists with a proper header, and saving them only closes it,
// writing the old upload index (.UPI) first for hosts that still read that instead.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "formats/bluewave/bluewavepacket.h"
#include "formats/bluewave/replyfiles.h"
#include "formats/bluewave/replyrecords.h"
#include "model/replies.h"
#include "model/templatehook.h"
#include "platform/endian.h"
#include "platform/files.h"

namespace formats {

using namespace bluewave;
using platform::FieldText;
using platform::SetFieldText;

namespace {

constexpr const char* kReaderName = "Corvalind/386";
constexpr const char* kDefaultVersion = "1.00b";
constexpr uint16_t kLongestForeignRecord = 4096;

// A configured template, expanded and cut to length; the default when the setting is empty.
template <size_t N>
std::string TemplateSetting(const char (&field)[N], size_t length, const char* fallback) {
  const std::string setting = FieldText(field);
  if (setting.empty()) return fallback;
  return model::ExpandTemplateText(setting).substr(0, length);
}

model::ReplyFileHeader UploadHeader(const InfHeader& info) {
  const config::ConfigRecord& cfg = config::Cfg();
  model::ReplyFileHeader h{};
  SetFieldText(h.versionText, StoredForm(TemplateSetting(cfg.bwVersionNumber, 19, kDefaultVersion)));
  h.readerMajor = 1;
  h.readerMinor = 0;
  SetFieldText(h.readerName, kReaderName);
  h.headerLength = uint16_t(model::kReplyFileHeaderSize);
  h.recordLength = uint16_t(model::kStoredReplySize);
  SetFieldText(h.loginName, FieldText(info.loginName));
  SetFieldText(h.aliasName, FieldText(info.aliasName));
  SetFieldText(h.readerTear, TemplateSetting(cfg.bwTearLine, 15, kReaderName));
  return h;
}

// An upload file from another reader may say that its header or records are longer than ours (the
// extra bytes are for its own use). It is rewritten in our shape, each part keeping its first bytes,
// before the store opens it; the original stays beside it when that cannot be done.
void TakeForeignLayout(const std::string& path) {
  std::vector<uint8_t> bytes;
  {
    platform::File in;
    if (!in.Open(path, "rb")) return;
    const int64_t size = in.Size();
    uint8_t head[model::kReplyFileHeaderSize];
    if (size < int64_t(sizeof head) || !in.ReadExact(head, sizeof head)) return;
    model::ReplyFileHeader header;
    platform::RecordFromBytes(header, head);
    if (header.headerLength <= model::kReplyFileHeaderSize && header.recordLength <= model::kStoredReplySize) return;
    // Lengths no reader writes belong to a damaged header: the file is then read in our shape.
    if (header.headerLength > size || header.recordLength > kLongestForeignRecord) return;
    try {
      bytes.resize(size_t(size));
    } catch (const std::bad_alloc&) {
      return;
    }
    if (!in.Seek(0) || !in.ReadExact(bytes.data(), bytes.size())) return;
  }
  model::ReplyFileHeader header;
  platform::RecordFromBytes(header, bytes.data());
  const size_t headerLength = std::max<size_t>(header.headerLength, model::kReplyFileHeaderSize);
  const size_t recordLength = std::max<size_t>(header.recordLength, model::kStoredReplySize);
  header.headerLength = uint16_t(model::kReplyFileHeaderSize);
  header.recordLength = uint16_t(model::kStoredReplySize);

  const std::string temporary = path + ".NEW";
  {
    platform::File out;
    if (!out.Open(temporary, "wb")) return;
    bool ok = out.Write(&header, sizeof header);
    for (size_t at = headerLength; ok && at + recordLength <= bytes.size(); at += recordLength)
      ok = out.Write(bytes.data() + at, model::kStoredReplySize);
    // A last record cut short keeps what there is of it; the store puts such bytes aside.
    const size_t whole = bytes.size() < headerLength ? 0 : (bytes.size() - headerLength) / recordLength;
    const size_t rest = bytes.size() < headerLength ? 0 : bytes.size() - headerLength - whole * recordLength;
    if (ok && rest) ok = out.Write(bytes.data() + bytes.size() - rest, std::min(rest, model::kStoredReplySize));
    if (!(ok && out.Flush())) {
      out.Close();
      platform::RemoveFile(temporary);
      return;
    }
  }
  if (!platform::RenameFile(temporary, path)) platform::RemoveFile(temporary);
}

}  // namespace

InfHeader BlueWavePacket::Info() const {
  InfHeader info;
  platform::RecordFromBytes(info, facts.packetInfo);
  return info;
}

void BlueWavePacket::LoadReplies() {
  if (replies.fileOpen) return;
  TextWindow().textFromFile = false;
  // The upload file of a reply packet taken in at opening is this very file: it is simply opened.
  const std::string path = ReplyWorkPath(kUploadExtension);
  TakeForeignLayout(path);
  OpenReplyStore(path, UploadHeader(Info()));
}

void BlueWavePacket::SaveReplies() {
  if (!replies.fileOpen) return;
  const InfHeader info = Info();
  if (info.usesUploadFile == 0 && info.version < 3) WriteUploadIndex();
  CloseReplyStore();
}

void BlueWavePacket::WriteUploadIndex() {
  platform::File out;
  if (!out.Open(ReplyWorkPath(kUploadIndexExtension), "wb")) return;
  UpiHeader header{};
  SetFieldText(header.versionText, StoredForm(kDefaultVersion));
  if (!out.Write(&header, sizeof header)) return;
  for (uint32_t r = 1; r <= replies.count; ++r) {
    model::StoredReply stored;
    if (!ReadStoredReply(r, stored)) break;
    // The index has no mark for a reply the user set aside, so such a reply is left out of it.
    if (stored.messageAttributes & model::kStoredInactive) continue;
    UpiRecord record{};
    SetFieldText(record.from, FieldText(stored.from));
    SetFieldText(record.to, FieldText(stored.to));
    SetFieldText(record.subject, FieldText(stored.subject));
    record.dateWritten = uint32_t(stored.dateWritten);
    SetFieldText(record.fileName, FieldText(stored.fileName));
    SetFieldText(record.areaTag, FieldText(stored.areaTag));
    record.flags = (stored.messageAttributes & model::kStoredPrivate) ? kUpiPrivate : 0;
    if (!out.Write(&record, sizeof record)) return;
  }
  out.Flush();
}

}  // namespace formats
