// Small file and number utilities shared by every subsystem.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace platform {

// One line of at most size-1 characters, like fgets with that buffer, cut at the first CR or LF.
// Nothing at the end of the file.
std::optional<std::string> ReadLine(File& file, size_t size = 256);

// A plain file matching name (wildcards allowed in the last component) exists.
bool FileExists(const std::string& name);
// True for an empty path; otherwise whether the path is an existing directory.
bool DirExists(const std::string& path);
// Creates every missing directory of the path; true when all exist at the end.
bool MakePath(const std::string& path);
// Copies in blocks; false only when one of the two files cannot be opened.
bool CopyFile(const std::string& source, const std::string& target);
// True when either file cannot be opened, otherwise whether both hold the same bytes.
bool FilesIdentical(const std::string& first, const std::string& second);
// Moves the bytes from offset to the end of a file of size bytes up by gap bytes; the gap keeps its old
// bytes. False when nothing is to be moved or a read or write fails.
bool InsertFileBytes(File& file, int64_t offset, int64_t gap, int64_t size);
// Moves the bytes after offset+length down to offset. The file is not shortened; callers truncate it.
// False when nothing follows the block or a write fails.
bool DeleteFileBytes(File& file, int64_t offset, int64_t length, int64_t size);
// name followed by the first free "%03i" (000 to 999). When all are taken the program ends with a message.
void UniqueFileName(std::string& name);

// "zone:net/node.point" into four numbers; returns how many were read.
int ParseAddress(std::string text, uint16_t& zone, uint16_t& net, uint16_t& node, uint16_t& point);
// True for "zone:net/node" and "zone:net/node.point" (blanks around allowed), each number below 65536:
// what ParseAddress reads whole.
bool IsFidoAddress(std::string_view text);

// Microsoft Binary Format single-precision numbers (QWK index files) and 32-bit integers.
int32_t MbfToLong(uint32_t value);
uint32_t LongToMbf(int32_t number);

}  // namespace platform
