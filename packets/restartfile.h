// The restart file in the work directory: which packet is open, so that a run that stops without closing
// it can be taken up again. Opening writes it and holds it open, with a lock that tells other copies of
// the program it is in use, until the packet is closed; the reply work file is locked the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "packets/packetinfo.h"

namespace packets {

// The file as this program writes it. The first 144 bytes keep the classic layout (the name cut to 12
// characters, the classic record), so that byte 14 is rewritten in place as ever; the whole name and the
// whole record follow behind a mark. A file without the mark is of the classic layout: 144 bytes when
// written by opening, 16 by reply building.
struct RestartRecord {
  char name[13];  // the packet file name, or the host information's base name when building replies
  uint8_t archiverCode;
  uint8_t repliesLoaded;
  uint8_t replyBuildMode;
  ClassicPacketInfo classicInfo;  // zero when building replies
  char mark[8];                   // "CorRst" 0x1A and the version, 2
  char fullName[256];
  PacketInfo packetInfo;  // zero when building replies
};
inline constexpr size_t kRestartRecordSize = 1009;
static_assert(sizeof(RestartRecord) == kRestartRecordSize);
static_assert(offsetof(RestartRecord, archiverCode) == 13);
static_assert(offsetof(RestartRecord, repliesLoaded) == 14);
static_assert(offsetof(RestartRecord, replyBuildMode) == 15);
static_assert(offsetof(RestartRecord, classicInfo) == 16);
static_assert(offsetof(RestartRecord, mark) == 144);
static_assert(offsetof(RestartRecord, fullName) == 152);
static_assert(offsetof(RestartRecord, packetInfo) == 408);

// The first 16 bytes: all a classic file written by reply building holds.
inline constexpr size_t kRestartHeadSize = offsetof(RestartRecord, classicInfo);

// workDir + "~RESTART.COR".
std::string RestartFilePath();

// Writes the file for the open packet (name, archiver, flags from PacketState(), the current PacketInfo),
// created or truncated, and holds it open and locked. False when it cannot be created.
bool WriteRestartFile();
// The same for reply building: the host information's base name, no packet record.
bool WriteRestartHead(const std::string& baseName);
// Rewrites byte 14 with PacketState().repliesLoaded in the held file.
void UpdateRestartRepliesLoaded();
// Locks the reply work file at path while the packet is open (after each loading of the reply store,
// which may have made the file anew); nothing when it cannot be locked.
void LockReplyWorkFile(const std::string& path);
// Closes the held file (it stays on disk) and releases both locks.
void CloseRestartFile();
// Closes the held file, releases both locks and deletes it.
void DeleteRestartFile();
// Reads up to the whole held file from its start, then closes and deletes it (closing a packet); the bytes
// let a failed packing write it again.
std::vector<uint8_t> TakeRestartFile();
// Writes the remembered bytes as a new restart file, the packet file's name replaced by fileName (closing
// may have renamed it). False when it cannot be created.
bool RestoreRestartFile(const std::vector<uint8_t>& bytes, const std::string& fileName);

// What a restart file holds, of either layout. packetInfo is zero when the file has no record.
struct RestartContents {
  std::string name;
  uint8_t archiverCode = 0;
  uint8_t repliesLoaded = 0;
  uint8_t replyBuildMode = 0;
  PacketInfo packetInfo{};
};
// Nothing when there is no file or it is shorter than the classic name.
std::optional<RestartContents> ReadRestartFile();
// The contents of restart file bytes; nothing when they are shorter than the classic name.
std::optional<RestartContents> RestartContentsOf(const std::vector<uint8_t>& bytes);

// What start-up reads of a restart file.
using RestartHead = RestartContents;
std::optional<RestartHead> ReadRestartHead();

}  // namespace packets
