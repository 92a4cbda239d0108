// The board's new-files list and file requests: packet menu entry 5 shows the list full-screen (in its
// ANSI colours when it has them), and Alt-R there opens the request window, whose names travel in the
// reply packet as the request file (13-byte records).
#pragma once

#include <string>

namespace packets {

// The open packet's new-files list in the work directory; empty when it has none.
std::string NewFilesListPath();
void NewFilesViewer();
void FileRequestWindow();
// The request file of the open packet in the reply work directory.
std::string RequestFilePath();

}  // namespace packets
