#include "config/configuration.h"

#include "platform/stateslot.h"

namespace config {
namespace {
using Slot = platform::StateSlot<ConfigurationState>;
}  // namespace

ConfigurationState& Configuration() { return Slot::Get(); }

void ResetConfiguration() {
  Slot::Reset();
  ResetTranslationTables();
}

}  // namespace config
