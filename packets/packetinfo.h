// packets.inf: what the program learned about each packet the last time it was open, one record per packet
// in the data directory. An empty name marks a free record. The file has a header naming its layout; one
// without it (as earlier versions wrote it: 128-byte records only) is read and written anew in ours.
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

// The record in the layout of this program (version 2 of packets.inf): the classic record's fields in
// their order, with room for whole Linux file names, which the classic 13 bytes would cut (a cut name no
// longer matches its packet, and the record would be dropped as stale).
struct PacketInfo {
  char fileName[256];      // the packet file name with its extension
  LeU32 packetSize;        // signed: the packet file's size when the record was written
  char description[71];    // the user's description, at most 70 characters
  uint8_t packetType;      // 1 Blue Wave, 2 Hippo, 3 OMEN, 4 QWK, 5 SOUP
  LeU16 totalMessages;
  LeU16 personalMessages;
  uint8_t percentRead;     // 0..100
  uint8_t keptUnpacked;
  LeU16 packetSerial;      // signed: the packet object's serial
  LeU32 packetTime;        // the packet file's modification time
  uint8_t archiverType;    // archiver code (archivers.h)
  char replyBaseName[256]; // base name of the reply packet
};
inline constexpr size_t kPacketInfoRecordSize = 601;
static_assert(sizeof(PacketInfo) == kPacketInfoRecordSize);
static_assert(offsetof(PacketInfo, packetSize) == 256);
static_assert(offsetof(PacketInfo, description) == 260);
static_assert(offsetof(PacketInfo, packetType) == 331);
static_assert(offsetof(PacketInfo, totalMessages) == 332);
static_assert(offsetof(PacketInfo, personalMessages) == 334);
static_assert(offsetof(PacketInfo, percentRead) == 336);
static_assert(offsetof(PacketInfo, keptUnpacked) == 337);
static_assert(offsetof(PacketInfo, packetSerial) == 338);
static_assert(offsetof(PacketInfo, packetTime) == 340);
static_assert(offsetof(PacketInfo, archiverType) == 344);
static_assert(offsetof(PacketInfo, replyBaseName) == 345);

// The classic 128-byte record: packets.inf files without a header hold these, and the restart file
// carries one.
struct ClassicPacketInfo {
  char fileName[13];
  LeU32 packetSize;
  char description[71];
  uint8_t packetType;
  LeU16 totalMessages;
  LeU16 personalMessages;
  uint8_t percentRead;
  uint8_t keptUnpacked;
  LeU16 packetSerial;
  LeU32 packetTime;
  uint8_t archiverType;
  char replyBaseName[26];
};
inline constexpr size_t kClassicPacketInfoSize = 128;
static_assert(sizeof(ClassicPacketInfo) == kClassicPacketInfoSize);
static_assert(offsetof(ClassicPacketInfo, packetSize) == 13);
static_assert(offsetof(ClassicPacketInfo, description) == 17);
static_assert(offsetof(ClassicPacketInfo, packetType) == 88);
static_assert(offsetof(ClassicPacketInfo, totalMessages) == 89);
static_assert(offsetof(ClassicPacketInfo, personalMessages) == 91);
static_assert(offsetof(ClassicPacketInfo, percentRead) == 93);
static_assert(offsetof(ClassicPacketInfo, keptUnpacked) == 94);
static_assert(offsetof(ClassicPacketInfo, packetSerial) == 95);
static_assert(offsetof(ClassicPacketInfo, packetTime) == 97);
static_assert(offsetof(ClassicPacketInfo, archiverType) == 101);
static_assert(offsetof(ClassicPacketInfo, replyBaseName) == 102);

// Between the two layouts; names longer than the classic fields are cut on the way there.
PacketInfo FromClassic(const ClassicPacketInfo& classic);
ClassicPacketInfo ToClassic(const PacketInfo& record);

// The header that starts a packets.inf of this program's layout. A file without it holds classic records.
struct PacketsInfHeader {
  char magic[8];       // "CorPInf" and 0x1A
  LeU16 version;       // 2
  LeU16 headerSize;    // 16
  LeU16 recordSize;    // kPacketInfoRecordSize
  uint8_t reserved[2];
};
inline constexpr size_t kPacketsInfHeaderSize = 16;
inline constexpr uint16_t kPacketsInfVersion = 2;
static_assert(sizeof(PacketsInfHeader) == kPacketsInfHeaderSize);
static_assert(offsetof(PacketsInfHeader, version) == 8);
static_assert(offsetof(PacketsInfHeader, recordSize) == 12);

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
// Whether the packets of the type are named by the board's identification characters (OMEN).
bool NamedByBoardId(uint8_t packetType);

// Whether the reply packet of a record lies in replyPacketDir: for OMEN any "return" + the 5th and 6th
// characters of fileName + ".*"; otherwise replyBaseName + "." + ReplyExtensionOf(packetType).
bool ReplyPacketExists(const PacketInfo& record);

// The file packets.inf, held open for update while the list runs or a packet is closed. Records are
// numbered from 1; a truncated last record does not count.
class PacketsInf {
 public:
  // Opens dataDir's packets.inf for update, creating it when missing; false when neither works, or when
  // the file is of a later layout than this program knows (it is then left as it is). A file of classic
  // records is first written anew in this program's layout (through a new file renamed over it).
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
