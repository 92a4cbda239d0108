// The packet information block: what a packet says of its board and of the user there. The model took
// the Blue Wave shapes, so it is laid out as the Blue Wave information header (1230 bytes in every version
// we meet); it heads the host information file every format leaves in the data directory, and each format
// fills the fields it knows. Packed, little-endian; text fields NUL-terminated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/records.h"
#include "platform/endian.h"

namespace model {

struct PacketInfoBlock {
  uint8_t version;
  char readerFiles[5][13];  // files to show as bulletins
  uint8_t hostData[9];
  uint8_t archiverType;  // written into our host information copy
  char loginName[43];
  char aliasName[43];
  char password[21];     // each character stored 10 lower
  uint8_t passwordType;  // 0 none, 1 door, 2 reader, 3 both
  LeU16 zone, net, node, point;
  char sysopName[41];
  LeU16 controlFlags;
  char systemName[65];
  uint8_t maxFileRequests;
  LeU16 qwkMarker;
  uint8_t unused1[4];
  LeU16 userOptionFlags;
  char keywords[10][21];
  char filters[10][21];
  char macros[3][80];
  LeU16 netmailFlags;
  LeU16 credits;
  LeU16 debits;
  uint8_t canForward;
  LeU16 infoHeaderLength;     // 0 in older packets: 1230
  LeU16 areaRecordLength;     // 0 in older packets: 80
  LeU16 indexRecordLength;    // 0 in older packets: 14
  LeU16 messageRecordLength;  // 0 in older packets: 186
  uint8_t usesUploadFile;
  uint8_t fromToLength;
  uint8_t subjectLength;
  char packetId[9];      // a length byte and up to 8 characters, or plain text, or empty
  uint8_t fileListType;  // 2 = colour
  uint8_t autoMacros[3];
  uint8_t maxPacketSize[2];  // i16, kilobytes
  // Kept only in our host information copy of a QWK board (zero elsewhere): what its DOOR.ID said, which
  // reply building needs without the packet.
  char doorControlName[26];
  uint8_t doorFlags;  // kDoorAcceptsChanges, kDoorMixedCase
  uint8_t reserved[201];
};
static_assert(sizeof(PacketInfoBlock) == model::kPacketInfoSize);
static_assert(offsetof(PacketInfoBlock, readerFiles) == 1);
static_assert(offsetof(PacketInfoBlock, hostData) == 66);
static_assert(offsetof(PacketInfoBlock, archiverType) == 75);
static_assert(offsetof(PacketInfoBlock, loginName) == 76);
static_assert(offsetof(PacketInfoBlock, aliasName) == 119);
static_assert(offsetof(PacketInfoBlock, password) == 162);
static_assert(offsetof(PacketInfoBlock, passwordType) == 183);
static_assert(offsetof(PacketInfoBlock, zone) == 184);
static_assert(offsetof(PacketInfoBlock, point) == 190);
static_assert(offsetof(PacketInfoBlock, sysopName) == 192);
static_assert(offsetof(PacketInfoBlock, controlFlags) == 233);
static_assert(offsetof(PacketInfoBlock, systemName) == 235);
static_assert(offsetof(PacketInfoBlock, maxFileRequests) == 300);
static_assert(offsetof(PacketInfoBlock, qwkMarker) == 301);
static_assert(offsetof(PacketInfoBlock, unused1) == 303);
static_assert(offsetof(PacketInfoBlock, userOptionFlags) == 307);
static_assert(offsetof(PacketInfoBlock, keywords) == 309);
static_assert(offsetof(PacketInfoBlock, filters) == 519);
static_assert(offsetof(PacketInfoBlock, macros) == 729);
static_assert(offsetof(PacketInfoBlock, netmailFlags) == 969);
static_assert(offsetof(PacketInfoBlock, credits) == 971);
static_assert(offsetof(PacketInfoBlock, debits) == 973);
static_assert(offsetof(PacketInfoBlock, canForward) == 975);
static_assert(offsetof(PacketInfoBlock, infoHeaderLength) == 976);
static_assert(offsetof(PacketInfoBlock, areaRecordLength) == 978);
static_assert(offsetof(PacketInfoBlock, indexRecordLength) == 980);
static_assert(offsetof(PacketInfoBlock, messageRecordLength) == 982);
static_assert(offsetof(PacketInfoBlock, usesUploadFile) == 984);
static_assert(offsetof(PacketInfoBlock, fromToLength) == 985);
static_assert(offsetof(PacketInfoBlock, subjectLength) == 986);
static_assert(offsetof(PacketInfoBlock, packetId) == 987);
static_assert(offsetof(PacketInfoBlock, fileListType) == 996);
static_assert(offsetof(PacketInfoBlock, autoMacros) == 997);
static_assert(offsetof(PacketInfoBlock, maxPacketSize) == 1000);
static_assert(offsetof(PacketInfoBlock, doorControlName) == 1002);
static_assert(offsetof(PacketInfoBlock, doorFlags) == 1028);
static_assert(offsetof(PacketInfoBlock, reserved) == 1029);

inline constexpr uint8_t kDoorAcceptsChanges = 0x01, kDoorMixedCase = 0x02;

// The record lengths of the Blue Wave shapes, which the block's length fields name (0 in older packets).
inline constexpr uint16_t kClassicAreaRecordLength = 80, kClassicIndexRecordLength = 14,
                          kClassicMessageRecordLength = 186;

}  // namespace model
