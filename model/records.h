// The shapes every packet format is converted into: areas, the area index, message flag words and the
// header of the selected message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/headertable.h"
#include "platform/endian.h"

namespace model {

using platform::LeU16;
using platform::LeU32;

struct AreaRecord {
  char areaNumber[6];
  char areaTag[21];
  char areaTitle[50];
  LeU16 areaFlags;
  uint8_t networkType;  // 0 FidoNet-style or local, 1 Internet
};
static_assert(sizeof(AreaRecord) == 80);
static_assert(offsetof(AreaRecord, areaTag) == 6);
static_assert(offsetof(AreaRecord, areaTitle) == 27);
static_assert(offsetof(AreaRecord, areaFlags) == 77);
static_assert(offsetof(AreaRecord, networkType) == 79);

// areaFlags
inline constexpr uint16_t kAreaActive = 0x0001, kAreaAlias = 0x0002, kAreaAnyName = 0x0004,
                          kAreaNetworked = 0x0008, kAreaNetmail = 0x0010, kAreaPostAllowed = 0x0020,
                          kAreaNoPrivate = 0x0040, kAreaNoPublic = 0x0080, kAreaNoTaglines = 0x0100;

// The format-independent attribute word of an area.
inline constexpr uint16_t kAttrAlias = 0x001, kAttrAnyName = 0x002, kAttrNetworked = 0x004, kAttrNetmail = 0x008,
                          kAttrNoPrivate = 0x010, kAttrPrivateOnly = 0x020, kAttrReadOnly = 0x040,
                          kAttrNoTaglines = 0x080, kAttrInternet = 0x100;

struct AreaIndexRecord {
  char areaNumber[6];
  LeU16 messageCount;
  LeU16 personalCount;
  LeU32 firstMessageRef;  // Blue Wave: byte offset in the .mix-ordered record file; others: messages before
};
static_assert(sizeof(AreaIndexRecord) == 14);
static_assert(offsetof(AreaIndexRecord, messageCount) == 6);
static_assert(offsetof(AreaIndexRecord, personalCount) == 8);
static_assert(offsetof(AreaIndexRecord, firstMessageRef) == 10);

// Message flag word (low byte: states, high byte: marks).
inline constexpr uint16_t kMsgRead = 0x0001, kMsgReplied = 0x0002, kMsgPersonal = 0x0004, kMsgSaved = 0x0010,
                          kMsgPrinted = 0x0020, kMarkSave = 0x0100, kMarkReply = 0x0200, kMarkPrint = 0x0400,
                          kMarkDelete = 0x0800, kMsgFiltered = 0x8000;

struct MessageHeader {
  LeU32 number;
  char from[100];
  char to[100];
  char subject[100];
  char dateText[20];
  LeU16 area;
  LeU32 replyTo;
  LeU32 nextReply;
  LeU32 textOffset;
  LeU32 textLength;
  LeU16 messageFlags;  // 0x0001 private
  LeU16 origZone;
  LeU16 origNet;
  LeU16 origNode;
};
static_assert(sizeof(MessageHeader) == 350);
static_assert(offsetof(MessageHeader, from) == 4);
static_assert(offsetof(MessageHeader, to) == 104);
static_assert(offsetof(MessageHeader, subject) == 204);
static_assert(offsetof(MessageHeader, dateText) == 304);
static_assert(offsetof(MessageHeader, area) == 324);
static_assert(offsetof(MessageHeader, replyTo) == 326);
static_assert(offsetof(MessageHeader, nextReply) == 330);
static_assert(offsetof(MessageHeader, textOffset) == 334);
static_assert(offsetof(MessageHeader, textLength) == 338);
static_assert(offsetof(MessageHeader, messageFlags) == 342);
static_assert(offsetof(MessageHeader, origZone) == 344);
static_assert(offsetof(MessageHeader, origNode) == 348);

inline constexpr uint16_t kMessagePrivate = 0x0001;

// The header of the selected message (one for the run).
MessageHeader& CurrentHeader();

HeaderTableState& HeaderTable();

inline constexpr size_t kPacketInfoSize = 1230;  // laid out as the Blue Wave .inf header

}  // namespace model
