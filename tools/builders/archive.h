// Packing built packets with the real archivers, for tests and the demo.
#pragma once

#include <string>
#include <vector>

namespace builders {

// Packs files (paths) into archive with "zip -j -q"; true when zip succeeded.
bool ZipFiles(const std::string& archive, const std::vector<std::string>& files);

}  // namespace builders
