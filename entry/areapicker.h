// The area picker of message entry and the three ways it is used: the area of a new message, another
// area for the message on the header screen, and the areas a message is crossposted to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace entry {

// The crosspost tags: "ATAGGED.DAT" in the work directory, one byte per area of the packet (area n at
// offset n - 1, 1 tagged). The file is read through a 4096-byte window and every change is written at
// once, so the tags survive whatever happens to the screen.
class AreaTags {
 public:
  // Creates the file with one zero byte per area; false when it cannot be created.
  bool Create(const std::string& path, uint32_t areaCount);
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }
  bool IsTagged(uint32_t area);
  void Toggle(uint32_t area);
  // The tagged areas in area order.
  std::vector<uint32_t> Tagged();

 private:
  bool Load(uint32_t area);

  platform::File file_;
  uint32_t areaCount_ = 0;
  std::vector<uint8_t> window_;
  uint32_t windowFirst_ = 0;  // the area of window_[0]; 0 while nothing is loaded
};

// The area list: areas of the current packet from firstArea on top, one row each with number, kind,
// title and tag. Enter chooses (the area, 1-based), Esc chooses none (0). With tags, Space tags and
// untags the highlighted area and tagged areas are marked; bottomLine, when not empty, is shown on the
// bottom frame.
uint32_t AreaPicker(const std::string& title, uint32_t firstArea, AreaTags* tags = nullptr,
                    const std::string& bottomLine = "");

// Writing new messages from an area list: each chosen area becomes the current area with its own
// preferences and translation tables, and a new message is written there. With repeat the list comes back
// after each message until Esc. The current area is set back at the end.
void PickNewMessageArea(bool repeat);

// Another area for the message on the header screen, starting at the area being read; the chosen area's
// preferences and outbound table are loaded. Its tag, or nothing after Esc.
bool PickOtherArea(std::string& areaTag);

// The areas to crosspost to, tagged in tags (created anew in the work directory). False after Esc: the
// file is closed then.
bool PickCrosspostAreas(AreaTags& tags);

// The short kind of an area as the picker shows it: "QWK", "Hippo", "EMail", "Net", "News", "Echo", "OMEN"
// or "Local".
std::string AreaKindName(uint32_t area);

// The area that is being read (the packet's current area), 0 when none.
uint32_t AreaBeingRead();

}  // namespace entry
