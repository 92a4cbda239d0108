// Message flags of a JAM base: Read from the user's last-read position, Personal from the addressee,
// Saved from our own file beside the configuration (the header's attribute bits belong to the tossers:
// 00000010h there means "sent"). Nothing here writes a message header.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "formats/jam/jambase.h"
#include "platform/fileutil.h"

namespace formats {

uint16_t JamBase::GetMessageFlags(uint32_t n) {
  if (!EnsureAreaFiles()) return 0;
  const uint32_t position = IndexPosition(n);
  if (position == 0) return 0;
  uint16_t word = 0;
  if (position <= LastReadPosition() || int64_t(n) <= flagged_) word |= model::kMsgRead;
  if (ReadHeader(n) && AddressedToMe()) word |= model::kMsgPersonal;
  if (IsSaved(n)) word |= model::kMsgSaved;
  return word;
}

void JamBase::SetMessageFlags(uint32_t n, uint16_t flags) {
  if (!EnsureAreaFiles()) return;
  const uint32_t position = IndexPosition(n);
  if (position == 0) return;
  if (flags & model::kMsgRead) flagged_ = std::max<int64_t>(flagged_, n);
  const bool saved = (flags & model::kMsgSaved) != 0;
  if (saved == IsSaved(n)) return;
  const std::pair<std::string, uint32_t> key{areas_[current_ - 1].path, MessageNumberAt(position)};
  if (saved)
    saved_.insert(key);
  else
    saved_.erase(key);
  WriteSavedFlags();
}

void JamBase::FlushMessageFlags() {
  if (flagged_ < 1 || !EnsureAreaFiles()) return;
  const uint32_t position = IndexPosition(uint32_t(flagged_));
  if (position == 0) return;
  const uint32_t number = MessageNumberAt(position);
  Area& area = areas_[current_ - 1];

  // A user without a record gets one; a record's two numbers never go down.
  jlr_.Close();
  if (!jlr_.Open(area.path + ".jlr", "r+b") &&
      (platform::FileSize(area.path + ".jlr") >= 0 || !jlr_.Open(area.path + ".jlr", "w+b")))
    return;
  lastRead_ = ReadLastRead(jlr_, userCrc_);
  jam::LastRead& value = lastRead_.value;
  int64_t at = lastRead_.record;
  if (at < 0) {
    at = std::max<int64_t>(jlr_.Size(), 0) / int64_t(sizeof value);
    value = jam::LastRead{};
    value.userCrc = userCrc_;
    value.userId = userCrc_;
  }
  value.lastReadMsg = std::max<uint32_t>(value.lastReadMsg, number);
  value.highReadMsg = std::max<uint32_t>(value.highReadMsg, number);
  uint8_t bytes[sizeof value];
  platform::RecordToBytes(value, bytes);
  if (!jlr_.Seek(at * int64_t(sizeof value)) || !jlr_.Write(bytes, sizeof bytes) || !jlr_.Flush()) return;
  lastRead_.record = at;
  flagged_ = -1;
  CountArea(area, scan_, baseHeader_, value);
}

// --- The Saved flags: lines of "<message number> <base path>" ---

bool JamBase::IsSaved(uint32_t n) const {
  if (saved_.empty() || current_ == 0) return false;
  const uint32_t position = IndexPosition(n);
  return position != 0 && saved_.count({areas_[current_ - 1].path, MessageNumberAt(position)}) != 0;
}

void JamBase::LoadSavedFlags() {
  saved_.clear();
  platform::File file;
  if (!file.Open(jam::SavedFlagsPath(configPath_), "rb")) return;
  while (std::optional<std::string> line = platform::ReadLine(file, 1024)) {
    char* end = nullptr;
    const unsigned long number = std::strtoul(line->c_str(), &end, 10);
    if (end == line->c_str() || *end != ' ' || number > 0xFFFFFFFFul) continue;
    saved_.insert({std::string(end + 1), uint32_t(number)});
  }
}

bool JamBase::WriteSavedFlags() const {
  const std::string path = jam::SavedFlagsPath(configPath_);
  if (saved_.empty()) return platform::RemoveFile(path) || platform::FileSize(path) < 0;
  // Written whole beside the old file and put in its place, so a failed write keeps the old flags.
  const std::string fresh = path + ".new";
  {
    platform::File file;
    if (!file.Open(fresh, "wb")) return false;
    for (const auto& [base, number] : saved_)
      if (!file.Write(std::to_string(number) + " " + base + "\n")) return false;
    if (!file.Flush()) return false;
  }
  return platform::RenameFile(fresh, path);
}

}  // namespace formats
