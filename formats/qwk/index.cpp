// The index files of a QWK packet: an .NDX per conference, built from MESSAGES.DAT where the board sent
// none, and the area index made from them. Only header blocks are read here, never a message text.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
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
#include "ui/screen.h"

namespace formats {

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

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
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

void QwkPacket::PrepareIndexFiles() {
  ConferenceSet indexed;
  if (config::Cfg().packetFlags & config::kAlwaysCreateQwkIndexes) {
    for (const platform::DirEntry& entry : platform::FindFiles(dir_, "*.NDX"))
      if (platform::IsPlainFileName(entry.name)) platform::RemoveFile(dir_ + entry.name);
  } else {
    indexed = qwk::IndexedConferences(dir_);
    // The board's index files cover the conferences it sent; without any, every header is walked.
    if (!indexed.Empty() && listed_.Within(indexed)) return;
  }
  if (!MessageFile()) return;

  // Every header is visited: its block count leads to the next one. A conference that has an index file
  // of the board's keeps it; the others get theirs here, in the order their messages come.
  BuildProgress progress;
  platform::File out;
  uint32_t openConference = 0x10000;
  MessageBlock header;
  const uint64_t blocks = uint64_t(messagesSize_) / kBlockSize;
  for (uint64_t block = 2; block <= blocks;) {
    if (!ReadBlock(uint32_t(block), header)) break;
    const std::optional<uint32_t> count = qwk::BlockCount(header);
    if (!count) {
      ++block;  // not a header: a text block after a header whose count was wrong
      continue;
    }
    const uint32_t conference = header.conference;
    if (!indexed.Has(conference)) {
      progress.Conference(conference);
      if (conference != openConference) {
        out.Close();
        openConference = conference;
        out.Open(dir_ + qwk::NdxFileName(conference), "ab");
      }
      const NdxEntry entry = qwk::MakeNdxEntry(uint32_t(block), uint16_t(conference));
      if (out) out.Write(&entry, sizeof entry);
    }
    block += std::max<uint32_t>(*count, 1);
  }
}

int QwkPacket::WriteAreaIndex(const std::string& pathPrefix) {
  if (!IndexFile().Open(pathPrefix + "mix", "w+b")) return model::kOpenCannotCreate;
  const ConferenceSet indexed = qwk::IndexedConferences(dir_);
  // The personal count knows the alias the preferences give this board.
  config::ApplyPreferences(model::PacketState().packetBaseName, nullptr);
  const std::string user = platform::FieldText(facts.userName);
  const std::string alias = platform::FieldText(config::Preferences().aliasName);

  uint32_t before = 0;
  std::vector<uint8_t> entries(size_t(kEntryWindowSize) * kNdxEntrySize);
  MessageBlock header;
  for (uint32_t conference = 0; conference <= 65535; ++conference) {
    if (!indexed.Has(conference)) continue;
    platform::File ndx;
    if (!ndx.Open(dir_ + qwk::NdxFileName(conference), "rb")) continue;
    const uint32_t count = uint32_t(std::min<int64_t>(ndx.Size() / kNdxEntrySize, 65535));
    if (count == 0) continue;
    uint32_t personal = 0;
    for (uint32_t done = 0; done < count;) {
      const size_t want = std::min<uint32_t>(count - done, kEntryWindowSize);
      const size_t got = ndx.Read(entries.data(), want * kNdxEntrySize) / kNdxEntrySize;
      if (got == 0) break;
      for (size_t i = 0; i < got; ++i) {
        NdxEntry entry;
        platform::RecordFromBytes(entry, entries.data() + i * kNdxEntrySize);
        if (!ReadBlock(qwk::NdxBlockNumber(entry.block), header)) continue;
        const std::string to = qwk::TrimField(header.to);
        // An empty name on either side is nobody, not everybody.
        if (!to.empty() && ((!user.empty() && SameNameIgnoringCase(to, user)) ||
                            (!alias.empty() && SameNameIgnoringCase(to, alias))))
          ++personal;
      }
      done += uint32_t(got);
    }
    model::AreaIndexRecord record{};
    platform::SetFieldText(record.areaNumber, std::to_string(conference));
    record.messageCount = uint16_t(count);
    record.personalCount = uint16_t(std::min<uint32_t>(personal, 65535));
    record.firstMessageRef = before;
    if (!IndexFile().Write(&record, sizeof record)) return model::kOpenWriteFailed;
    before += count;
  }
  if (!IndexFile().Flush()) return model::kOpenWriteFailed;
  return model::kOpenOk;
}

}  // namespace formats
