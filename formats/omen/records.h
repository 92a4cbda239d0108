// The fixed records of an OMEN packet: the system file's header and area records, and the reply header
// the board takes back. Texts carry a length byte and no terminator.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/endian.h"

namespace formats::omen {

using platform::LeU16;

struct SystemHeader {
  uint8_t nameLength;  // at most 40
  char name[40];
};
static_assert(sizeof(SystemHeader) == 41);

struct SystemArea {
  uint8_t number;      // the board number's low byte
  uint8_t flags;       // kBoard* below
  uint8_t numberHigh;  // the board number's high byte (boards above 255)
  uint8_t nameLength;
  char name[16];
};
static_assert(sizeof(SystemArea) == 20);
static_assert(offsetof(SystemArea, numberHigh) == 2);
static_assert(offsetof(SystemArea, name) == 4);

inline constexpr uint8_t kBoardPost = 0x01, kBoardPrivateOnly = 0x04, kBoardPublicOnly = 0x08,
                         kBoardNetmail = 0x10, kBoardAnyName = 0x20, kBoardSelected = 0x40;

struct ReplyHeader {
  uint8_t flags;      // kReply* below
  LeU16 board;        // the board number: low byte, then the high byte in the move-board byte
  LeU16 replyToLow;   // the answered message's number, low 16 bits
  uint8_t toLength;
  char to[35];
  uint8_t subjectLength;
  char subject[72];
  LeU16 destZone;
  LeU16 destNet;
  LeU16 destNode;
  uint8_t netmailFlags;  // kNetmail* below
  uint8_t senderLength;
  char sender[22];  // an alias of at most 20 characters
  LeU16 replyToHigh;
  uint8_t unused[4];
};
static_assert(sizeof(ReplyHeader) == 150);
static_assert(offsetof(ReplyHeader, board) == 1);
static_assert(offsetof(ReplyHeader, replyToLow) == 3);
static_assert(offsetof(ReplyHeader, toLength) == 5);
static_assert(offsetof(ReplyHeader, subjectLength) == 41);
static_assert(offsetof(ReplyHeader, subject) == 42);
static_assert(offsetof(ReplyHeader, destZone) == 114);
static_assert(offsetof(ReplyHeader, destNode) == 118);
static_assert(offsetof(ReplyHeader, netmailFlags) == 120);
static_assert(offsetof(ReplyHeader, senderLength) == 121);
static_assert(offsetof(ReplyHeader, sender) == 122);
static_assert(offsetof(ReplyHeader, replyToHigh) == 144);

inline constexpr uint8_t kReplyActive = 0x01, kReplyPrivate = 0x10, kReplySender = 0x20;
inline constexpr uint8_t kNetmailKillSent = 0x01, kNetmailCrash = 0x02;
inline constexpr size_t kSenderLength = 20;   // what the board takes of an alias
inline constexpr size_t kSubjectLength = 71;  // what the reply store keeps of a subject
inline constexpr uint32_t kMostReplies = 100;  // reply texts MSGxy00 to MSGxy99

// Newmsg file control characters.
inline constexpr char kHeaderStart = 1, kTextStart = 2, kMessageEnd = 3, kEndOfFile = 26;

}  // namespace formats::omen
