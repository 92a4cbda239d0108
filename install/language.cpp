// "Language file to use?" and the language file it makes language.dat.
#include "install/installer.h"
#include "install/screens.h"
#include "platform/files.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace install {

namespace {
constexpr int kFirstChoiceRow = 13;
constexpr uint8_t kChoice = 27, kMarked = 112;

void MarkChoice(Language language) {
  const int marked = kFirstChoiceRow + int(language);
  for (int row = kFirstChoiceRow; row <= kFirstChoiceRow + 1; ++row)
    ui::SetBoxAttr(26, row, 54, row, row == marked ? kMarked : kChoice);
}

void DrawQuestion(Language language) {
  ui::OpenWindow(22, 10, 58, 16, 25, 25, nullptr);
  PutCentred80(12, "Language file to use?", 31);
  PutCentred80(13, "English", kChoice);
  PutCentred80(14, "Finnish/Suomi", kChoice);
  MarkChoice(language);
}
}  // namespace

std::string LanguageFileName(Language language) {
  return language == Language::English ? "language.eng" : "language.fin";
}

Language AskLanguage() {
  Language language = Language::English;
  ui::ScreenGuard guard;
  guard.Draw([&] { DrawQuestion(language); });
  for (;;) {
    while (!ui::KeyPressed()) ui::Idle();
    const ui::Key key = ui::ReadFullKey();
    if (key.Is(ui::kEnter)) return language;
    if (key.IsScan(ui::scan::Up))
      language = Language::English;
    else if (key.IsScan(ui::scan::Down))
      language = Language::Finnish;
    else
      continue;
    MarkChoice(language);
  }
}

bool UseLanguageFile(const std::string& dir, Language language) {
  return platform::RenameFile(dir + "/" + LanguageFileName(language), dir + "/language.dat");
}

}  // namespace install
