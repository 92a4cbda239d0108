// The keyword search: the dialog of five strings with their options, and the search inside a view
// (non-matching messages get the filtered bit) or over the whole packet (the hits go to cor_find.idx).
#include "reader/search.h"

#include <algorithm>
#include <string>
#include <vector>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "model/textoptions.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "platform/textutil.h"
#include "reader/handover.h"
#include "reader/messagereader.h"
#include "reader/readerstate.h"
#include "reader/searchtext.h"
#include "ui/dialogs.h"
#include "ui/editline.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace reader {

using config::ColourEntry;
using config::GetColour;
using config::GetLanguageText;

namespace {

constexpr uint8_t kCheckMark = 251;

model::MailPacket* Packet() { return model::CurrentPacket().get(); }

// The selected message's text through the packet, loaded when the search first needs it.
class PacketText : public SearchText {
 public:
  explicit PacketText(model::MailPacket& packet) : packet_(packet) {}
  bool Load() override { return packet_.LoadText(); }
  uint32_t LineCount() override { return packet_.message.lineCount; }
  std::string_view Line(uint32_t n) override {
    const char* line = packet_.GetTextLine(buffer_, n);
    return line ? std::string_view(line) : std::string_view();
  }

 private:
  model::MailPacket& packet_;
  char buffer_[256] = {};
};

// The letter after "~" in a label, upper case; 0 when it has none.
char HotLetter(const std::string& label) {
  const size_t tilde = label.find('~');
  return tilde != std::string::npos && tilde + 1 < label.size() ? platform::UpperAscii(label[tilde + 1]) : char(0);
}

// The selected message's stored text split at its line ends, without display lines: control and SEEN-BY
// lines are left out as the reader leaves them out. When the text cannot be read that way, the packet's
// display lines are searched instead.
class StoredText : public SearchText {
 public:
  explicit StoredText(model::MailPacket& packet) : packet_(packet), lines_(packet) {}
  bool Load() override {
    viaLines_ = false;
    split_.clear();
    splitDone_ = false;
    if (!packet_.ReadStoredText(bytes_, window_)) {
      viaLines_ = true;
      return lines_.Load();
    }
    return true;
  }
  uint32_t LineCount() override {
    if (viaLines_) return lines_.LineCount();
    Split();
    return uint32_t(split_.size());
  }
  std::string_view Line(uint32_t n) override {
    if (viaLines_) return lines_.Line(n);
    Split();
    return n >= 1 && n <= split_.size() ? split_[n - 1] : std::string_view();
  }
  bool Whole(std::string_view& text) override {
    if (viaLines_) return false;
    text = bytes_;
    return true;
  }

 private:
  // The lines, made when a pattern is tried on them.
  void Split() {
    if (splitDone_) return;
    splitDone_ = true;
    split_.clear();
    const bool qwk = model::CurrentFormat().text.qwkBody;
    const bool hidden = model::TextOptions().showHiddenLines;
    const std::string_view text = bytes_;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
      const bool end = i == text.size() || text[i] == '\r' || text[i] == '\n' || (qwk && uint8_t(text[i]) == 0xE3);
      if (!end) continue;
      const std::string_view line = text.substr(start, i - start);
      start = i + 1;
      if (line.empty()) continue;
      if (!hidden && (line[0] == '\x01' || line.starts_with("SEEN-BY:"))) continue;
      split_.push_back(line);
    }
  }
  model::MailPacket& packet_;
  PacketText lines_;
  bool viaLines_ = false, splitDone_ = false;
  std::string bytes_;
  std::vector<std::string_view> split_;
  model::MailPacket::StoredTextWindow window_;  // lives as long as the one search
};

// The dialog; true when F10 started the search.
bool RunSearchDialog() {
  SearchState& s = Search();
  const int c = ui::Screen().columns / 2;
  auto draw = [c] {
    ui::OpenWindow(c - 30, 3, c + 30, 21, GetColour(ColourEntry::WindowFrame), GetColour(ColourEntry::WindowTitle),
                   GetLanguageText(263));
    const uint8_t label = GetColour(ColourEntry::WindowValue);
    ui::PutText(c - 18, 5, GetLanguageText(264), label);
    for (int r = 0; r < kSearchStrings; ++r) ui::PutText(c - 22, 6 + r, "#" + std::to_string(r + 1) + ":", label);
    ui::Screen().labelAttr = label;
    ui::Screen().hotAttr = GetColour(ColourEntry::WindowTitle);
    ui::PutHotText(c - 22, 12, GetLanguageText(265));
    ui::PutChar(c - 21, 12, Search().fromCurrent ? kCheckMark : ' ', label);
    ui::DrawSeparator(c - 30, c + 30, 14, GetColour(ColourEntry::WindowFrame));
    const uint8_t text = GetColour(ColourEntry::WindowText);
    for (int t = 266; t <= 269; ++t) ui::PutText(c - 28, 16 + t - 266, GetLanguageText(t), text);
    const int longer =
        int(std::max(std::string(GetLanguageText(270)).size(), std::string(GetLanguageText(271)).size()));
    ui::PutText(c + 29 - longer, 16, GetLanguageText(270), text);
    ui::PutText(c + 29 - longer, 17, GetLanguageText(271), text);
    const std::string bottom = std::string(" ") + GetLanguageText(272) + " ";
    ui::PutText(ui::CentredColumn(bottom.size()), 21, bottom, GetColour(ColourEntry::WindowTitle));
    for (int r = 0; r < kSearchStrings; ++r) {
      ui::ClearBox(c - 18, 6 + r, c + 11, 6 + r, GetColour(ColourEntry::WindowValue));
      ui::PutText(c - 18, 6 + r, Search().strings[size_t(r)], GetColour(ColourEntry::WindowText));
      ui::ClearBox(c + 15, 6 + r, c + 20, 6 + r, GetColour(ColourEntry::WindowValue));
      ui::PutText(c + 15, 6 + r, Search().options[size_t(r)], GetColour(ColourEntry::WindowText));
    }
  };
  ui::ScreenGuard guard;
  guard.Draw(draw);

  ui::FormHotkeysState saved = ui::FormHotkeys();
  ui::FormHotkeys() = ui::FormHotkeysState{};
  const char hot = HotLetter(GetLanguageText(265));
  if (hot) ui::FormHotkeys().letters.push_back(uint32_t(uint8_t(hot)));

  const uint16_t flags = ui::kEditFormMode | ui::kEditNavigation | ui::kEditNoMarkers;
  int field = 0;  // 2r: string r, 2r + 1: option r
  bool start = false;
  for (;;) {
    const int r = field / 2;
    const bool option = field % 2 == 1;
    std::string& text = option ? s.options[size_t(r)] : s.strings[size_t(r)];
    const ui::EditLineResult result =
        option ? ui::EditLine(c + 15, 6 + r, int(kSearchOptionLength), int(kSearchOptionLength), text,
                              uint16_t(flags | ui::kEditUpperCase), GetColour(ColourEntry::WindowText),
                              GetColour(ColourEntry::WindowValue), GetColour(ColourEntry::WindowValue))
               : ui::EditLine(c - 18, 6 + r, int(kSearchStringLength), int(kSearchStringLength), text, flags,
                              GetColour(ColourEntry::WindowText), GetColour(ColourEntry::WindowValue),
                              GetColour(ColourEntry::WindowValue));
    if (ui::FormHotkeys().pendingLetter != 0) {
      s.fromCurrent = !s.fromCurrent;
      ui::PutChar(c - 21, 12, s.fromCurrent ? kCheckMark : ' ', GetColour(ColourEntry::WindowValue));
      continue;
    }
    ui::FormHotkeys().fieldCursor = 0;
    if (result == ui::kEditEsc) break;
    if (result == ui::kEditF10) {
      start = true;
      break;
    }
    if (result == ui::kEditF5) {
      s.Clear();
      ui::ClearBox(c - 18, 6, c + 21, 10, GetColour(ColourEntry::WindowText));
      draw();
      field = 0;
      continue;
    }
    field = result == ui::kEditUp ? (field + 2 * kSearchStrings - 1) % (2 * kSearchStrings)
                                  : (field + 1) % (2 * kSearchStrings);
  }
  ui::FormHotkeys() = saved;
  return start;
}

void SetFiltered(model::MailPacket& packet, uint32_t message, bool on) {
  const uint16_t flags = packet.GetMessageFlags(message);
  const uint16_t wanted = on ? uint16_t(flags | model::kMsgFiltered) : uint16_t(flags & ~model::kMsgFiltered);
  if (wanted != flags) packet.SetMessageFlags(message, wanted);
}

// Tries the selected message (number in the current area); false when it does not match.
bool TryMessage(model::MailPacket& packet, const std::vector<SearchPattern>& patterns, StoredText& text) {
  const model::MessageHeader& h = model::CurrentHeader();
  const std::string from = platform::FieldText(h.from), to = platform::FieldText(h.to),
                    subject = platform::FieldText(h.subject);
  const MessageFields fields{from, to, subject};
  bool loadFailed = false;
  const bool hit = MessageMatches(patterns, fields, text, loadFailed);
  if (loadFailed) ui::ErrorBox("The text of message " + std::to_string(h.number) + " could not be read");
  packet.FreeText();
  return hit;
}

struct SearchRun {
  uint32_t hits = 0;
  bool failed = false;  // the index file could not be made
};

SearchRun SearchPacket(model::MailPacket& packet, uint32_t start, const std::vector<SearchPattern>& patterns) {
  SearchRun run;
  SearchAllAreas(packet, start, patterns, [&run](uint32_t area, uint32_t message) {
    if (run.hits == 0 && !CreateIndexFile(kFindIndexName)) {
      run.failed = true;
      return false;
    }
    IndexRecord record{};
    record.area = area;
    record.message = message;
    record.unread = 0;
    record.header = model::CurrentHeader();
    AppendIndexRecord(record);
    ++run.hits;
    return true;
  });
  return run;
}

uint32_t SearchView(model::MailPacket& packet, uint32_t start, uint32_t count,
                    const std::vector<SearchPattern>& patterns) {
  const ReaderState& r = Reader();
  uint32_t hits = 0;
  StoredText text(packet);
  if (!r.IsIndexView())
    for (uint32_t p = 1; p < start; ++p)
      if (const uint32_t m = SelectPosition(p)) SetFiltered(packet, m, true);
  for (uint32_t p = start; p <= count; ++p) {
    const uint32_t m = SelectPosition(p);
    if (m == 0) continue;
    packet.SelectMessage(m);
    const bool hit = TryMessage(packet, patterns, text);
    if (hit)
      ++hits;
    else
      SetFiltered(packet, m, true);
  }
  return hits;
}

void ShowSearchNotice(int text) {
  ui::NoticeBox(GetLanguageText(text), 2, GetColour(ColourEntry::ErrorFrame), GetColour(ColourEntry::ErrorTitle),
                GetColour(ColourEntry::ErrorHotText));
}

}  // namespace

void SearchAllAreas(model::MailPacket& packet, uint32_t start, const std::vector<SearchPattern>& patterns,
                    const std::function<bool(uint32_t area, uint32_t message)>& onHit) {
  StoredText text(packet);  // its buffers serve every message
  for (uint32_t area = 1; area <= packet.facts.areaCount; ++area) {
    const std::string number = AreaNumberOf(area);
    if (number.empty() || !packet.SelectArea(number.c_str())) continue;
    const uint32_t count = packet.GetMessageCount(number.c_str());
    for (uint32_t m = start; m <= count; ++m)
      if (packet.SelectMessage(m) && TryMessage(packet, patterns, text) && !onHit(area, m)) return;
  }
}

bool KeywordSearch(uint32_t start, ReaderView view, uint32_t count) {
  model::MailPacket* packet = Packet();
  if (!packet) return false;
  ReaderState& r = Reader();
  // Search mode lasts while the reader shows the hits; a reader that has ended leaves none behind.
  if (r.running && (r.searchMode || r.view == kSearchView)) {
    ShowSearchNotice(262);
    return false;
  }
  ui::ScreenGuard guard;
  Search().Clear();
  if (!RunSearchDialog()) return false;
  const std::vector<SearchPattern> patterns = ActivePatterns();
  if (!Search().fromCurrent) start = 1;
  uint32_t hits = 0;
  if (view == kSearchView) {
    const SearchRun run = SearchPacket(*packet, start, patterns);
    if (run.failed) return false;
    hits = run.hits;
  } else if (!patterns.empty()) {
    hits = SearchView(*packet, start, count, patterns);
  }
  if (hits == 0) {
    ShowSearchNotice(273);
    if (view != kSearchView)
      for (uint32_t p = 1; p <= count; ++p)
        if (const uint32_t m = SelectPosition(p)) SetFiltered(*packet, m, false);
    return false;
  }
  return true;
}

void SearchWholePacket() {
  if (!KeywordSearch(1, kSearchView, 0)) return;
  ReadMessages(kSearchView);
  DropIndexFile();
}

bool CreateIndexFile(const char* name) {
  IndexFileState& index = IndexFile();
  index.file.Close();
  index.path = platform::FieldText(config::Cfg().workDir) + name;
  if (!index.file.Open(index.path, "w+b")) {
    index.path.clear();
    return false;
  }
  return true;
}

bool AppendIndexRecord(const IndexRecord& record) {
  IndexFileState& index = IndexFile();
  uint8_t bytes[sizeof(IndexRecord)];
  platform::RecordToBytes(record, bytes);
  return index.file && index.file.Seek(index.file.Size()) && index.file.Write(bytes, sizeof bytes);
}

void DropIndexFile() {
  IndexFileState& index = IndexFile();
  index.file.Close();
  if (!index.path.empty()) platform::RemoveFile(index.path);
  index.path.clear();
}

}  // namespace reader
