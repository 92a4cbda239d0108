// Unpacking a ZIP packet in the program itself, into the files "unzip -o -j" makes of it: every file of the
// archive in the directory under its name without the archive's folders (a later one of the same name
// replacing an earlier one), with the permissions and times unzip gives them. It takes a fraction of the
// time of starting unzip. Used only when the configured ZIP unpack command is the default one and the
// archiver's output is not to be shown.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace packets {

// Whether the packet's archiver and the settings let the program unpack it itself.
bool UnpacksZipItself(uint8_t archiverCode);

// Unpacks archive into dir (ending with the separator). False when the archive holds anything whose
// unpacking only unzip knows (encryption, methods other than stored and deflated, ZIP64, several disks,
// links, names with a backslash or bytes outside ASCII, hosts other than DOS, Windows and Unix) or is
// damaged, or says it unpacks to more than limit bytes: then unzip is to run (watched against the same
// limit), and it writes every file anew. No member is ever written past the size the archive gives it.
bool UnpackZip(const std::string& archive, const std::string& dir,
               int64_t limit = std::numeric_limits<int64_t>::max());

}  // namespace packets
