// The QWK reply side: the reply store is an ordinary reply work file while the packet is open; saving
// the replies turns it into the board's reply file, and loading them takes a reply file left from an
// earlier opening back into a new store.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "formats/qwk/qwkpacket.h"
#include "formats/qwk/records.h"
#include "formats/qwk/replyfile.h"
#include "model/openpacket.h"
#include "model/replies.h"
#include "platform/clock.h"
#include "platform/endian.h"
#include "platform/files.h"

namespace formats {

using platform::FieldText;
using qwk::kBlockSize;
using qwk::MessageBlock;

namespace qwk {

std::string ReplyFilePath() {
  return FieldText(config::Cfg().replyWorkDir) + model::PacketState().packetBaseName + ".MSG";
}

std::string QwkUpperCase(std::string_view text) {
  // Code page 437 small letters beside ASCII, and their capitals.
  static constexpr uint8_t kSmall[] = {129, 130, 132, 134, 135, 145, 148, 164};
  static constexpr uint8_t kCapital[] = {154, 144, 142, 143, 128, 146, 153, 165};
  std::string upper(text);
  for (char& ch : upper) {
    const uint8_t c = uint8_t(ch);
    if (c >= 'a' && c <= 'z') {
      ch = char(c - 32);
      continue;
    }
    for (size_t i = 0; i < sizeof kSmall; ++i)
      if (c == kSmall[i]) ch = char(kCapital[i]);
  }
  return upper;
}

}  // namespace qwk

namespace {

// Copies text into a blank-padded field, without a terminator, cut at the field's width.
template <size_t N>
void PutField(char (&field)[N], std::string_view text) {
  std::memcpy(field, text.data(), std::min(text.size(), N));
}

std::string IdBlock() {
  std::string block(kBlockSize, ' ');
  const std::string& id = model::PacketState().packetBaseName;
  block.replace(0, std::min(id.size(), block.size()), id.substr(0, block.size()));
  return block;
}

// The header block of a stored reply, its block count still blank.
MessageBlock HeaderBlock(const model::StoredReply& reply, bool mixedCase) {
  MessageBlock h;
  std::memset(static_cast<void*>(&h), ' ', sizeof h);
  std::string to = FieldText(reply.to);
  // The store keeps an Internet addressee apart; a QWK header has only the one field for it.
  const std::string address = FieldText(reply.netAddress);
  if (to.empty() && address.rfind("REPLY: ", 0) != 0) to = address;
  std::string from = FieldText(reply.from);
  if (!mixedCase) {
    to = qwk::QwkUpperCase(to);
    from = qwk::QwkUpperCase(from);
  }
  PutField(h.to, to);
  PutField(h.from, from);
  PutField(h.subject, FieldText(reply.subject));

  const std::tm tm = platform::BreakDown(uint32_t(reply.dateWritten));
  char text[16];
  std::snprintf(text, sizeof text, "%02i-%02i-%02i", (tm.tm_mon + 1) % 100, tm.tm_mday % 100, tm.tm_year % 100);
  PutField(h.date, text);
  std::snprintf(text, sizeof text, "%02i:%02i", tm.tm_hour % 100, tm.tm_min % 100);
  PutField(h.time, text);
  // A number too long for the field would run into the block count: such a reply goes without it.
  std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(uint32_t(reply.replyTo)));
  if (std::strlen(text) <= sizeof h.reference) PutField(h.reference, text);

  // The conference travels twice: as text in the message-number field and as a number at the end.
  const std::string tag = FieldText(reply.areaTag);
  PutField(h.number, tag);
  const std::optional<uint32_t> conference = qwk::FieldNumber(tag);
  h.conference = uint16_t(conference && *conference <= 0xFFFF ? *conference : 0);
  // A reply the user set aside goes with the mark that doors do not post; it comes back set aside.
  h.active = (reply.messageAttributes & model::kStoredInactive) ? qwk::kInactive : qwk::kActive;
  if (reply.messageAttributes & model::kStoredPrivate) h.status = '*';
  return h;
}

// The reply text with 0xE3 for every line end, in whole blocks padded with blanks; how many blocks.
// Line ends are CR LF; a CR or an LF alone also ends a line, so no two lines run together.
bool WriteTextBlocks(platform::File& in, platform::File& out, uint64_t& blocks) {
  std::vector<uint8_t> input(4096);
  std::string converted;
  uint64_t written = 0;
  bool afterCr = false;
  for (size_t got; (got = in.Read(input.data(), input.size())) > 0;) {
    converted.clear();
    for (size_t i = 0; i < got; ++i) {
      const uint8_t c = input[i];
      if (c == '\n' && afterCr) {
        afterCr = false;
        continue;
      }
      afterCr = c == '\r';
      converted += (c == '\r' || c == '\n') ? char(qwk::kLineEnd) : char(c);
    }
    if (!out.Write(converted)) return false;
    written += converted.size();
  }
  const uint64_t rest = written % kBlockSize;
  if (rest != 0 && !out.Write(std::string(kBlockSize - rest, ' '))) return false;
  blocks = (written + kBlockSize - 1) / kBlockSize;
  return true;
}

// One reply: its header block, written first as a place holder and again once the count is known.
bool WriteReply(platform::File& out, const model::StoredReply& reply, platform::File& text, bool mixedCase) {
  MessageBlock header = HeaderBlock(reply, mixedCase);
  const int64_t at = out.Tell();
  uint64_t textBlocks = 0;
  if (at < 0 || !out.Write(&header, sizeof header) || !WriteTextBlocks(text, out, textBlocks)) return false;
  char count[24];
  std::snprintf(count, sizeof count, "%lu", static_cast<unsigned long>(textBlocks + 1));
  if (std::strlen(count) > sizeof header.blockCount) return false;
  PutField(header.blockCount, count);
  const int64_t end = out.Tell();
  return end >= 0 && out.Seek(at) && out.Write(&header, sizeof header) && out.Seek(end);
}

}  // namespace

void QwkPacket::LoadReplies() {
  if (replies.fileOpen) return;
  replies.count = 0;
  TextWindow().textFromFile = false;
  // Every format but Blue Wave leaves the work file's header zero.
  if (OpenReplyStore(model::ReplyWorkFilePath(), model::ReplyFileHeader{}) != model::ReplyStoreOpen::kCreated) return;
  // A reply packet taken in at opening has just been unpacked into the reply work directory.
  const std::string earlier = platform::ResolvePath(qwk::ReplyFilePath());
  if (platform::FileSize(earlier) < 0) return;
  if (qwk::ImportReplyFile(*this, earlier))
    platform::RemoveFile(earlier);
  else
    qwk::KeepReplyFileAside(earlier);
}

void QwkPacket::SaveReplies() {
  if (!replies.fileOpen) return;
  const std::string workPath = replies.filePath;
  if (replies.count == 0) {
    CloseReplyStore();
    platform::RemoveFile(workPath);
    return;
  }

  const std::string path = qwk::ReplyFilePath();
  const std::string older = platform::ResolvePath(path);

  // The store and the reply texts stay until the reply file is complete: a failure loses nothing.
  std::vector<std::string> texts;
  bool ok = false;
  {
    platform::File out;
    if (out.Open(path, "wb")) {
      ok = out.Write(IdBlock());
      for (uint32_t r = 1; ok && r <= replies.count; ++r) {
        model::StoredReply reply;
        if (!ReadStoredReply(r, reply)) {
          ok = false;
          break;
        }
        const std::string name = FieldText(reply.fileName).substr(0, sizeof reply.fileName - 1);
        platform::File text;
        if (!model::IsPlainReplyFileName(name) || !text.Open(model::ReplyTextPath(name), "rb")) continue;
        ok = WriteReply(out, reply, text, facts.mixedCase != 0);
        texts.push_back(name);
      }
      ok = ok && out.Flush();
    }
  }
  CloseReplyStore();
  if (!ok) {
    platform::RemoveFile(path);
    return;
  }
  // One reply file only: an older one in another letter case would travel beside it.
  if (older != path) platform::RemoveFile(older);
  // Area changes share their texts, so those go only now, with all the others.
  for (const std::string& name : texts) platform::RemoveFile(platform::ResolvePath(model::ReplyTextPath(name)));
  platform::RemoveFile(workPath);
}

}  // namespace formats
