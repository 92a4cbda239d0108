// The records of a Blue Wave mail packet: the information header and area records of the .INF file,
// the area index of the .MIX file and the message records of the .FTI file. All packed and little-endian;
// text fields are NUL-terminated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/infoblock.h"
#include "model/records.h"
#include "platform/endian.h"

namespace formats::bluewave {

using platform::LeU16;
using platform::LeU32;

// The information header at the start of the .INF file is the model's packet information block (a
// longer header says so in infoHeaderLength).
using InfHeader = model::PacketInfoBlock;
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
static_assert(kFtiRecordSize == model::kClassicMessageRecordLength);

// FidoNet message attributes of the .FTI.
inline constexpr uint16_t kAttrPrivate = 0x0001, kAttrCrash = 0x0002, kAttrReceived = 0x0004, kAttrSent = 0x0008,
                          kAttrFileAttach = 0x0010, kAttrKillSent = 0x0080, kAttrLocal = 0x0100, kAttrHold = 0x0200,
                          kAttrFileRequest = 0x0800;

}  // namespace formats::bluewave
