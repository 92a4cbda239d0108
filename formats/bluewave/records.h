// The records of a Blue Wave mail packet: the information header and area records of the .INF file,
// the area index of the .MIX file and the message records of the .FTI file. All packed and little-endian;
// text fields are NUL-terminated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/records.h"
#include "platform/endian.h"

namespace formats::bluewave {

using platform::LeU16;
using platform::LeU32;

// The information header at the start of the .INF file (1230 bytes in every version we meet; a longer
// header says so in infoHeaderLength).
struct InfHeader {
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
  uint8_t reserved[228];
};
static_assert(sizeof(InfHeader) == model::kPacketInfoSize);
static_assert(offsetof(InfHeader, readerFiles) == 1);
static_assert(offsetof(InfHeader, hostData) == 66);
static_assert(offsetof(InfHeader, archiverType) == 75);
static_assert(offsetof(InfHeader, loginName) == 76);
static_assert(offsetof(InfHeader, aliasName) == 119);
static_assert(offsetof(InfHeader, password) == 162);
static_assert(offsetof(InfHeader, passwordType) == 183);
static_assert(offsetof(InfHeader, zone) == 184);
static_assert(offsetof(InfHeader, point) == 190);
static_assert(offsetof(InfHeader, sysopName) == 192);
static_assert(offsetof(InfHeader, controlFlags) == 233);
static_assert(offsetof(InfHeader, systemName) == 235);
static_assert(offsetof(InfHeader, maxFileRequests) == 300);
static_assert(offsetof(InfHeader, qwkMarker) == 301);
static_assert(offsetof(InfHeader, unused1) == 303);
static_assert(offsetof(InfHeader, userOptionFlags) == 307);
static_assert(offsetof(InfHeader, keywords) == 309);
static_assert(offsetof(InfHeader, filters) == 519);
static_assert(offsetof(InfHeader, macros) == 729);
static_assert(offsetof(InfHeader, netmailFlags) == 969);
static_assert(offsetof(InfHeader, credits) == 971);
static_assert(offsetof(InfHeader, debits) == 973);
static_assert(offsetof(InfHeader, canForward) == 975);
static_assert(offsetof(InfHeader, infoHeaderLength) == 976);
static_assert(offsetof(InfHeader, areaRecordLength) == 978);
static_assert(offsetof(InfHeader, indexRecordLength) == 980);
static_assert(offsetof(InfHeader, messageRecordLength) == 982);
static_assert(offsetof(InfHeader, usesUploadFile) == 984);
static_assert(offsetof(InfHeader, fromToLength) == 985);
static_assert(offsetof(InfHeader, subjectLength) == 986);
static_assert(offsetof(InfHeader, packetId) == 987);
static_assert(offsetof(InfHeader, fileListType) == 996);
static_assert(offsetof(InfHeader, autoMacros) == 997);
static_assert(offsetof(InfHeader, maxPacketSize) == 1000);
static_assert(offsetof(InfHeader, reserved) == 1002);

inline constexpr uint32_t kInfHeaderSize = sizeof(InfHeader);

// controlFlags
inline constexpr uint16_t kNoOfflineConfig = 0x0001, kNoFileRequests = 0x0002;
// netmailFlags, in the order of the model's netmailAllowed bytes.
inline constexpr uint16_t kNetmailBits[7] = {0x0002, 0x1000, 0x0400, 0x0200, 0x0080, 0x0010, 0x0800};
inline constexpr uint8_t kColourFileList = 2;

// The area records after the header are the model's area records (the model took the Blue Wave shape);
// a packet may space them further apart than their 80 bytes.
using InfAreaRecord = model::AreaRecord;
inline constexpr uint32_t kInfAreaRecordSize = sizeof(InfAreaRecord);

// The .MIX file is the model's area index as it stands.
using MixRecord = model::AreaIndexRecord;
inline constexpr uint32_t kMixRecordSize = sizeof(MixRecord);

// One message of the .FTI file.
struct FtiRecord {
  char from[36];
  char to[36];
  char subject[72];
  char date[20];  // free text as the host wrote it
  LeU16 number;
  LeU16 replyTo;
  LeU16 replyAt;
  LeU32 textOffset;  // i32 in the .DAT
  LeU32 textLength;  // i32, the leading blank included
  LeU16 attributes;  // FidoNet attributes
  LeU16 origZone;
  LeU16 origNet;
  LeU16 origNode;
};
static_assert(sizeof(FtiRecord) == 186);
static_assert(offsetof(FtiRecord, to) == 36);
static_assert(offsetof(FtiRecord, subject) == 72);
static_assert(offsetof(FtiRecord, date) == 144);
static_assert(offsetof(FtiRecord, number) == 164);
static_assert(offsetof(FtiRecord, replyTo) == 166);
static_assert(offsetof(FtiRecord, replyAt) == 168);
static_assert(offsetof(FtiRecord, textOffset) == 170);
static_assert(offsetof(FtiRecord, textLength) == 174);
static_assert(offsetof(FtiRecord, attributes) == 178);
static_assert(offsetof(FtiRecord, origZone) == 180);
static_assert(offsetof(FtiRecord, origNet) == 182);
static_assert(offsetof(FtiRecord, origNode) == 184);

inline constexpr uint32_t kFtiRecordSize = sizeof(FtiRecord);

// FidoNet message attributes of the .FTI.
inline constexpr uint16_t kAttrPrivate = 0x0001, kAttrCrash = 0x0002, kAttrReceived = 0x0004, kAttrSent = 0x0008,
                          kAttrFileAttach = 0x0010, kAttrKillSent = 0x0080, kAttrLocal = 0x0100, kAttrHold = 0x0200,
                          kAttrFileRequest = 0x0800;

}  // namespace formats::bluewave
