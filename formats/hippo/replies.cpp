// The Hippo reply side: replies wait in the ordinary reply store; saving them writes the board's reply
// file (base + ".hr": "Post" commands with their texts, then "Join" and "Resign" commands), and loading
// takes such a file from an earlier opening back into a new store. The area changes wait in AREAS.DAT in
// the work directory, one byte per area.
#include <cstdio>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "formats/hippo/hippo.h"
#include "formats/hippo/hippopacket.h"
#include "formats/hippo/lines.h"
#include "formats/hippo/replyfile.h"
#include "formats/qwk/replyfile.h"
#include "model/areachanges.h"
#include "model/openpacket.h"
#include "model/replies.h"
#include "platform/clock.h"
#include "platform/fileutil.h"
#include "platform/textutil.h"
#include "ui/dialogs.h"

namespace formats {

using platform::FieldText;
using platform::SetFieldText;

namespace hippo {

std::string ReplyFilePath() {
  return FieldText(config::Cfg().replyWorkDir) + model::PacketState().packetBaseName + ".hr";
}

std::string AreaChangesPath() { return FieldText(config::Cfg().workDir) + kAreaChangesName; }

std::vector<uint8_t> ReadAreaChanges(uint32_t areaCount) {
  std::vector<uint8_t> changes(areaCount, model::kAreaUnchanged);
  platform::File file;
  if (file.Open(AreaChangesPath(), "rb")) changes.resize(file.Read(changes.data(), changes.size()));
  changes.resize(areaCount, model::kAreaUnchanged);
  return changes;
}

bool WriteAreaChanges(const std::vector<uint8_t>& changes) {
  bool any = false;
  for (uint8_t change : changes) any = any || change != model::kAreaUnchanged;
  if (!any) {
    platform::RemoveFile(AreaChangesPath());
    return true;
  }
  platform::File file;
  return file.Open(AreaChangesPath(), "wb") && file.Write(changes.data(), changes.size()) && file.Flush();
}

std::string PostCommand(const PostFields& post, uint32_t lines) {
  char text[64];
  std::string out = "Command: Post\r\nArea: " + post.area + "\r\n";
  if (post.destination) {
    std::snprintf(text, sizeof text, "Destination: %u:%u/%u.%u\r\n", post.zone, post.net, post.node, post.point);
    out += text;
  }
  if (post.isPrivate) out += "Status: Private\r\n";
  if (post.replyTo != 0) {
    std::snprintf(text, sizeof text, "Reply: %lu\r\n", static_cast<unsigned long>(post.replyTo));
    out += text;
  }
  out += "Subject: " + post.subject + "\r\n";
  out += "To: " + post.to + "\r\n";
  std::snprintf(text, sizeof text, "Lines: %lu\r\n", static_cast<unsigned long>(lines));
  return out + text;
}

std::string AreaCommand(uint8_t change, const std::string& title) {
  return std::string("Command: ") + (change == model::kAreaAdd ? "Join" : "Resign") + "\r\nArea: " + title +
         "\r\nLines: 0\r\n";
}

}  // namespace hippo

namespace {

// The lines of a reply text, each ended CR LF; false when it cannot be read.
bool ReadTextLines(const std::string& path, std::string& lines, uint32_t& count) {
  platform::File file;
  if (!file.Open(path, "rb")) return false;
  hippo::LineReader reader(file);
  std::string line;
  count = 0;
  while (reader.Next(line, std::string::npos)) {
    lines += line;
    lines += "\r\n";
    ++count;
  }
  return true;
}

}  // namespace

std::string HippoPacket::AreaChangeCommands(bool& any) {
  std::string out;
  any = false;
  const std::vector<uint8_t> changes = hippo::ReadAreaChanges(facts.areaCount);
  for (uint32_t area = 1; area <= changes.size(); ++area) {
    const uint8_t change = changes[area - 1];
    if (change != model::kAreaAdd && change != model::kAreaDrop) continue;
    out += hippo::AreaCommand(change, GetAreaTitle(area));
    any = true;
  }
  return out;
}

void HippoPacket::SaveReplies() {
  if (!replies.fileOpen) return;
  replies.configChanged = 0;
  replies.writeFailed = 0;
  const std::string path = hippo::ReplyFilePath();
  const std::string workPath = replies.filePath;
  bool anyChange = false;
  const std::string changes = AreaChangeCommands(anyChange);
  if (replies.count == 0 && !anyChange) {
    CloseReplyStore();
    platform::RemoveFile(workPath);
    return;
  }

  // The store, its texts and the area changes stay until the reply file is whole: a failure loses nothing.
  std::vector<std::string> texts;
  bool ok = false;
  {
    platform::File out;
    ok = out.Open(path, "wb");
    for (uint32_t r = 1; ok && r <= replies.count; ++r) {
      model::StoredReply reply;
      if (!ReadStoredReply(r, reply)) {
        ok = false;
        break;
      }
      const std::string name = FieldText(reply.fileName).substr(0, sizeof reply.fileName - 1);
      if (!model::IsPlainReplyFileName(name)) continue;
      texts.push_back(name);
      std::string lines;
      uint32_t count = 0;
      if (!ReadTextLines(platform::ResolvePath(model::ReplyTextPath(name)), lines, count)) continue;
      hippo::PostFields post;
      const uint32_t area = FindAreaByTag(FieldText(reply.areaTag).c_str());
      post.area = area != 0 ? GetAreaTitle(area) : FieldText(reply.netAddress);
      const uint16_t attributes = reply.messageAttributes;
      post.destination = (attributes & model::kStoredNetmail) != 0;
      post.zone = reply.destZone, post.net = reply.destNet, post.node = reply.destNode, post.point = reply.destPoint;
      post.isPrivate = (attributes & model::kStoredPrivate) != 0;
      post.replyTo = reply.replyTo;
      post.subject = FieldText(reply.subject);
      post.to = FieldText(reply.to);
      ok = out.Write(hippo::PostCommand(post, count)) && out.Write(lines);
    }
    ok = ok && out.Write(changes) && out.Flush();
  }
  if (!ok) {
    platform::RemoveFile(path);
    replies.writeFailed = 1;
    ui::ErrorBox("Could not write the reply file " + path);
    return;  // the store stays open, so that closing keeps it
  }
  replies.configChanged = anyChange ? 1 : 0;
  CloseReplyStore();
  for (const std::string& name : texts) platform::RemoveFile(platform::ResolvePath(model::ReplyTextPath(name)));
  platform::RemoveFile(workPath);
  platform::RemoveFile(hippo::AreaChangesPath());
}

void HippoPacket::LoadReplies() {
  if (replies.fileOpen) return;
  replies.count = 0;
  replies.writeFailed = 0;
  TextWindow().textFromFile = false;
  // A store that is there (a crash, or a reply packet that could not be packed) is the user's: it is
  // kept whatever else lies about.
  if (OpenReplyStore(model::ReplyWorkFilePath(), model::ReplyFileHeader{}) != model::ReplyStoreOpen::kCreated) return;
  const std::string earlier = platform::ResolvePath(hippo::ReplyFilePath());
  if (platform::FileSize(earlier) < 0) return;
  if (ImportReplyFile(earlier))
    platform::RemoveFile(earlier);
  else
    qwk::KeepReplyFileAside(earlier);
}

bool HippoPacket::ImportReplyFile(const std::string& path) {
  platform::File file;
  if (!file.Open(path, "rb")) return false;
  hippo::LineReader reader(file);
  std::vector<uint8_t> changes = hippo::ReadAreaChanges(facts.areaCount);
  bool changed = false, ok = true;
  std::string line, word;
  bool pending = false;
  auto next = [&] {
    if (pending) {
      pending = false;
      return true;
    }
    return reader.Next(line);
  };
  while (ok && next()) {
    std::string_view key, value;
    if (!hippo::SplitLine(line, key, value) || !platform::SameIgnoringAsciiCase(key, "Command")) continue;
    word = std::string(platform::Trimmed(value));
    const bool post = platform::SameIgnoringAsciiCase(word, "Post");
    const bool join = platform::SameIgnoringAsciiCase(word, "Join");
    const bool resign = platform::SameIgnoringAsciiCase(word, "Resign");

    model::StoredReply r{};
    SetFieldText(r.from, FieldText(config::Cfg().userName));
    SetFieldText(r.to, "All");
    r.dateWritten = uint32_t(platform::Now());
    uint16_t attributes = 0;
    std::optional<uint32_t> count;
    while (next()) {
      if (!hippo::SplitLine(line, key, value)) continue;
      if (platform::SameIgnoringAsciiCase(key, "Command")) {
        pending = true;  // the command ended without its "Lines:"
        break;
      }
      if (platform::SameIgnoringAsciiCase(key, "Lines")) {
        count = hippo::Number(value).value_or(0);
        break;
      }
      if (platform::SameIgnoringAsciiCase(key, "Area")) {
        const std::string title(value.substr(0, sizeof(model::AreaRecord::areaTitle) - 1));
        const uint32_t area = FindAreaByTitle(title.c_str());
        if ((join || resign) && area >= 1 && area <= changes.size()) {
          changes[area - 1] = join ? model::kAreaAdd : model::kAreaDrop;
          changed = true;
        }
        if (area != 0) {
          const model::AreaRecord* record = GetArea(area);
          SetFieldText(r.areaTag, FieldText(record->areaTag));
          r.areaFlags = uint16_t(record->areaFlags);
          r.networkType = record->networkType;
        } else if (post) {
          // An area the table lacks keeps its name where a Hippo reply has nothing else.
          SetFieldText(r.netAddress, title);
        }
      } else if (platform::SameIgnoringAsciiCase(key, "To")) {
        SetFieldText(r.to, value);
      } else if (platform::SameIgnoringAsciiCase(key, "Subject")) {
        SetFieldText(r.subject, value);
      } else if (platform::SameIgnoringAsciiCase(key, "Reply")) {
        r.replyTo = hippo::Number(value).value_or(0);
        if (r.replyTo != 0) attributes |= model::kStoredIsReply;
      } else if (platform::SameIgnoringAsciiCase(key, "Destination")) {
        uint16_t zone = 0, net = 0, node = 0, point = 0;
        platform::ParseAddress(std::string(platform::Trimmed(value)), zone, net, node, point);
        r.destZone = zone, r.destNet = net, r.destNode = node, r.destPoint = point;
        attributes |= model::kStoredNetmail;
      } else if (platform::SameIgnoringAsciiCase(key, "Status")) {
        if (hippo::HasWord(value, "PRIVATE")) attributes |= model::kStoredPrivate;
      }
    }
    if (!count) continue;
    if (!post) {
      for (uint32_t i = 0; i < *count && reader.Skip(); ++i) {
      }
      continue;
    }
    r.messageAttributes = attributes;
    const uint32_t number = model::FirstFreeReplyNumber();
    const std::string name = number ? model::ReplyTextFileName(number) : std::string();
    platform::File text;
    if (name.empty() || !text.Open(model::ReplyTextPath(name), "wb")) {
      ok = false;
      break;
    }
    std::string lines;
    uint64_t bytes = 0;
    bool written = true;
    for (uint32_t i = 0; i < *count && reader.CopyLine(lines, text, bytes, written, "\r\n"); ++i) {
    }
    written = written && text.Write(lines) && text.Flush();
    text.Close();
    SetFieldText(r.fileName, name);
    if (!written || !AppendStoredReply(r)) {
      platform::RemoveFile(model::ReplyTextPath(name));
      ok = false;
    }
  }
  if (changed) {
    if (hippo::WriteAreaChanges(changes))
      replies.configChanged = 1;
    else
      ok = false;
  }
  return ok;
}

void HippoPacket::LoadOfflineConfig() {
  model::AreaChangeFile& file = model::AreaChanges();
  const std::vector<uint8_t> changes = hippo::ReadAreaChanges(file.Count());
  for (uint32_t area = 1; area <= changes.size(); ++area)
    if (changes[area - 1] != model::kAreaUnchanged) file.Set(area, changes[area - 1]);
}

void HippoPacket::SaveOfflineConfig() {
  model::AreaChangeFile& file = model::AreaChanges();
  std::vector<uint8_t> changes(file.Count());
  for (uint32_t area = 1; area <= changes.size(); ++area) changes[area - 1] = file.Get(area);
  if (!hippo::WriteAreaChanges(changes)) ui::ErrorBox("Could not write " + hippo::AreaChangesPath());
}

}  // namespace formats
