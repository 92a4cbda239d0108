// The index files of a QWK packet: an .NDX per conference, built from MESSAGES.DAT where the board sent
// none, and the area index made from them, both from one pass over MESSAGES.DAT.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "config/languageformats.h"
#include "config/preferences.h"
#include "formats/qwk/conferenceset.h"
#include "formats/qwk/control.h"
#include "formats/qwk/qwkpacket.h"
#include "model/openpacket.h"
#include "platform/filewindow.h"
#include "ui/screen.h"

namespace formats {

using qwk::AddressedBlocks;
using qwk::ConferenceSet;
using qwk::kBlockSize;
using qwk::kNdxEntrySize;
using qwk::MessageBlock;
using qwk::NdxEntry;

namespace {

// The conference an index file's name gives: "000.ndx", "1000.NDX"; nothing for any other name (such as
// PERSONAL.NDX, or "0001.ndx", which is not the name the conference's index is looked up by).
std::optional<uint32_t> IndexConference(const std::string& name) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos || dot == 0 || dot > 5) return std::nullopt;
  const std::optional<uint32_t> number = qwk::FieldNumber(std::string_view(name).substr(0, dot));
  if (!number || *number > 65535) return std::nullopt;
  const std::string expected = qwk::NdxFileName(*number);
  if (expected.size() != name.size()) return std::nullopt;
  for (size_t i = 0; i < name.size(); ++i)
    if (std::tolower(uint8_t(name[i])) != uint8_t(expected[i])) return std::nullopt;
  return number;
}

uint8_t AsciiLower(uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c; }

// Tells whether a block's addressee field, as TrimField reads it, is the user's or the alias's name
// (ASCII letter case ignored; an empty name is nobody). Most blocks fail at their first byte.
class AddresseeMatcher {
 public:
  AddresseeMatcher(std::string_view user, std::string_view alias) {
    for (std::string_view name : {user, alias}) {
      // A name the field's trimming could never give matches nothing.
      if (name.empty() || name.size() > kWidth || name.back() == ' ') continue;
      std::string lower(name);
      for (char& c : lower) c = char(AsciiLower(uint8_t(c)));
      names_[count_++] = lower;
    }
  }
  bool Matches(const uint8_t* block) const {
    const uint8_t* to = block + offsetof(MessageBlock, to);
    const char first = char(AsciiLower(to[0]));
    for (int k = 0; k < count_; ++k)
      if (names_[k][0] == first && Same(to, names_[k])) return true;
    return false;
  }

 private:
  static constexpr size_t kWidth = sizeof MessageBlock::to;
  static bool Same(const uint8_t* to, const std::string& name) {
    for (size_t i = 0; i < name.size(); ++i)
      if (AsciiLower(to[i]) != uint8_t(name[i])) return false;
    // Only blanks may follow, up to a NUL or the end of the field.
    for (size_t i = name.size(); i < kWidth && to[i] != 0; ++i)
      if (to[i] != ' ') return false;
    return true;
  }
  std::string names_[2];
  int count_ = 0;
};

// Whether the block's block count field holds a number, which tells a header from a text block.
bool HasBlockCount(const uint8_t* block) {
  return qwk::FieldNumber(std::string_view(reinterpret_cast<const char*>(block) + offsetof(MessageBlock, blockCount),
                                           sizeof MessageBlock::blockCount))
      .has_value();
}

// The window shown while index files are built; opened with the first entry written.
class BuildProgress {
 public:
  void Conference(uint32_t number) {
    if (!shown_) Show();
    if (number == last_) return;
    last_ = number;
    const std::string line = config::FormatLanguageText(28, number);
    ui::ClearBox(left_ + 1, 12, right_ - 1, 12, config::GetColour(config::ColourEntry::DialogText));
    ui::PutCentred(12, line, config::GetColour(config::ColourEntry::DialogText));
    // The terminal is brought up to date now and then, not for every conference change.
    if (++changes_ % 16 == 1) ui::PresentScreen();
  }

 private:
  void Show() {
    shown_ = true;
    guard_ = std::make_unique<ui::ScreenGuard>();
    const int half = 20;
    left_ = ui::Screen().columns / 2 - half;
    right_ = ui::Screen().columns / 2 + half;
    ui::OpenWindow(left_, 10, right_, 14, config::GetColour(config::ColourEntry::DialogFrame),
                   config::GetColour(config::ColourEntry::DialogTitle), config::GetLanguageText(27));
  }

  bool shown_ = false;
  std::unique_ptr<ui::ScreenGuard> guard_;
  int left_ = 0, right_ = 0;
  uint32_t last_ = 0x10000;
  uint32_t changes_ = 0;
};

}  // namespace

namespace qwk {

ConferenceSet IndexedConferences(const std::string& dir) {
  ConferenceSet set;
  for (const platform::DirEntry& entry : platform::FindFiles(dir, "*.NDX"))
    if (std::optional<uint32_t> conference = IndexConference(entry.name)) set.Add(*conference);
  return set;
}

}  // namespace qwk

void QwkPacket::PrepareIndexFiles(const std::string& user, const std::string& alias) {
  ConferenceSet indexed;
  bool build = true;
  if (config::Cfg().packetFlags & config::kAlwaysCreateQwkIndexes) {
    for (const platform::DirEntry& entry : platform::FindFiles(dir_, "*.NDX"))
      if (platform::IsPlainFileName(entry.name)) platform::RemoveFile(dir_ + entry.name);
  } else {
    indexed = qwk::IndexedConferences(dir_);
    // Only a conference of the list can be read, so when each has its index there is nothing to build;
    // without any index from the board, every header is walked.
    build = indexed.Empty() || !listed_.Within(indexed);
  }
  if (!MessageFile()) return;

  // One pass from the start to the end of the file, window by window. It looks at the blocks the board's
  // index entries point at, and, when index files are to be built, at the headers as their block counts
  // lead from one to the next; each of these has its addressee compared in place. A conference with an
  // index file of the board's keeps it; the others get theirs, in the order their messages come.
  const uint64_t blocks = uint64_t(messagesSize_) / kBlockSize;
  addressed_.Reset(blocks);
  indexed.ForEach([&](uint32_t conference) { WantIndexEntries(conference); });
  const AddresseeMatcher matcher(user, alias);
  auto look = [&](uint64_t block, const uint8_t* bytes) {
    if (matcher.Matches(bytes)) addressed_.Mark(block, HasBlockCount(bytes));
  };
  BuildProgress progress;
  std::map<uint32_t, std::vector<uint32_t>> built;
  platform::FileWindow window;
  const size_t windowBlocks = platform::FileWindow::kGranule / kBlockSize;
  uint64_t next = 2;  // the next header of the walk
  for (uint64_t first = 1; first <= blocks; first += windowBlocks) {
    size_t got = 0;
    const uint8_t* bytes = window.View(MessageFile(), int64_t(first - 1) * kBlockSize, windowBlocks * kBlockSize, got);
    if (!bytes || got < kBlockSize) break;
    const uint64_t last = std::min<uint64_t>(first + got / kBlockSize - 1, blocks);
    auto at = [&](uint64_t block) { return bytes + (block - first) * kBlockSize; };
    addressed_.ForEachWanted(first, last, [&](uint64_t block) { look(block, at(block)); });
    while (build && next <= last) {
      MessageBlock header;
      platform::RecordFromBytes(header, at(next));
      const std::optional<uint32_t> count = qwk::BlockCount(header);
      if (!count) {
        ++next;  // not a header: a text block after a header whose count was wrong
        continue;
      }
      const uint32_t conference = header.conference;
      if (!indexed.Has(conference)) {
        progress.Conference(conference);
        built[conference].push_back(uint32_t(next));
        look(next, at(next));
      }
      next += std::max<uint32_t>(*count, 1);
    }
  }
  window.Release();

  std::vector<uint8_t> bytes;
  for (const auto& [conference, list] : built) {
    bytes.resize(list.size() * kNdxEntrySize);
    for (size_t i = 0; i < list.size(); ++i) {
      const NdxEntry entry = qwk::MakeNdxEntry(list[i], uint16_t(conference));
      platform::RecordToBytes(entry, bytes.data() + i * kNdxEntrySize);
    }
    platform::File out;
    if (out.Open(dir_ + qwk::NdxFileName(conference), "ab")) out.Write(bytes.data(), bytes.size());
  }
}

void QwkPacket::WantIndexEntries(uint32_t conference) {
  platform::File ndx;
  if (!ndx.Open(dir_ + qwk::NdxFileName(conference), "rb")) return;
  const uint32_t count = uint32_t(std::min<int64_t>(ndx.Size() / kNdxEntrySize, 65535));
  std::vector<uint8_t> entries(size_t(count) * kNdxEntrySize);
  const uint32_t got = uint32_t(ndx.Read(entries.data(), entries.size()) / kNdxEntrySize);
  for (uint32_t i = 0; i < got; ++i) {
    NdxEntry entry;
    platform::RecordFromBytes(entry, entries.data() + size_t(i) * kNdxEntrySize);
    addressed_.Want(qwk::NdxBlockNumber(entry.block));
  }
}

int QwkPacket::WriteAreaIndex(const std::string& pathPrefix) {
  if (!IndexFile().Open(pathPrefix + "mix", "w+b")) return model::kOpenCannotCreate;
  const ConferenceSet indexed = qwk::IndexedConferences(dir_);

  // The flags file made by the base part of Open takes each message's personal flag from here.
  uint32_t before = 0;
  personal_.clear();
  std::vector<uint8_t> entries;
  bool written = true;
  indexed.ForEach([&](uint32_t conference) {
    platform::File ndx;
    if (!written || !ndx.Open(dir_ + qwk::NdxFileName(conference), "rb")) return;
    const uint32_t count = uint32_t(std::min<int64_t>(ndx.Size() / kNdxEntrySize, 65535));
    if (count == 0) return;
    entries.resize(size_t(count) * kNdxEntrySize);
    const uint32_t got = uint32_t(ndx.Read(entries.data(), entries.size()) / kNdxEntrySize);
    uint32_t personal = 0;
    personal_.resize(before + count, 0);
    for (uint32_t i = 0; i < got; ++i) {
      NdxEntry entry;
      platform::RecordFromBytes(entry, entries.data() + size_t(i) * kNdxEntrySize);
      // The count takes any block addressed to the user; the flag only a header.
      const uint8_t marks = addressed_.At(qwk::NdxBlockNumber(entry.block));
      if (marks & AddressedBlocks::kAddressed) ++personal;
      personal_[before + i] = (marks & AddressedBlocks::kHeader) ? 1 : 0;
    }
    model::AreaIndexRecord record{};
    platform::SetFieldText(record.areaNumber, std::to_string(conference));
    record.messageCount = uint16_t(count);
    record.personalCount = uint16_t(std::min<uint32_t>(personal, 65535));
    record.firstMessageRef = before;
    written = IndexFile().Write(&record, sizeof record);
    before += count;
  });
  if (!written) return model::kOpenWriteFailed;
  addressed_.Reset(0);
  if (!IndexFile().Flush()) return model::kOpenWriteFailed;
  return model::kOpenOk;
}

bool QwkPacket::AddressedToUser(uint32_t n, std::string_view user, std::string_view alias) {
  // The opening compared every addressee with these names already.
  if (user != passUser_ || alias != passAlias_) return MailPacket::AddressedToUser(n, user, alias);
  const uint64_t g = uint64_t(selection.firstMessage) + n;
  return g >= 1 && g <= personal_.size() && personal_[g - 1] != 0;
}

}  // namespace formats
