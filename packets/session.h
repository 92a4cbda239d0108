// What the packet manager keeps about the open packet beside the model's OpenPacketState: where the packet
// file lies, the reply packet's path and the choices of the close window.
#pragma once

#include <cstdint>
#include <string>

namespace packets {

// The close window's choices, filled at opening and by the close window.
struct CloseOptions {
  std::string newName;  // the name the packet gets when numbered
  bool renameIt = false;
  bool moveIt = false;
  bool deleteIt = false;
  bool hasDescription = false;
  bool saveReadMarks = false;
  std::string descriptionText;  // at most 70 characters
};

struct PacketSession {
  std::string browsedDir;       // the directory of the packet file, with its trailing separator
  std::string formatName;       // "BW", "Hippo", "omen", "QWK", "SOUP" or "JAM"
  std::string replyPacketPath;  // full path of the reply packet in the reply packet directory
  std::string titleText;        // built from the title template when the packet menu opens
  CloseOptions closeOptions;
  int64_t openedAt = 0;  // program seconds when the packet was opened: later work files were changed here
};

// The one session of the run.
PacketSession& Session();

}  // namespace packets
