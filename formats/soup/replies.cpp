// The SOUP reply side: each stored reply keeps its Internet header lines in a ".fld" file beside its text;
// SaveReplies turns every pair into one binary message file and lists them in REPLIES, and LoadReplies takes
// such a reply set, left from an earlier opening, back into a new store.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "formats/soup/indexbuild.h"
#include "formats/soup/replyheaders.h"
#include "formats/soup/souppacket.h"
#include "model/openpacket.h"
#include "model/replies.h"
#include "platform/clock.h"
#include "platform/textutil.h"

namespace formats {

using platform::FieldText;
using platform::SetFieldText;

namespace {

constexpr const char* kRepliesName = "REPLIES";
constexpr uint16_t kImportedMailFlags = model::kAreaNetmail | model::kAreaNoPublic;
constexpr uint16_t kImportedNewsFlags = model::kAreaNetworked | model::kAreaNoPrivate;

std::string ReplyWorkDir() { return FieldText(config::Cfg().replyWorkDir); }

// "00001.MSG" gives "00001"; empty for a name that is not a plain reply file name.
std::string PrefixOf(const std::string& fileName) {
  if (!model::IsPlainReplyFileName(fileName)) return "";
  return fileName.substr(0, fileName.find('.'));
}

bool ReadWhole(const std::string& path, std::string& bytes) {
  platform::File file;
  if (!file.Open(path, "rb")) return false;
  const int64_t size = file.Size();
  if (size < 0) return false;
  bytes.resize(size_t(size));
  return file.ReadExact(bytes.data(), bytes.size());
}

bool WriteWhole(const std::string& path, std::string_view bytes) {
  platform::File file;
  return file.Open(path, "wb") && file.Write(bytes) && file.Flush();
}

std::string BigEndian32(uint32_t n) {
  return {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && platform::SameIgnoringAsciiCase(text.substr(0, start.size()), start);
}

// Header values never carry a line end of their own into the header file.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

std::string AddresseeLine(const model::ReplyHeader& h) {
  const bool email = h.replyStatus & model::kReplyInternet;
  return std::string(email ? "To: " : "Newsgroups: ") + OneLine(h.to) + "\n";
}

}  // namespace

void SoupPacket::LoadReplies() {
  if (replies.fileOpen) return;
  replies.count = 0;
  TextWindow().textFromFile = false;
  if (OpenReplyStore(model::ReplyWorkFilePath(), model::ReplyFileHeader{}) != model::ReplyStoreOpen::kCreated) return;
  const std::string repliesPath = platform::ResolvePath(ReplyWorkDir() + kRepliesName);
  if (platform::FileSize(repliesPath) < 0) return;
  if (ImportReplySet(repliesPath)) platform::RemoveFile(repliesPath);
}

bool SoupPacket::ImportReplySet(const std::string& repliesPath) {
  platform::File list;
  if (!list.Open(repliesPath, "rb")) return false;
  soup::SequentialReader in(list);
  std::string line;
  while (in.ReadLine(line)) {
    // "prefix<TAB>kind<TAB>encoding"; some programs separate the fields by blanks.
    const size_t end = line.find_first_of(" \t");
    if (end == std::string::npos) continue;
    const std::string prefix = line.substr(0, end);
    const size_t kind = line.find_first_not_of(" \t", end);
    if (kind == std::string::npos || !model::IsPlainReplyFileName(prefix + ".MSG")) continue;
    const size_t encoding = line.find_first_not_of(" \t", line.find_first_of(" \t", kind));
    ImportReply(prefix, line[kind] == 'm', encoding != std::string::npos && line[encoding] == 'u');
  }
  return true;
}

bool SoupPacket::ImportReply(const std::string& prefix, bool mail, bool batch) {
  const std::string msgPath = platform::ResolvePath(ReplyWorkDir() + prefix + ".MSG");
  std::string bytes;
  if (!ReadWhole(msgPath, bytes)) return false;
  // A binary message: its length, then exactly that many bytes (what is there, when it claims more); a
  // news batch gives the length on its first line.
  size_t at = std::min<size_t>(4, bytes.size());
  if (batch) {
    const size_t lf = bytes.find('\n');
    at = lf == std::string::npos ? bytes.size() : lf + 1;
    const uint64_t length = std::strtoull(bytes.c_str() + std::min<size_t>(9, at), nullptr, 10);
    bytes.resize(at + size_t(std::min<uint64_t>(length, bytes.size() - at)));
  } else if (bytes.size() >= 4) {
    const uint32_t length = uint32_t(uint8_t(bytes[0])) << 24 | uint32_t(uint8_t(bytes[1])) << 16 |
                            uint32_t(uint8_t(bytes[2])) << 8 | uint8_t(bytes[3]);
    bytes.resize(4 + std::min<size_t>(length, bytes.size() - 4));
  }

  model::StoredReply r{};
  SetFieldText(r.from, FieldText(config::Cfg().userName));
  r.messageAttributes = mail ? uint16_t(model::kStoredPrivate | model::kStoredNetmail) : uint16_t(0);
  r.areaFlags = mail ? kImportedMailFlags : kImportedNewsFlags;
  r.networkType = 1;
  SetFieldText(r.fileName, prefix + ".MSG");
  std::string header, addressee, subject, *continued = nullptr;
  while (at < bytes.size()) {
    const size_t lf = bytes.find('\n', at);
    const size_t next = lf == std::string::npos ? bytes.size() : lf + 1;
    std::string text = bytes.substr(at, next - at);
    at = next;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) break;
    header += text + "\n";
    if (platform::IsBlank(text[0])) {
      if (continued) *continued += " " + std::string(platform::Trimmed(text));
      continue;
    }
    continued = nullptr;
    if (StartsWithIgnoringCase(text, "To: ") || StartsWithIgnoringCase(text, "Newsgroups: ")) {
      addressee = std::string(platform::Trimmed(text.substr(text.find(':') + 1)));
      continued = &addressee;
    } else if (StartsWithIgnoringCase(text, "Subject: ")) {
      subject = text.substr(9);
      continued = &subject;
    }
  }
  SetFieldText(r.netAddress, addressee);
  SetFieldText(r.subject, subject);
  if (mail) {
    // New mail is written in the packet's mail area, or in the one made up for it.
    uint32_t area = FindAreaByTag("email");
    for (uint32_t a = 1; a <= facts.areaCount && !area; ++a)
      if (GetAreaAttributes(a) & model::kAttrNetmail) area = a;
    SetFieldText(r.areaTag, area ? FieldText(GetArea(area)->areaTag) : "email");
  } else {
    // A newsgroup the packet carries is its area; any other keeps its name.
    const std::string group = addressee.substr(0, addressee.find_first_of(", "));
    const uint32_t area = FindAreaByTitle(group.c_str());
    SetFieldText(r.areaTag, area ? FieldText(GetArea(area)->areaTag) : addressee.substr(0, 20));
  }
  // The header lines go back to their own file, and the message file keeps the body alone.
  const std::string fldPath = ReplyWorkDir() + prefix + ".fld";
  if (!WriteWhole(fldPath, header)) return false;
  if (!WriteWhole(msgPath, std::string_view(bytes).substr(std::min(at, bytes.size())))) return false;
  return AppendStoredReply(r);
}

void SoupPacket::AddReply() {
  const model::ReplyHeader& h = model::CurrentReplyHeader();
  const std::string prefix = PrefixOf(h.fileName);
  if (prefix.empty()) return;
  const config::ConfigRecord& cfg = config::Cfg();
  soup::ReplyHeaderFacts f;
  f.address = OneLine(FieldText(cfg.internetAddress));
  const std::string alias = FieldText(config::Preferences().aliasName);
  f.name = OneLine(!alias.empty() ? alias : FieldText(cfg.userName));
  f.email = h.replyStatus & model::kReplyInternet;
  f.to = OneLine(h.to);
  f.subject = OneLine(h.subject);
  f.written = platform::Now();
  f.utcOffset = soup::UtcOffsetAt(f.written);
  f.serial = ++idSerial_;
  f.isReply = h.replyTo != 0;
  f.references = OneLine(message.references);
  f.messageId = OneLine(message.messageId);
  if (!WriteWhole(ReplyWorkDir() + prefix + ".fld", soup::ReplyHeaderLines(f))) return;
  MailPacket::AddReply();
}

void SoupPacket::UpdateReply(uint32_t r) {
  model::StoredReply stored;
  std::string name = model::CurrentReplyHeader().fileName;
  if (ReadStoredReply(r, stored)) name = FieldText(stored.fileName).substr(0, sizeof stored.fileName - 1);
  const std::string prefix = PrefixOf(name);
  if (!prefix.empty()) {
    const std::string fldPath = platform::ResolvePath(ReplyWorkDir() + prefix + ".fld");
    std::string old;
    ReadWhole(fldPath, old);
    const model::ReplyHeader& h = model::CurrentReplyHeader();
    std::string lines = AddresseeLine(h) + "Subject: " + OneLine(h.subject) + "\n";
    for (size_t at = 0; at < old.size();) {
      const size_t lf = old.find('\n', at);
      const size_t next = lf == std::string::npos ? old.size() : lf + 1;
      const std::string_view line = std::string_view(old).substr(at, next - at);
      at = next;
      if (StartsWithIgnoringCase(line, "Newsgroups: ") || StartsWithIgnoringCase(line, "Subject: ") ||
          StartsWithIgnoringCase(line, "To: "))
        continue;
      lines += std::string(line.substr(0, std::min<size_t>(line.size(), 999)));
      if (lines.back() != '\n') lines += '\n';
    }
    const std::string newPath = ReplyWorkDir() + prefix + ".new";
    if (WriteWhole(newPath, lines)) {
      platform::RemoveFile(fldPath);
      platform::RenameFile(newPath, ReplyWorkDir() + prefix + ".fld");
    }
  }
  MailPacket::UpdateReply(r);
}

void SoupPacket::DeleteReply(uint32_t r) {
  model::StoredReply stored;
  const std::string prefix =
      ReadStoredReply(r, stored) ? PrefixOf(FieldText(stored.fileName).substr(0, sizeof stored.fileName - 1)) : "";
  MailPacket::DeleteReply(r);
  // The header file goes with its text, so that it never travels alone in the reply packet.
  if (!prefix.empty() && platform::FileSize(platform::ResolvePath(ReplyWorkDir() + prefix + ".MSG")) < 0)
    platform::RemoveFile(platform::ResolvePath(ReplyWorkDir() + prefix + ".fld"));
}

void SoupPacket::SaveReplies() {
  if (!replies.fileOpen) return;
  const std::string workPath = replies.filePath;
  const std::string dir = ReplyWorkDir();
  if (replies.count == 0) {
    CloseReplyStore();
    platform::RemoveFile(workPath);
    return;
  }
  // Every message file is written beside the reply's own files first; only when all are complete do they
  // take the replies' places, so a failure loses nothing.
  struct Made {
    std::string prefix, fld;
  };
  std::vector<Made> made;
  std::string list;
  bool ok = true;
  for (uint32_t r = 1; ok && r <= replies.count; ++r) {
    model::StoredReply reply;
    if (!ReadStoredReply(r, reply)) {
      ok = false;
      break;
    }
    const std::string prefix = PrefixOf(FieldText(reply.fileName).substr(0, sizeof reply.fileName - 1));
    std::string header, body;
    const std::string fld = platform::ResolvePath(dir + prefix + ".fld");
    if (prefix.empty() || !ReadWhole(fld, header)) continue;  // a reply without its header file is left out
    ReadWhole(platform::ResolvePath(dir + prefix + ".MSG"), body);
    const std::string message = header + "\n" + body;
    if (message.size() > UINT32_MAX) continue;
    ok = WriteWhole(dir + prefix + ".out", BigEndian32(uint32_t(message.size())) + message);
    made.push_back({prefix, fld});
    // Mail or news by the reply itself: the area's flags say little (the made-up e-mail area is networked).
    const bool mail = reply.messageAttributes & model::kStoredNetmail;
    list += prefix + (mail ? "\tmail\tbn\n" : "\tnews\tBn\n");
  }
  ok = ok && WriteWhole(dir + "REPLIES.out", list);
  CloseReplyStore();
  if (!ok) {
    for (const Made& m : made) platform::RemoveFile(dir + m.prefix + ".out");
    platform::RemoveFile(dir + "REPLIES.out");
    return;
  }
  for (const Made& m : made) {
    platform::RemoveFile(platform::ResolvePath(dir + m.prefix + ".MSG"));
    platform::RenameFile(dir + m.prefix + ".out", dir + m.prefix + ".MSG");
    platform::RemoveFile(m.fld);
  }
  platform::RemoveFile(platform::ResolvePath(dir + kRepliesName));
  platform::RenameFile(dir + "REPLIES.out", dir + kRepliesName);
  platform::RemoveFile(workPath);
}

}  // namespace formats
