// packets.inf: what the program learned about each packet the last time it was open, one 128-byte
// record per packet in the data directory, no header. An empty name marks a free record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "packets/packetentry.h"
#include "platform/endian.h"
#include "platform/files.h"

namespace packets {

using platform::LeU16;
using platform::LeU32;

struct PacketInfo {
  char fileName[13];      // the packet file name with its extension
  LeU32 packetSize;       // signed: the packet file's size when the record was written
  char description[71];   // the user's description, at most 70 characters
  uint8_t packetType;     // 1 Blue Wave, 2 Hippo, 3 OMEN, 4 QWK, 5 SOUP
  LeU16 totalMessages;
  LeU16 personalMessages;
  uint8_t percentRead;    // 0..100
  uint8_t keptUnpacked;
  LeU16 packetSerial;     // signed: the packet object's serial
  LeU32 packetTime;       // the packet file's modification time
  uint8_t archiverType;   // archiver code (archivers.h)
  char replyBaseName[26]; // base name of the reply packet
};
inline constexpr size_t kPacketInfoRecordSize = 128;
static_assert(sizeof(PacketInfo) == kPacketInfoRecordSize);
static_assert(offsetof(PacketInfo, packetSize) == 13);
static_assert(offsetof(PacketInfo, description) == 17);
static_assert(offsetof(PacketInfo, packetType) == 88);
static_assert(offsetof(PacketInfo, totalMessages) == 89);
static_assert(offsetof(PacketInfo, personalMessages) == 91);
static_assert(offsetof(PacketInfo, percentRead) == 93);
static_assert(offsetof(PacketInfo, keptUnpacked) == 94);
static_assert(offsetof(PacketInfo, packetSerial) == 95);
static_assert(offsetof(PacketInfo, packetTime) == 97);
static_assert(offsetof(PacketInfo, archiverType) == 101);
static_assert(offsetof(PacketInfo, replyBaseName) == 102);

// The record of the packet being listed, opened or closed (one for the run). Zero it with
// `CurrentPacketInfo() = PacketInfo{}`.
PacketInfo& CurrentPacketInfo();

// The signed fields as numbers.
inline int32_t PacketSizeOf(const PacketInfo& record) { return int32_t(uint32_t(record.packetSize)); }
inline int16_t PacketSerialOf(const PacketInfo& record) { return int16_t(uint16_t(record.packetSerial)); }

// dataDir + "packets.inf".
std::string PacketsInfPath();

// The reply packet extension of a packet type without its dot: "new" (1), "hra" (2), "rep" (4, 5);
// empty for OMEN (its reply packet carries the archiver's extension) and anything else.
std::string ReplyExtensionOf(uint8_t packetType);

// Whether the reply packet of a record lies in replyPacketDir: for OMEN any "return" + the 5th and 6th
// characters of fileName + ".*"; otherwise replyBaseName + "." + ReplyExtensionOf(packetType).
bool ReplyPacketExists(const PacketInfo& record);

// The file packets.inf, held open for update while the list runs or a packet is closed. Records are
// numbered from 1; a truncated last record does not count.
class PacketsInf {
 public:
  // Opens dataDir's packets.inf for update, creating it when missing; false when neither works.
  bool Open();
  bool Open(const std::string& path);
  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }

  uint32_t Count() const;
  bool Read(uint32_t number, PacketInfo& record);
  // Writes record number (1..Count()); number 0 or Count()+1 appends. False on a failed write.
  bool Write(uint32_t number, const PacketInfo& record);
  // Cuts record number out of the file: later records move down and the file gets 128 bytes shorter.
  bool Remove(uint32_t number);
  // The number of the first record whose fileName equals name (exactly, or ignoring case), 0 when none.
  // With a record given, the found record is read into it.
  uint32_t Find(std::string_view name, bool ignoreCase, PacketInfo* record = nullptr);

 private:
  platform::File file_;
};

// Links the listed files of packetDir to their records: a record whose file is listed with the same size
// gives that entry its infoRecord (and its replyExists), a kept-unpacked mark is cleared; every other
// record is stale, is emptied, and then cut out of the file by CompactPacketsInf.
void ReconcilePacketsInf(PacketsInf& inf, std::vector<PacketListEntry>& entries);
// Cuts every record with an empty name out of the file and renumbers the entries' infoRecord to match.
void CompactPacketsInf(PacketsInf& inf, std::vector<PacketListEntry>& entries);

// Stores the record of a packet at close: in place over the first record whose fileName equals
// record.fileName exactly, appended when there is none. False when packets.inf cannot be opened or written.
bool StorePacketInfo(const PacketInfo& record);

}  // namespace packets
