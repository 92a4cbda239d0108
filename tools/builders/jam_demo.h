// The demo installation's set of local JAM bases.
#pragma once

#include <string>

namespace builders {

// Writes the bases beside the download directory (in its parent's "jam" folder) and their configuration
// file LOCALJAM.COR into the download directory; false when a file cannot be written.
bool MakeJamDemo(const std::string& downloadDir);

}  // namespace builders
