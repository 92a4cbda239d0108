// colors.cfg: the colour of every screen entry, read at start-up.
#include "config/colours.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/startrun.h"

namespace {

std::vector<std::string> Seeds() { return {fuzz::ShippedSeed("colors.cfg", "colors.cfg")}; }

}  // namespace

COR_FUZZ_TARGET(colours, "colors.cfg") {
  fuzz::LayOut(files, place.home);
  std::string error;
  config::LoadColours(error);
  fuzz::StartProgram(place, files);
}
