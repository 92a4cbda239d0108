// Where the user's home and the running program are.
#pragma once

#include <string>

namespace platform {

// The user's home directory with a trailing separator: $HOME, else the password database's entry; "/"
// when neither is known.
std::string HomeDirectory();
// The directory of the running program's file with a trailing separator; empty when it cannot be told.
std::string ProgramDirectory();

}  // namespace platform
