// Where message entry meets PGP: the PGP menu of the header screen and the steps that run gpg on the
// message being written.
#include <algorithm>
#include <string>

#include "config/colours.h"
#include "config/language.h"
#include "entry/entrysession.h"
#include "entry/pgp.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace entry {

using config::ColourEntry;
using config::GetColour;
using config::GetLanguageText;

namespace {

constexpr uint8_t kCheckMark = 251;

struct PgpEntry {
  int text;
  uint8_t bit;
};
constexpr PgpEntry kEntries[] = {{185, kPgpAddKey}, {186, kPgpSign}, {187, kPgpSignEncrypt}, {188, kPgpDecrypt}};

char HotLetter(int text) {
  const std::string label = GetLanguageText(text);
  const size_t tilde = label.find('~');
  return tilde != std::string::npos && tilde + 1 < label.size() ? char(std::toupper((unsigned char)label[tilde + 1]))
                                                                : char(0);
}

}  // namespace

void ChoosePgpOptions(EntrySession& s) {
  uint8_t& choices = s.options.pgp;
  if ((choices & kPgpSign) && (choices & kPgpSignEncrypt)) choices = uint8_t(choices & ~kPgpSign);
  // Encryption needs a single addressee: not in echo areas unless they are Internet or netmail areas.
  const bool encryptAllowed = !s.Echo() || s.Internet() || s.Netmail();
  const bool decryptAllowed = s.mode == kEntryReply;
  auto allowed = [&](uint8_t bit) {
    return (bit != kPgpSignEncrypt || encryptAllowed) && (bit != kPgpDecrypt || decryptAllowed);
  };
  const int width = std::max(config::LongestText(184, 188), 10);
  ui::ScreenGuard guard;
  ui::FormHotkeysState saved = ui::FormHotkeys();
  auto draw = [&] {
    ui::OpenWindow(10, 10, 12 + width + 4, 15, GetColour(ColourEntry::DialogFrame), GetColour(ColourEntry::DialogTitle),
                   GetLanguageText(184));
    for (int i = 0; i < 4; ++i) {
      const PgpEntry& e = kEntries[i];
      const bool on = allowed(e.bit);
      ui::Screen().labelAttr = GetColour(on ? ColourEntry::DialogText : ColourEntry::DialogDisabled);
      ui::Screen().hotAttr = GetColour(on ? ColourEntry::DialogHotText : ColourEntry::DialogDisabled);
      ui::PutChar(12, 11 + i, (choices & e.bit) ? kCheckMark : ' ', GetColour(ColourEntry::DialogHotText));
      ui::PutHotText(14, 11 + i, GetLanguageText(e.text));
    }
  };
  guard.Draw(draw);
  for (;;) {
    const ui::Key key = ui::ReadFullKey();
    if (key.Is(ui::kEnter) || key.Is(ui::kEsc)) break;
    const char letter = key.Extended() ? ui::AltKeyCharacter(key.scan) : char(std::toupper(key.ch));
    for (const PgpEntry& e : kEntries) {
      if (letter == 0 || HotLetter(e.text) != letter || !allowed(e.bit)) continue;
      choices ^= e.bit;
      if (e.bit == kPgpSign && (choices & kPgpSign)) choices = uint8_t(choices & ~kPgpSignEncrypt);
      if (e.bit == kPgpSignEncrypt && (choices & kPgpSignEncrypt)) choices = uint8_t(choices & ~kPgpSign);
    }
    draw();
  }
  ui::FormHotkeys() = saved;
}

bool DecryptAnsweredMessage(const std::string& path) { return PgpDecryptAnswered(path); }

void AppendPublicKey(const std::string& messageFile) { PgpAppendPublicKey(messageFile); }

void SignOrEncrypt(const std::string& messageFile, uint8_t choices, const std::string& addressee) {
  if (choices & kPgpSignEncrypt)
    PgpSignAndEncrypt(messageFile, addressee);
  else if (choices & kPgpSign)
    PgpSign(messageFile);
}

}  // namespace entry
