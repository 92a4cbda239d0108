// The one instance of a state object of the program, which a reset replaces by a fresh one. The old one is
// destroyed first, so its files are closed and its locks released before the new one exists. A member
// whose destructor reaches the same state again (an open packet closing through the packet facts) must be
// let go before the reset.
#pragma once

#include <optional>
#include <utility>

namespace platform {

template <class State>
class StateSlot {
 public:
  static State& Get() { return *Value(); }
  static void Reset() {
    Value().reset();
    Value().emplace();
  }

 private:
  static std::optional<State>& Value() {
    static std::optional<State> value{std::in_place};
    return value;
  }
};

}  // namespace platform
