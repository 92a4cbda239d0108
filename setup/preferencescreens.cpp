// The read mode, entry mode and file names screens over one preference record.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "config/colours.h"
#include "platform/endian.h"
#include "setup/preferencescreens.h"
#include "setup/setupui.h"
#include "setup/translationsetup.h"
#include "ui/screen.h"

namespace setup {

using config::ColourEntry;
using config::PreferenceRecord;
using enum PrefKind;

namespace {

#define AT(field) offsetof(PreferenceRecord, field)

const PrefScreen kScreens[] = {
    {"Read mode options", 12, 14, 66, 24, 15,
     {{"Automatically to title scan  :", Pair, AT(readFlags), config::kPrefAutoTitleScan},
      {"Personal mail scan           :", Pair, AT(readFlags), config::kPrefPersonalScan},
      {"Beep on personal messages    :", Pair, AT(readFlags), config::kPrefBeepPersonal},
      {"Read msgs sorted on          :", Choice, AT(readSort), 0, {"None", "Subject", "From", "To"}},
      {"Automatic area advantage     :", Pair, AT(readFlags), config::kPrefAutoAreaAdvance},
      {"Only display areas with msgs :", Pair, AT(readFlags), config::kPrefOnlyAreasWithMessages},
      {"Treat '\x8D' as normal char     :", Pair, AT(readFlags), config::kPrefChar141Normal},
      {"Strip RE: from subjects      :", Pair, AT(readFlags), config::kPrefStripRe},
      {"Inbound translation table    :", Text, AT(inboundTable), 0x002, {}, 20, 20, config::kTableInbound}}},
    {"Entry mode options", 12, 12, 66, 24, 13,
     {{"Insert quote header          :", Pair, AT(entryFlags), config::kPrefQuoteHeader},
      {" - Only when orig not to you :", Pair, AT(entryFlags), config::kPrefQuoteHeaderOnlyNotToYou},
      {"Insert \"subject changed\" hdr :", Pair, AT(entryFlags2), config::kPrefSubjectChangedHeader},
      {"Automatically save new msgs  :", Pair, AT(entryFlags), config::kPrefAutoSaveNew},
      {"Quote style                  :", Choice, AT(quoteStyle), 0, {"JS>TS>", ">>>>>>", "TS>>>>", " JS> TS>"}},
      {"Read replies sorted on       :", Choice, AT(replySort), 0, {"None", "To", "Area", "Subject"}},
      {"Tagline usage                :", Choice, AT(taglineUsage), 0,
       {"None", "Random", "Prompt", "Manual", "External"}},
      {"Quote header                 :", Text, AT(quoteHeader), 0x400, {}, 70, 20},
      {"Auto split msg to # lines    :", Number, AT(autoSplitLines), 0x001, {}, 5, 5},
      {"Quoting: Remove spaces       :", Pair, AT(entryFlags), config::kPrefQuoteRemoveSpaces},
      {"Outbound translation table   :", Text, AT(outboundTable), 0x004, {}, 20, 20, config::kTableOutbound}}},
    {"Read mode options", 12, 14, 70, 22, 15,
     {{"Signature file    :", Text, AT(signatureFile), 0x020, {}, 80, 35},
      {"Save msgs to file :", Text, AT(saveFile), 0x040, {}, 80, 35},
      {"Reply save file   :", Text, AT(replySaveFile), 0x080, {}, 80, 35},
      {"Tagline file      :", Text, AT(taglineFile), 0x008, {}, 80, 35},
      {"Tagl. adopt file  :", Text, AT(taglineAdoptFile), 0x010, {}, 80, 35},
      {"Your alias name   :", Text, AT(aliasName), 0x200, {}, 35, 35},
      {"Editor cmd line   :", Text, AT(editorCommand), 0x800, {}, 80, 35}}},
};

#undef AT

constexpr int kLabelColumn = 14, kValueColumn = 45, kBarLeft = 13, kBarRight = 41;
constexpr int kNamesValueColumn = 34;

uint8_t* Bytes(PreferenceRecord& r, const PrefRow& row) { return reinterpret_cast<uint8_t*>(&r) + row.offset; }
const uint8_t* Bytes(const PreferenceRecord& r, const PrefRow& row) {
  return reinterpret_cast<const uint8_t*>(&r) + row.offset;
}
bool OneByte(const PrefRow& row) { return row.offset == offsetof(PreferenceRecord, entryFlags); }

unsigned Flags(const PreferenceRecord& r, const PrefRow& row) {
  return OneByte(row) ? Bytes(r, row)[0] : platform::GetU16(Bytes(r, row));
}
void SetFlags(PreferenceRecord& r, const PrefRow& row, unsigned flags) {
  if (OneByte(row))
    Bytes(r, row)[0] = uint8_t(flags);
  else
    platform::PutU16(Bytes(r, row), uint16_t(flags));
}

std::string FieldValue(const PreferenceRecord& r, const PrefRow& row) {
  return platform::FieldText(reinterpret_cast<const char*>(Bytes(r, row)), size_t(row.maxLength + 1));
}
void SetText(PreferenceRecord& r, const PrefRow& row, const std::string& text) {
  platform::SetFieldText(reinterpret_cast<char*>(Bytes(r, row)), size_t(row.maxLength + 1), text);
}

// The row's own value as text (numbers in decimal).
std::string OwnValue(const PreferenceRecord& r, const PrefRow& row) {
  if (row.kind == Number) return std::to_string(platform::GetU16(Bytes(r, row)));
  return FieldValue(r, row);
}
void SetOwnValue(PreferenceRecord& r, const PrefRow& row, const std::string& text) {
  if (row.kind != Number) return SetText(r, row, text);
  // Five digits in a 16-bit field: more than it holds is its largest value.
  unsigned long value = 0;
  auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range || value > 0xFFFF) value = 0xFFFF;
  platform::PutU16(Bytes(r, row), uint16_t(value));
}

std::string ChoiceName(const PrefRow& row, unsigned value) {
  return value < row.names.size() ? row.names[value] : row.names[0];
}

// The bottom row while a field is edited.
class BottomHelp {
 public:
  explicit BottomHelp(const char* text) {
    ui::PutCentred(ui::Screen().rows, text, Colour(ColourEntry::TitleBar));
  }
  ~BottomHelp() { guard_.Restore(); }

 private:
  ui::ScreenGuard guard_;
};

}  // namespace

const PrefScreen& GetPrefScreen(PrefScreenId id) { return kScreens[int(id)]; }

bool PrefUsesDefault(const PrefRow& row, const PreferenceRecord& r) {
  switch (row.kind) {
    case Pair: return (Flags(r, row) & (unsigned(row.bit) << 1)) != 0;
    case Choice: return Bytes(r, row)[0] == row.names.size();
    case Text:
    case Number: return (uint32_t(r.defaultMask) & row.bit) != 0;
  }
  return false;
}

void SetPrefUsesDefault(const PrefRow& row, PreferenceRecord& r, bool useDefault) {
  if (row.kind != Text && row.kind != Number) return;
  const uint32_t mask = r.defaultMask;
  r.defaultMask = useDefault ? mask | row.bit : mask & ~uint32_t(row.bit);
}

std::string PrefValueText(const PrefRow& row, const PreferenceRecord& r, const PreferenceRecord& shown) {
  const bool useDefault = PrefUsesDefault(row, r);
  switch (row.kind) {
    case Pair: {
      const PreferenceRecord& from = useDefault ? shown : r;
      const bool yes = (Flags(from, row) & row.bit) != 0;
      if (useDefault) return yes ? "Default (Yes)" : "Default (No) ";
      return yes ? "Yes          " : "No           ";
    }
    case Choice:
      if (useDefault) return "Default (" + ChoiceName(row, Bytes(shown, row)[0]) + ")";
      return ChoiceName(row, Bytes(r, row)[0]);
    case Text:
    case Number:
      return OwnValue(useDefault ? shown : r, row);
  }
  return {};
}

void CyclePref(const PrefRow& row, PreferenceRecord& r) {
  if (row.kind == Pair) {
    // No -> Yes -> Default -> No.
    const unsigned value = row.bit, defaultBit = unsigned(row.bit) << 1, flags = Flags(r, row);
    unsigned next = flags & ~(value | defaultBit);
    if (!(flags & defaultBit)) next |= (flags & value) ? defaultBit : value;
    SetFlags(r, row, next);
  } else if (row.kind == Choice) {
    uint8_t& value = Bytes(r, row)[0];
    const size_t sentinel = row.names.size();
    // A value the screen does not know is taken as the second choice.
    if (value > sentinel) value = 1;
    value = uint8_t(value == sentinel ? 0 : value + 1);
  }
}

namespace {

struct PrefScreenRun {
  const PrefScreen& screen;
  PreferenceRecord& record;
  const PreferenceRecord& shown;
  int bar = 0;

  int Y(int i) const { return screen.firstRow + i; }
  void DrawRow(int i) {
    const PrefRow& row = screen.rows[size_t(i)];
    ui::ClearBox(kValueColumn - 1, Y(i), screen.x2 - 1, Y(i), Colour(ColourEntry::WindowFrame));
    ui::PutText(kLabelColumn, Y(i), row.label, Colour(ColourEntry::WindowText));
    std::string value = PrefValueText(row, record, shown);
    if ((row.kind == Text || row.kind == Number) && PrefUsesDefault(row, record))
      ui::PutChar(kValueColumn - 1, Y(i), '*', Colour(ColourEntry::WindowValue));
    ui::PutText(kValueColumn, Y(i), value.substr(0, size_t(screen.x2 - kValueColumn)),
                Colour(ColourEntry::WindowValue));
  }
  void Mark(bool on) {
    ui::SetBoxAttr(kBarLeft, Y(bar), kBarRight, Y(bar), Colour(on ? ColourEntry::MenuBar : ColourEntry::WindowText));
  }
  void Draw() {
    OpenSetupWindow(screen.x1, screen.y1, screen.x2, screen.y2, screen.title);
    for (size_t i = 0; i < screen.rows.size(); ++i) DrawRow(int(i));
    Mark(true);
  }
  void EditRow(const PrefRow& row) {
    std::string text = PrefValueText(row, record, shown);
    ui::EditLineResult result;
    {
      BottomHelp help("F10 - Use default, Enter - Save field");
      result = EditSetupField(kValueColumn, Y(bar), row.maxLength, row.width, text,
                              ui::kEditFormMode | ui::kEditNavigation | (row.kind == Number ? ui::kEditDigitsOnly : 0));
    }
    ui::HideCursor();
    if (result != ui::kEditF10) SetOwnValue(record, row, text);
    SetPrefUsesDefault(row, record, result == ui::kEditF10);
  }
  void ChooseTable(const PrefRow& row) {
    std::string name = FieldValue(record, row);
    ManageTranslationTables(&name, nullptr);
    SetText(record, row, name);
    SetPrefUsesDefault(row, record, false);
  }
  void Run() {
    ui::ScreenGuard guard;
    guard.Draw([&] { Draw(); });
    const int count = int(screen.rows.size());
    for (;;) {
      ui::Key key = ReadSetupKey();
      const PrefRow& row = screen.rows[size_t(bar)];
      if (key.Is(ui::kEsc)) return;
      if (key.IsScan(ui::scan::Up) || key.IsScan(ui::scan::Down)) {
        Mark(false);
        bar = Wrap(bar, key.IsScan(ui::scan::Up) ? -1 : 1, count);
      } else if (key.Is(ui::kEnter)) {
        if (row.kind == Pair || row.kind == Choice)
          CyclePref(row, record);
        else
          EditRow(row);
      } else if (key.IsScan(ui::scan::F10) && row.table >= 0) {
        ChooseTable(row);
      }
      DrawRow(bar);
      Mark(true);
    }
  }
};

}  // namespace

void RunPrefScreen(const PrefScreen& screen, PreferenceRecord& record, const PreferenceRecord& shown) {
  if (&screen == &kScreens[int(PrefScreenId::EntryMode)]) {
    // Values the screen does not know become the built-in ones.
    if (record.quoteStyle > 4) record.quoteStyle = 2;
    if (record.replySort > 4) record.replySort = 2;
    if (record.taglineUsage > 5) record.taglineUsage = 2;
  }
  PrefScreenRun{screen, record, shown}.Run();
}

void RunFileNamesScreen(PreferenceRecord& record, const PreferenceRecord& shown) {
  const PrefScreen& screen = kScreens[int(PrefScreenId::FileNames)];
  auto drawRow = [&](int i) {
    const PrefRow& row = screen.rows[size_t(i)];
    const int y = screen.firstRow + i;
    ui::ClearBox(kNamesValueColumn - 1, y, screen.x2 - 1, y, Colour(ColourEntry::WindowFrame));
    ui::PutText(kLabelColumn, y, row.label, Colour(ColourEntry::WindowText));
    if (PrefUsesDefault(row, record)) ui::PutChar(kNamesValueColumn - 1, y, '*', Colour(ColourEntry::WindowValue));
    ui::PutText(kNamesValueColumn, y, PrefValueText(row, record, shown).substr(0, size_t(row.width)),
                Colour(ColourEntry::WindowValue));
  };
  ui::ScreenGuard guard;
  guard.Draw([&] {
    OpenSetupWindow(screen.x1, screen.y1, screen.x2, screen.y2, screen.title);
    for (size_t i = 0; i < screen.rows.size(); ++i) drawRow(int(i));
    ui::PutCentred(ui::Screen().rows, "F10 - Use default, Enter - Save field, ESC - Quit",
                   Colour(ColourEntry::TitleBar));
  });
  const int count = int(screen.rows.size());
  for (int i = 0;;) {
    const PrefRow& row = screen.rows[size_t(i)];
    const std::string before = PrefValueText(row, record, shown);
    std::string text = before;
    ui::EditLineResult result = EditSetupField(kNamesValueColumn, screen.firstRow + i, row.maxLength, row.width,
                                               text, ui::kEditFormMode | ui::kEditNavigation);
    if (result == ui::kEditF10) {
      SetPrefUsesDefault(row, record, true);
    } else if (text != before || result == ui::kEditEnter) {
      SetOwnValue(record, row, text);
      SetPrefUsesDefault(row, record, false);
    }
    drawRow(i);
    if (result == ui::kEditEsc) break;
    if (result == ui::kEditUp)
      i = Wrap(i, -1, count);
    else if (result != ui::kEditF5)
      i = Wrap(i, 1, count);
  }
  ui::HideCursor();
}

}  // namespace setup
