// The scrolling list with a highlight bar that every list screen is built on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ui {

struct PickList;

// A key handler returns 1 when it changed the list's contents (count, items), anything else otherwise.
using PickListHandler = std::function<int(PickList&)>;

struct PickListKey {
  uint8_t character = 0;  // 0 for an extended key
  uint8_t scanCode = 0;   // used when character is 0
  PickListHandler handler;
  std::string help;  // what the key does, for the key help; empty keys are not listed
};

struct PickList {
  int bar = 1;  // 1-based row of the bar inside the list area
  int top = 0;  // items scrolled off above
  int left = 1, right = 80;
  int firstRow = 1, lastRow = 25;
  const uint32_t* count = nullptr;  // read anew at every step
  uint8_t barAttr = 0x70;
  uint8_t normalAttr = 0x07;
  // Draws item (1-based) on screen row in its normal colours; also called for items past the count.
  std::function<void(int row, int item)> drawItem;
  std::vector<PickListKey> keys;
  // With a screen name F1 shows the list's keys: the moving keys, Enter, the added keys that have a help
  // text, and Esc.
  std::string helpScreen, enterHelp, escHelp;
  // Sets the list area for the screen's size; called before the list is first drawn and after every
  // change of the terminal's size. Without it the area stays as set.
  std::function<void(PickList&)> layout;
  // drawItem selects in the open packet: under another window a new terminal size leaves the rows blank,
  // and the list draws them when it waits again.
  bool itemsSelectInPacket = false;
};

// Runs the list until the user chooses: the chosen item's number, or 0 after Esc or when the list
// became empty.
uint32_t RunPickList(PickList& list);
void AddPickListKey(uint8_t character, uint8_t scanCode, PickListHandler handler, PickList& list,
                    std::string help = {});
void FreePickListKeys(PickList& list);

}  // namespace ui
