// The records of a JAM message base, as the four files hold them (little-endian, packed).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/endian.h"

namespace formats::jam {

using platform::LeU16;
using platform::LeU32;

inline constexpr char kSignature[4] = {'J', 'A', 'M', 0};
inline constexpr uint32_t kRemoved = 0xFFFFFFFF;  // the header offset of a removed message
inline constexpr uint32_t kNoCrc = 0xFFFFFFFF;    // a CRC field with no text behind it

// The .jhr starts with this header.
struct BaseHeader {
  char signature[4];
  LeU32 dateCreated;
  LeU32 modCounter;   // one more for every change to the base
  LeU32 activeMsgs;   // messages not removed
  LeU32 passwordCrc;
  LeU32 baseMsgNum;   // the number of the message at .jdx position 0
  uint8_t reserved[1000];
};
static_assert(sizeof(BaseHeader) == 1024);
static_assert(offsetof(BaseHeader, dateCreated) == 4);
static_assert(offsetof(BaseHeader, modCounter) == 8);
static_assert(offsetof(BaseHeader, activeMsgs) == 12);
static_assert(offsetof(BaseHeader, passwordCrc) == 16);
static_assert(offsetof(BaseHeader, baseMsgNum) == 20);
static_assert(offsetof(BaseHeader, reserved) == 24);

// One message header in the .jhr; its subfields follow it.
struct MessageHeader {
  char signature[4];
  LeU16 revision;  // 1
  LeU16 reservedWord;
  LeU32 subfieldLen;  // bytes of the subfields that follow
  LeU32 timesRead;
  LeU32 msgIdCrc;
  LeU32 replyCrc;
  LeU32 replyTo;
  LeU32 reply1st;
  LeU32 replyNext;
  LeU32 dateWritten;
  LeU32 dateReceived;
  LeU32 dateProcessed;
  LeU32 messageNumber;
  LeU32 attribute;
  LeU32 attribute2;
  LeU32 offset;  // of the text in the .jdt
  LeU32 txtLen;
  LeU32 passwordCrc;
  LeU32 cost;
};
static_assert(sizeof(MessageHeader) == 76);
static_assert(offsetof(MessageHeader, revision) == 4);
static_assert(offsetof(MessageHeader, subfieldLen) == 8);
static_assert(offsetof(MessageHeader, timesRead) == 12);
static_assert(offsetof(MessageHeader, msgIdCrc) == 16);
static_assert(offsetof(MessageHeader, replyCrc) == 20);
static_assert(offsetof(MessageHeader, replyTo) == 24);
static_assert(offsetof(MessageHeader, reply1st) == 28);
static_assert(offsetof(MessageHeader, replyNext) == 32);
static_assert(offsetof(MessageHeader, dateWritten) == 36);
static_assert(offsetof(MessageHeader, dateReceived) == 40);
static_assert(offsetof(MessageHeader, dateProcessed) == 44);
static_assert(offsetof(MessageHeader, messageNumber) == 48);
static_assert(offsetof(MessageHeader, attribute) == 52);
static_assert(offsetof(MessageHeader, attribute2) == 56);
static_assert(offsetof(MessageHeader, offset) == 60);
static_assert(offsetof(MessageHeader, txtLen) == 64);
static_assert(offsetof(MessageHeader, passwordCrc) == 68);
static_assert(offsetof(MessageHeader, cost) == 72);

// The head of one subfield; its data (no terminator) follows.
struct SubfieldHeader {
  LeU16 loId;
  LeU16 hiId;
  LeU32 datLen;
};
static_assert(sizeof(SubfieldHeader) == 8);
static_assert(offsetof(SubfieldHeader, datLen) == 4);

// One .jdx record per message position.
struct IndexRecord {
  LeU32 userCrc;    // of the addressee's name in lower case
  LeU32 hdrOffset;  // kRemoved for a removed message
};
static_assert(sizeof(IndexRecord) == 8);
static_assert(offsetof(IndexRecord, hdrOffset) == 4);

// One .jlr record per user; the two positions are message numbers.
struct LastRead {
  LeU32 userCrc;
  LeU32 userId;
  LeU32 lastReadMsg;
  LeU32 highReadMsg;
};
static_assert(sizeof(LastRead) == 16);
static_assert(offsetof(LastRead, userId) == 4);
static_assert(offsetof(LastRead, lastReadMsg) == 8);
static_assert(offsetof(LastRead, highReadMsg) == 12);

// Subfield ids the reader reads and writes.
enum SubfieldId : uint16_t {
  kOriginAddress = 0,
  kDestAddress = 1,
  kSenderName = 2,
  kReceiverName = 3,
  kMsgId = 4,
  kReplyId = 5,
  kSubject = 6,
};

// Message attribute bits.
inline constexpr uint32_t kAttrLocal = 0x00000001, kAttrPrivate = 0x00000004, kAttrSent = 0x00000010,
                          kAttrDeleted = 0x80000000;

}  // namespace formats::jam
