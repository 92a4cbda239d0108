// The restart file in the work directory: which packet is open, so that a run that stops without closing
// it can be taken up again. Opening writes it and holds it open until the packet is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "packets/packetinfo.h"

namespace packets {

struct RestartRecord {
  char name[13];  // the packet file name, or the host information's base name when building replies
  uint8_t archiverCode;
  uint8_t repliesLoaded;
  uint8_t replyBuildMode;
  PacketInfo packetInfo;  // only in a file written by opening
};
static_assert(sizeof(RestartRecord) == 144);
static_assert(offsetof(RestartRecord, archiverCode) == 13);
static_assert(offsetof(RestartRecord, repliesLoaded) == 14);
static_assert(offsetof(RestartRecord, replyBuildMode) == 15);
static_assert(offsetof(RestartRecord, packetInfo) == 16);

// The first 16 bytes: all a file written by reply building holds.
inline constexpr size_t kRestartHeadSize = offsetof(RestartRecord, packetInfo);

// workDir + "~RESTART.COR".
std::string RestartFilePath();

// Writes the file for the open packet (name, archiver, flags from PacketState(), the current PacketInfo),
// created or truncated, and holds it open. False when it cannot be created.
bool WriteRestartFile();
// The same for reply building: the host information's base name and the 16-byte head only.
bool WriteRestartHead(const std::string& baseName);
// Rewrites byte 14 with PacketState().repliesLoaded in the held file.
void UpdateRestartRepliesLoaded();
// Closes the held file (it stays on disk).
void CloseRestartFile();
// Closes the held file and deletes it.
void DeleteRestartFile();
// Reads up to 256 bytes of the held file from its start, then closes and deletes it (closing a packet);
// the bytes let a failed packing write it again.
std::vector<uint8_t> TakeRestartFile();
// Writes the remembered bytes as a new restart file. False when it cannot be created.
bool RestoreRestartFile(const std::vector<uint8_t>& bytes);

// What start-up reads of a restart file: its first 16 bytes. Nothing when there is no file or it is
// shorter than the name.
struct RestartHead {
  std::string name;
  uint8_t archiverCode = 0;
  uint8_t repliesLoaded = 0;
  uint8_t replyBuildMode = 0;
};
std::optional<RestartHead> ReadRestartHead();

}  // namespace packets
