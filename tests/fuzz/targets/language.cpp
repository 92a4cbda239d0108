// language.dat: the texts of every screen, loaded at start-up (format texts checked), then the start-up
// and main menu drawn with them and every text formatted as the screens format it.
#include "config/language.h"
#include "config/languageformats.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/startrun.h"

namespace {

std::vector<std::string> Seeds() {
  return {fuzz::ShippedSeed("language.eng", "language.dat"), fuzz::ShippedSeed("language.fin", "language.dat")};
}

}  // namespace

COR_FUZZ_TARGET(language, "language.dat") {
  fuzz::LayOut(files, place.home);
  std::string error;
  if (config::LoadLanguage(error)) {
    for (int n = 0; n <= 323; ++n) config::GetLanguageText(n);
    for (int m = 0; m < 12; ++m) config::GetMonthName(m);
    config::LongestText(0, 322);
    config::FormatFileDate(1700000000);
    for (const config::FormatTextRow& row : config::FormatTextRows()) {
      // Every format with arguments of the kinds it takes.
      const std::string_view kinds = row.conversions;
      if (kinds == "") config::FormatLanguageText(row.number);
      if (kinds == "s") config::FormatLanguageText(row.number, "text");
      if (kinds == "d") config::FormatLanguageText(row.number, 42);
      if (kinds == "ss") config::FormatLanguageText(row.number, "a", "b");
      if (kinds == "sd") config::FormatLanguageText(row.number, "a", 1);
      if (kinds == "ds") config::FormatLanguageText(row.number, 1, "a");
      if (kinds == "dd") config::FormatLanguageText(row.number, 1, 2);
      if (kinds == "sdsddd") config::FormatLanguageText(row.number, "a", 1, "b", 2, 3, 4);
    }
  }
  fuzz::StartProgram(place, files);
}
