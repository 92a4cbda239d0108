// The setup program: the built-in editor of the settings record, with the preference overrides, the
// keyboard configuration and the translation tables reached from it.
#pragma once

namespace setup {

// The menu bar until the user leaves; asks whether to save when anything changed.
void RunSetup();

}  // namespace setup
