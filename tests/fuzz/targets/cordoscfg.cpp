// The settings file CorDOS.CFG: read at start-up (short or damaged files included) and used to the main
// menu.
#include "config/configrecord.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/startrun.h"

namespace {

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  seeds.push_back(fuzz::EncodeContainer(fuzz::FilesMadeBy([](const fuzz::Place&) { config::LoadConfig(); }, "")));
  return seeds;
}

}  // namespace

COR_FUZZ_TARGET(cordoscfg, "CorDOS.CFG") { fuzz::StartProgram(place, files); }
