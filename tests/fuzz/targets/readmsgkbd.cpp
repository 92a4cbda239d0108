// readmsg.kbd: the reader's key table, read, looked up for every key, shown as help, and taken through
// the keyboard configuration screen.
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/startrun.h"
#include "ui/input.h"
#include "ui/keybindings.h"
#include "ui/keyboardconfig.h"

namespace {

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds = {fuzz::ShippedSeed("readmsg.kbd", "readmsg.kbd")};
  seeds.push_back(fuzz::EncodeContainer(fuzz::FilesMadeBy(
      [](const fuzz::Place&) { ui::WriteKeyBindings(ui::DefaultKeyBindings()); }, "")));
  return seeds;
}

}  // namespace

COR_FUZZ_TARGET(readmsgkbd, "readmsg.kbd") {
  fuzz::LayOut(files, place.home);
  if (std::optional<ui::KeyTable> table = ui::ReadKeyBindings()) {
    for (int ch = 0; ch < 256; ++ch) ui::LookUpCommand(*table, ui::Key{uint8_t(ch), 0});
    for (int scan = 0; scan < 256; ++scan) ui::LookUpCommand(*table, ui::Key{0, uint8_t(scan)});
    ui::KeyBindingHelp(*table);
  }
  fuzz::PressExtended(ui::scan::Down);
  fuzz::Press("\r\x1b\x1b\x1b");
  ui::KeyboardConfiguration();
}
