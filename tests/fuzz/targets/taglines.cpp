// Tagline files: read into their line list, every line shown and read back, and a tagline chosen from
// the list (its "[ALTLIST]" lines followed) and appended to a message.
#include "entry/taglinefile.h"
#include "entry/taglines.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/startrun.h"
#include "ui/input.h"

namespace {

std::vector<std::string> Seeds() {
  return {fuzz::ShippedSeed("default.tag", "default.tag"),
          fuzz::EncodeContainer({{"default.tag", "; comment\n[COMMENT]Heading\nOne\n[ALTLIST]other.tag\n"
                                                 "[EXTERNAL]\nTwo @TO@\n\nThree\r\n"},
                                 {"other.tag", "Alt one\nAlt two\n[ALTLIST]default.tag\n"}})};
}

}  // namespace

COR_FUZZ_TARGET(taglines, "default.tag") {
  fuzz::LayOut(files, place.home);
  for (const fuzz::FuzzFile& f : files) {
    entry::TaglineFile file;
    if (!file.Open(f.name)) continue;
    for (uint32_t i = 0; i < file.LineCount(); ++i) {
      file.Kind(i);
      const std::string line = file.ReadTaglineLine(i);
      file.ShownText(i);
      entry::TaglineFile::AltListName(line);
    }
    for (uint32_t r = 0; r <= file.SelectableCount(); ++r) file.SelectableLine(r);
  }
  entry::TaglineSettings settings;
  settings.fileName = "default.tag";
  settings.messageFile = place.home + "message.txt";
  for (uint8_t usage : {uint8_t(entry::kTaglineRandom), uint8_t(entry::kTaglinePrompt)}) {
    settings.usage = usage;
    fuzz::PressExtended(ui::scan::Down);
    fuzz::PressExtended(ui::scan::End);
    fuzz::Press("\r");
    entry::ChooseTagline(true, settings);
  }
}
