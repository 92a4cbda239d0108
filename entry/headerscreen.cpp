// The header screen: private flag, sender, addressee, subject and FidoNet address, the per-message options
// and, in netmail areas, the netmail choices. Alt with an option's hot letter acts on it from any field.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "config/languageformats.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "entry/areapicker.h"
#include "entry/entrysession.h"
#include "entry/pgp.h"
#include "entry/taglines.h"
#include "model/openpacket.h"
#include "model/replies.h"
#include "platform/endian.h"
#include "platform/fileutil.h"
#include "ui/dialogs.h"
#include "ui/editline.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace entry {

using config::ColourEntry;
using config::GetColour;
using config::GetLanguageText;

namespace {

constexpr uint8_t kCheck = 251;
constexpr int kWindowWidth = 80;
constexpr int kTopRow = 6;
constexpr int kFieldColumn = 7;  // from the window's left edge
constexpr int kWideField = 72;
constexpr int kAddressLength = 23;
constexpr size_t kIncludeShown = 70;
constexpr char kOtherAreaLetter = 'A';
constexpr const char* kBadAddress = "Not a FidoNet address; give it as zone:net/node.point";
constexpr const char* kNoSubject = "The message needs a subject";

// Colours of message entry.
uint8_t FrameColour() { return GetColour(ColourEntry::EntryFrame); }
uint8_t TitleColour() { return GetColour(ColourEntry::EntryTitle); }
uint8_t ValueColour() { return GetColour(ColourEntry::EntryValue); }
uint8_t LabelColour() { return GetColour(ColourEntry::EntryLabel); }
uint8_t FieldColour() { return GetColour(ColourEntry::EntryField); }
uint8_t DisabledColour() { return GetColour(ColourEntry::EntryDisabled); }
uint8_t HelpColour() { return GetColour(ColourEntry::EntryHelp); }

enum Field : int { kPrivateField = 1, kSenderField, kAddresseeField, kSubjectField, kAddressField };

// An option of the box: its text, where it stands, and its letter.
struct OptionSlot {
  EntryOption option;
  int text;
  int column;  // of the check mark, from the window's left edge
  int row;     // from the box's first item row
};

constexpr OptionSlot kOptionSlots[] = {
    {EntryOption::IncludeFile, 145, 3, 0},        {EntryOption::Signature, 146, 3, 1},
    {EntryOption::Tagline, 147, 3, 2},            {EntryOption::Rot13, 148, 3, 3},
    {EntryOption::AddToAddressBook, 280, 3, 4},   {EntryOption::RemoveQuoteSpaces, 149, 3, 5},
    {EntryOption::Crosspost, 150, 27, 0},         {EntryOption::CarbonCopy, 151, 27, 1},
    {EntryOption::BlindCarbonCopy, 152, 27, 2},   {EntryOption::Pgp, 153, 27, 3},
    {EntryOption::AddressBookLookup, 281, 27, 4},
};

// The netmail choices in the order of their bits (model::kChoice*) and the texts that name them.
constexpr int kNetmailTexts[7] = {137, 138, 139, 142, 143, 140, 141};
// Where each choice stands in the netmail box, top to bottom: crash, direct, immediate, file attach, file
// request, hold, kill/sent.
constexpr int kNetmailRows[7] = {0, 1, 2, 5, 6, 3, 4};
constexpr int kFileAttachBit = 5, kFileRequestBit = 6;

std::string AddressText(const model::ReplyHeader& h) {
  char text[40];
  std::snprintf(text, sizeof text, "%u:%u/%u.%u", unsigned(h.destZone), unsigned(h.destNet), unsigned(h.destNode),
                unsigned(h.destPoint));
  return text;
}

class HeaderScreen {
 public:
  explicit HeaderScreen(EntrySession& s) : s_(s), h_(model::CurrentReplyHeader()) {
    left_ = std::max(1, (ui::Screen().columns - kWindowWidth) / 2 + 1);
    right_ = left_ + kWindowWidth - 1;
    addressRow_ = s.AddressArea();
    includeRow_ = kTopRow + (addressRow_ ? 6 : 5);
    boxTop_ = includeRow_ + 1;
    const int boxBottom = boxTop_ + 7;
    const int netBottom = boxTop_ + 8;
    bottom_ = (addressRow_ ? std::max(boxBottom, netBottom) : boxBottom) + 1;
  }

  HeaderExit Run() {
    ui::OpenWindow(left_, kTopRow, right_, bottom_, FrameColour(), TitleColour(), Title().c_str());
    PutFrameText(left_, right_, bottom_, " " + std::string(GetLanguageText(144)) + " ", HelpColour());
    SetHotLetters();
    for (int f = kPrivateField; f <= kAddressField; ++f) DrawField(f);
    DrawInclude();
    DrawOptions();

    ui::FormHotkeysState& form = ui::FormHotkeys();
    form.fieldCursor = 0;
    form.fieldOffset = 0;
    int field = Editable(kAddresseeField) ? kAddresseeField : Next(kAddresseeField);
    for (;;) {
      std::string text = FieldValue(field);
      const ui::EditLineResult result = ui::EditLine(left_ + kFieldColumn, Row(field), MaxLength(field),
                                                     Width(field), text, FieldFlags(field), FieldColour(),
                                                     ValueColour(), FrameColour());
      LeaveField(field, text);
      if (result == ui::kEditEnter && form.pendingLetter) {
        const char letter = char(form.pendingLetter);
        form.pendingLetter = 0;
        if (letter == kOtherAreaLetter && OtherArea()) return HeaderExit::AreaChanged;
        HotLetterPressed(letter);
        continue;  // the same field again, where the cursor was
      }
      if (typedAddress_ && result == ui::kEditEsc) {
        // Esc keeps the address as it was before.
        typedAddress_.reset();
        DrawField(kAddressField);
      } else if (typedAddress_) {
        ui::ErrorBox(kBadAddress);
        // The same field again with what was typed, the cursor after it.
        form.fieldCursor = std::min(int(text.size()) + 1, Width(field));
        form.fieldOffset = 0;
        continue;
      }
      form.fieldCursor = 0;
      form.fieldOffset = 0;
      switch (result) {
        case ui::kEditEnter:
          if (field == LastField()) {
            if (Complete(field)) return HeaderExit::Done;
            break;
          }
          field = Next(field);
          break;
        case ui::kEditDown:
          field = Next(field);
          break;
        case ui::kEditUp:
          field = Previous(field);
          break;
        case ui::kEditF10:
          if (Complete(field)) return HeaderExit::Done;
          break;
        case ui::kEditF5:
          break;
        case ui::kEditEsc:
          if (s_.copies == CopyMode::Crossposts) return HeaderExit::SkipArea;
          if (s_.copies == CopyMode::CarbonCopies) return HeaderExit::EndCopies;
          if (s_.editingAgain) {
            if (Complete(field)) return HeaderExit::Done;
            break;
          }
          return HeaderExit::Cancelled;
      }
    }
  }

 private:
  std::string Title() const {
    std::string title = s_.area ? s_.packet.GetAreaTitle(s_.area) : s_.areaTag;
    config::TranslateString(title, config::InboundTable());
    return config::FormatLanguageText(122 + std::min<int>(s_.mode, 3), title).substr(0, kWindowWidth - 6);
  }

  // The header can be done: it has a subject. Otherwise the window says so and the subject is edited.
  bool Complete(int& field) {
    if (h_.subject.find_first_not_of(' ') != std::string::npos) return true;
    ui::ErrorBox(kNoSubject);
    field = kSubjectField;
    return false;
  }

  int Row(int field) const { return kTopRow + field; }
  int LastField() const { return addressRow_ ? kAddressField : kSubjectField; }
  bool Editable(int field) const {
    switch (field) {
      case kPrivateField: return !s_.privateFixed;
      case kSenderField: return s_.senderEditable;
      case kAddressField: return addressRow_;
      default: return true;
    }
  }
  // After the last field the first editable one; before the first the last one.
  int Next(int field) const {
    int f = field;
    do f = f >= LastField() ? kPrivateField : f + 1;
    while (!Editable(f));
    return f;
  }
  int Previous(int field) const {
    int f = field;
    do f = f <= kPrivateField ? LastField() : f - 1;
    while (!Editable(f));
    return f;
  }

  int AddresseeLength() const {
    if (!s_.Internet()) return s_.packet.facts.fromToLength;
    return model::CurrentFormat().internetAreas ? int(model::kReplyToLength) : 99;
  }
  int MaxLength(int field) const {
    switch (field) {
      case kPrivateField: return 1;
      case kSenderField: return std::min<int>(s_.packet.facts.fromToLength, model::kReplyFromLength);
      case kAddresseeField: return AddresseeLength();
      case kSubjectField: return std::min<int>(s_.packet.facts.subjectLength, model::kReplySubjectLength);
      default: return kAddressLength;
    }
  }
  int Width(int field) const {
    switch (field) {
      case kPrivateField: return 1;
      case kAddressField: return kAddressLength;
      case kSenderField: return std::min(MaxLength(field), kWideField);
      default: return kWideField;
    }
  }
  uint16_t FieldFlags(int field) const {
    uint16_t flags = ui::kEditNavigation | ui::kEditFormMode | ui::kEditNoMarkers;
    if (field == kPrivateField) flags |= ui::kEditUpperCase;
    return flags;
  }

  std::string PrivateText() const {
    const std::string yesNo = GetLanguageText(132);
    const size_t i = s_.isPrivate ? 0 : 1;
    return i < yesNo.size() ? yesNo.substr(i, 1) : std::string(s_.isPrivate ? "Y" : "N");
  }

  std::string FieldValue(int field) const {
    switch (field) {
      case kPrivateField: return PrivateText();
      case kSenderField: return h_.from;
      case kAddresseeField: return s_.addressee;
      case kSubjectField: return h_.subject;
      default: return typedAddress_ ? *typedAddress_ : AddressText(h_);
    }
  }

  void LeaveField(int field, const std::string& text) {
    switch (field) {
      case kPrivateField: {
        const std::string yesNo = GetLanguageText(132);
        auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
        if (!text.empty() && yesNo.size() >= 2) {
          if (upper(text[0]) == upper(yesNo[0])) s_.isPrivate = true;
          else if (upper(text[0]) == upper(yesNo[1])) s_.isPrivate = false;
        }
        break;
      }
      case kSenderField:
        h_.from = text;
        break;
      case kAddresseeField:
        s_.addressee = text;
        h_.to = text;
        if (!text.empty() && (text[0] == '!' || text[0] == '%')) QuickKey(text);
        break;
      case kSubjectField:
        h_.subject = text;
        break;
      default:
        // An address that does not parse stays as typed until it is corrected.
        if (platform::IsFidoAddress(text)) {
          platform::ParseAddress(text, h_.destZone, h_.destNet, h_.destNode, h_.destPoint);
          typedAddress_.reset();
        } else {
          typedAddress_ = text;
        }
        break;
    }
    DrawField(field);
  }

  // "!" or "%" and a quick key of the address book.
  void QuickKey(const std::string& text) {
    const bool internet = text[0] == '%';
    if (LookUpAddressQuickKey(s_, text.substr(1), internet)) {
      h_.to = s_.addressee;
      for (int f = kAddresseeField; f <= kAddressField; ++f) DrawField(f);
    } else {
      ShowBriefly(GetLanguageText(internet ? 291 : 290));
    }
  }

  void DrawField(int field) {
    const int y = Row(field);
    if (field == kAddressField && !addressRow_) return;
    ui::ClearBox(left_ + 1, y, right_ - 1, y, FrameColour());
    const bool files = s_.options.netmail & (model::kChoiceFileAttach | model::kChoiceFileRequest);
    int label = 126;
    switch (field) {
      case kSenderField: label = 127; break;
      case kAddresseeField: label = s_.Newsgroup() ? 294 : 128; break;
      case kSubjectField: label = files ? 129 : 130; break;
      case kAddressField: label = 131; break;
      default: break;
    }
    ui::PutText(left_ + 1, y, std::string(GetLanguageText(label)).substr(0, 5), LabelColour());
    std::string value = FieldValue(field);
    value.resize(std::min<size_t>(value.size(), size_t(Width(field))));
    ui::PutText(left_ + kFieldColumn, y, value, ValueColour());
  }

  void DrawInclude() {
    ui::ClearBox(left_ + 1, includeRow_, right_ - 1, includeRow_, FrameColour());
    const std::string label = GetLanguageText(133);
    ui::PutText(left_ + 1, includeRow_, label, LabelColour());
    const std::string value =
        s_.options.includeFile.empty() ? GetLanguageText(134) : s_.options.includeFile.substr(0, kIncludeShown);
    ui::PutText(left_ + 1 + int(label.size()), includeRow_, value, ValueColour());
  }

  bool Disabled(EntryOption option) const {
    const bool copying = s_.copies != CopyMode::None;
    switch (option) {
      case EntryOption::RemoveQuoteSpaces: return !s_.FirstReplyEdit();
      case EntryOption::Tagline: return (s_.attributes & model::kAttrNoTaglines) != 0;
      case EntryOption::Crosspost: return copying;
      case EntryOption::CarbonCopy:
      case EntryOption::BlindCarbonCopy: return copying || s_.EchoArea();
      default: return false;
    }
  }

  bool Checked(EntryOption option) const {
    const EntryOptions& o = s_.options;
    switch (option) {
      case EntryOption::IncludeFile: return !o.includeFile.empty();
      case EntryOption::Signature: return o.signature;
      case EntryOption::Tagline: return !o.tagline;  // the mark says "no tagline"
      case EntryOption::Rot13: return o.rot13;
      case EntryOption::AddToAddressBook: return o.addToAddressBook;
      case EntryOption::RemoveQuoteSpaces: return o.removeQuoteSpaces;
      case EntryOption::Crosspost: return o.crosspost;
      case EntryOption::CarbonCopy: return o.carbonCopy;
      case EntryOption::BlindCarbonCopy: return o.blindCarbonCopy;
      case EntryOption::Pgp: return o.pgp != 0;
      case EntryOption::AddressBookLookup: return false;
    }
    return false;
  }

  void DrawLabel(int x, int y, int text, bool on, bool disabled) {
    ui::PutChar(x, y, CheckMark(on), TitleColour());
    ui::ScreenState& screen = ui::Screen();
    screen.labelAttr = disabled ? DisabledColour() : LabelColour();
    screen.hotAttr = disabled ? DisabledColour() : ValueColour();
    ui::PutHotText(x + 2, y, GetLanguageText(text));
  }

  void DrawOptions() {
    const int boxRight = addressRow_ ? left_ + 51 : right_ - 1;
    ui::DrawFrame(left_ + 1, boxTop_, boxRight, boxTop_ + 7, FrameColour());
    PutFrameText(left_ + 1, boxRight, boxTop_, " " + std::string(GetLanguageText(135)) + " ", TitleColour());
    for (const OptionSlot& slot : kOptionSlots)
      DrawLabel(left_ + slot.column, boxTop_ + 1 + slot.row, slot.text, Checked(slot.option), Disabled(slot.option));
    if (!addressRow_) return;
    ui::DrawFrame(left_ + 53, boxTop_, right_ - 1, boxTop_ + 8, FrameColour());
    PutFrameText(left_ + 53, right_ - 1, boxTop_, " " + std::string(GetLanguageText(136)) + " ", TitleColour());
    for (int bit = 0; bit < 7; ++bit)
      DrawLabel(left_ + 55, boxTop_ + 1 + kNetmailRows[bit], kNetmailTexts[bit], s_.options.netmail & (1u << bit),
                !s_.packet.facts.netmailAllowed[bit]);
  }

  void SetHotLetters() {
    std::vector<uint32_t>& letters = ui::FormHotkeys().letters;
    letters.clear();
    letters.push_back(uint8_t(kOtherAreaLetter));
    for (const OptionSlot& slot : kOptionSlots)
      if (const char c = HotLetterOf(slot.text)) letters.push_back(uint8_t(c));
    if (addressRow_)
      for (int text : kNetmailTexts)
        if (const char c = HotLetterOf(text)) letters.push_back(uint8_t(c));
  }

  bool OtherArea() {
    if (s_.copies != CopyMode::None) return false;
    std::string tag;
    if (!PickOtherArea(tag)) return false;
    s_.areaTag = tag;
    return true;
  }

  void HotLetterPressed(char letter) {
    for (const OptionSlot& slot : kOptionSlots) {
      if (HotLetterOf(slot.text) != letter) continue;
      if (ApplyOption(s_, slot.option)) {
        // An address chosen from the address book replaces what was typed.
        if (slot.option == EntryOption::AddressBookLookup) typedAddress_.reset();
        DrawOptions();
        DrawInclude();
        for (int f = kPrivateField; f <= kAddressField; ++f) DrawField(f);
      }
      return;
    }
    if (!addressRow_) return;
    for (int bit = 0; bit < 7; ++bit) {
      if (HotLetterOf(kNetmailTexts[bit]) != letter) continue;
      if (!s_.packet.facts.netmailAllowed[bit]) return;
      uint8_t& choices = s_.options.netmail;
      choices ^= uint8_t(1u << bit);
      // A message carries files or requests them, never both.
      if (bit == kFileAttachBit && (choices & (1u << bit))) choices &= uint8_t(~(1u << kFileRequestBit));
      if (bit == kFileRequestBit && (choices & (1u << bit))) choices &= uint8_t(~(1u << kFileAttachBit));
      DrawOptions();
      DrawField(kSubjectField);
      return;
    }
  }

  EntrySession& s_;
  model::ReplyHeader& h_;
  int left_ = 1, right_ = 80;
  bool addressRow_ = false;
  std::optional<std::string> typedAddress_;  // an address that does not parse, kept for correcting
  int includeRow_ = 0, boxTop_ = 0, bottom_ = 0;
};

// The include-file window: a file whose text is added to the starting text.
void ChooseIncludeFile(EntrySession& s) {
  ui::ScreenGuard screen;
  const int c = ui::Screen().columns / 2;
  const int y = 12;
  ui::OpenWindow(c - 36, y - 2, c + 36, y + 2, GetColour(ColourEntry::DialogFrame), GetColour(ColourEntry::DialogTitle),
                 GetLanguageText(165));
  PutFrameText(c - 36, c + 36, y + 2, " " + std::string(GetLanguageText(166)) + " ",
               GetColour(ColourEntry::DialogTitle));
  const std::string prompt = GetLanguageText(167);
  ui::PutText(c - 34, y, prompt, GetColour(ColourEntry::DialogText));
  const int x = c - 33 + int(prompt.size());
  std::string name = s.options.includeFile;
  const ui::EditLineResult result =
      ui::EditLine(x, y, 255, std::max(1, c + 34 - x), name, 0, GetColour(ColourEntry::InputField),
                   GetColour(ColourEntry::DialogHotText), GetColour(ColourEntry::DialogText));
  s.options.includeFile.clear();
  if (result == ui::kEditEsc || name.empty()) return;
  if (platform::FileSize(name) < 0) {
    ShowBriefly(GetLanguageText(168));
    return;
  }
  s.options.includeFile = name;
}

// An option that cannot be chosen now: the language text says why.
bool Refuse(int text) {
  ShowBriefly(GetLanguageText(text));
  return false;
}

// Crosspost, carbon copy and blind carbon copy exclude one another.
void SetCopyOption(EntrySession& s, EntryOption option) {
  EntryOptions& o = s.options;
  bool& chosen = option == EntryOption::Crosspost    ? o.crosspost
                 : option == EntryOption::CarbonCopy ? o.carbonCopy
                                                     : o.blindCarbonCopy;
  const bool on = !chosen;
  o.crosspost = o.carbonCopy = o.blindCarbonCopy = false;
  chosen = on;
}

}  // namespace

uint8_t CheckMark(bool on) { return on ? kCheck : ' '; }

char HotLetterOf(int text) {
  const std::string t = GetLanguageText(text);
  const size_t tilde = t.find('~');
  if (tilde == std::string::npos || tilde + 1 >= t.size()) return 0;
  const char c = t[tilde + 1];
  return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

void PutFrameText(int x1, int x2, int y, const std::string& text, uint8_t attr) {
  const int width = x2 - x1 - 1;
  if (width <= 0 || text.empty()) return;
  const std::string shown = text.substr(0, size_t(width));
  ui::PutText(x1 + 1 + (width - int(shown.size())) / 2, y, shown, attr);
}

bool ApplyOption(EntrySession& s, EntryOption option) {
  EntryOptions& o = s.options;
  switch (option) {
    case EntryOption::IncludeFile:
      ChooseIncludeFile(s);
      return true;
    case EntryOption::Signature:
      o.signature = !o.signature;
      return true;
    case EntryOption::Tagline:
      if (s.attributes & model::kAttrNoTaglines) return Refuse(158);
      o.tagline = !o.tagline;
      o.taglineSwitchedOff = !o.tagline;
      return true;
    case EntryOption::Rot13:
      o.rot13 = !o.rot13;
      return true;
    case EntryOption::AddToAddressBook:
      o.addToAddressBook = !o.addToAddressBook;
      return true;
    case EntryOption::RemoveQuoteSpaces:
      if (!s.FirstReplyEdit()) return false;
      o.removeQuoteSpaces = !o.removeQuoteSpaces;
      return true;
    case EntryOption::Crosspost:
      if (s.copies == CopyMode::CarbonCopies) return Refuse(169);
      if (s.copies == CopyMode::Crossposts) return Refuse(170);
      SetCopyOption(s, option);
      return true;
    case EntryOption::CarbonCopy:
    case EntryOption::BlindCarbonCopy:
      if (s.copies == CopyMode::CarbonCopies) return Refuse(171);
      if (s.copies == CopyMode::Crossposts) return Refuse(172);
      if (s.EchoArea()) return Refuse(159);
      SetCopyOption(s, option);
      return true;
    case EntryOption::Pgp:
      ChoosePgpOptions(s);
      return true;
    case EntryOption::AddressBookLookup:
      return ChooseFromAddressBook(s);
  }
  return false;
}

HeaderExit RunHeaderScreen(EntrySession& s) {
  // Drawn afresh: the signature is on again, no file is included, and the tagline follows the area unless
  // the user switched it off.
  s.options.signature = true;
  s.options.includeFile.clear();
  const uint8_t usage = config::Preferences().taglineUsage;
  s.options.tagline =
      usage != kTaglineNone && !(s.attributes & model::kAttrNoTaglines) && !s.options.taglineSwitchedOff;
  model::CurrentReplyHeader().to = s.addressee;
  return HeaderScreen(s).Run();
}

}  // namespace entry
