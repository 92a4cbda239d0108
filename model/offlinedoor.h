// The door's offline configuration: what a board takes besides area changes (door options, a password,
// and the keywords, filters and macros its door searches and runs with). The packet keeps it in the
// board's own reply files; the offline configuration's menu and screens work through this interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace model {

struct DoorSettings {
  static constexpr size_t kWordLength = 20;   // characters of a keyword or filter
  static constexpr size_t kMacroLength = 77;  // characters of a macro
  static constexpr uint8_t kPasswordTypes = 4;  // 0 none, 1 door, 2 reader, 3 both

  std::vector<std::string> keywords, filters, macros;
  bool hotKeys = false, expertMenus = false, doorGraphics = false;
  bool ownMessages = true;  // the user's own messages come in the packets too
  std::string password;     // in clear form, only while a screen runs
  uint8_t passwordType = 0;
};

class OfflineDoor {
 public:
  virtual ~OfflineDoor() = default;

  // Whether a configuration made at an earlier opening waits among the reply files.
  virtual bool HasKeptConfig() = 0;
  // Throws the configuration away.
  virtual void DropConfig() = 0;
  // Before the menu: loads the configuration and puts its starting state aside.
  virtual void BeginEditing() = 0;
  // After the menu's SaveOfflineConfig: whether the configuration differs from its starting state.
  virtual bool Changed() = 0;
  // The starting state goes.
  virtual void EndEditing() = 0;

  // The settings the screens start from; storing them writes the board's file at once (false when it
  // cannot be written).
  virtual DoorSettings Settings() = 0;
  virtual bool StoreSettings(const DoorSettings& settings) = 0;
};

}  // namespace model
