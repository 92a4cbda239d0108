// The reply store: every reply or new message waits in a reply work file (a 256-byte header, then one
// 320-byte record per message, laid out as the Blue Wave upload file whatever the packet's format) and one
// reply text file per message, both in the reply work directory, until the reply packet is built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/endian.h"

namespace model {

using platform::LeU16;
using platform::LeU32;

inline constexpr size_t kReplyFileHeaderSize = 256;
inline constexpr size_t kStoredReplySize = 320;

// Offset of stored reply r (1-based) in the reply work file.
inline constexpr int64_t StoredReplyOffset(uint32_t r) {
  return int64_t(kReplyFileHeaderSize) + int64_t(r - 1) * int64_t(kStoredReplySize);
}

// The reply work file's header. Blue Wave fills it for its host; every other format leaves it zero.
struct ReplyFileHeader {
  uint8_t unused[10];
  char versionText[20];  // every character stored decreased by 10
  uint8_t readerMajor;
  uint8_t readerMinor;
  char readerName[80];
  LeU16 headerLength;  // 256
  LeU16 recordLength;  // 320
  char loginName[44];
  char aliasName[44];
  char readerTear[16];
  uint8_t padding[36];
};
static_assert(sizeof(ReplyFileHeader) == kReplyFileHeaderSize);
static_assert(offsetof(ReplyFileHeader, versionText) == 10);
static_assert(offsetof(ReplyFileHeader, readerMajor) == 30);
static_assert(offsetof(ReplyFileHeader, readerMinor) == 31);
static_assert(offsetof(ReplyFileHeader, readerName) == 32);
static_assert(offsetof(ReplyFileHeader, headerLength) == 112);
static_assert(offsetof(ReplyFileHeader, recordLength) == 114);
static_assert(offsetof(ReplyFileHeader, loginName) == 116);
static_assert(offsetof(ReplyFileHeader, aliasName) == 160);
static_assert(offsetof(ReplyFileHeader, readerTear) == 204);
static_assert(offsetof(ReplyFileHeader, padding) == 220);

// One stored message. Text fields are zero-terminated and zero-padded; a record is zeroed before it is built.
struct StoredReply {
  char from[36];
  char to[36];  // empty when the addressee is in netAddress
  char subject[72];
  LeU16 destZone;
  LeU16 destNet;
  LeU16 destNode;
  LeU16 destPoint;
  LeU16 messageAttributes;  // kStored* below
  LeU16 netmailAttributes;  // kNet* below; only with kStoredNetmail
  LeU32 dateWritten;        // program seconds
  LeU32 replyTo;            // host number of the answered message, 0 for a new message
  char fileName[13];        // the reply text file, no directory
  char areaTag[21];
  LeU16 areaFlags;  // the area's raw flag word
  char fileAttach[13];
  char userArea[6];
  uint8_t networkType;   // 1: Internet area
  char netAddress[100];  // e-mail (and SOUP) addressee, or "REPLY: " and the answered message's identifier
};
static_assert(sizeof(StoredReply) == kStoredReplySize);
static_assert(offsetof(StoredReply, to) == 36);
static_assert(offsetof(StoredReply, subject) == 72);
static_assert(offsetof(StoredReply, destZone) == 144);
static_assert(offsetof(StoredReply, destNet) == 146);
static_assert(offsetof(StoredReply, destNode) == 148);
static_assert(offsetof(StoredReply, destPoint) == 150);
static_assert(offsetof(StoredReply, messageAttributes) == 152);
static_assert(offsetof(StoredReply, netmailAttributes) == 154);
static_assert(offsetof(StoredReply, dateWritten) == 156);
static_assert(offsetof(StoredReply, replyTo) == 160);
static_assert(offsetof(StoredReply, fileName) == 164);
static_assert(offsetof(StoredReply, areaTag) == 177);
static_assert(offsetof(StoredReply, areaFlags) == 198);
static_assert(offsetof(StoredReply, fileAttach) == 200);
static_assert(offsetof(StoredReply, userArea) == 213);
static_assert(offsetof(StoredReply, networkType) == 219);
static_assert(offsetof(StoredReply, netAddress) == 220);

// StoredReply::messageAttributes: the outbound mail manager's delete mark, private, netmail (FidoNet
// netmail or Internet e-mail), and "is a reply" (set whenever replyTo is not 0).
inline constexpr uint16_t kStoredInactive = 0x0001, kStoredPrivate = 0x0002, kStoredNetmail = 0x0010,
                          kStoredIsReply = 0x0020;

// StoredReply::netmailAttributes
inline constexpr uint16_t kNetCrash = 0x0002, kNetFileAttach = 0x0010, kNetKillSent = 0x0080, kNetHold = 0x0200,
                          kNetImmediate = 0x0400, kNetFileRequest = 0x0800, kNetDirect = 0x1000;

// ReplyHeader::replyStatus
inline constexpr uint8_t kReplyPrivate = 0x01, kReplyNetmail = 0x02, kReplyInactive = 0x04, kReplyInternet = 0x10;

// ReplyHeader::netmailAttributes: the netmail choices, in the order of the packet's netmailAllowed.
inline constexpr uint8_t kChoiceCrash = 0x01, kChoiceDirect = 0x02, kChoiceImmediate = 0x04, kChoiceHold = 0x08,
                         kChoiceKillSent = 0x10, kChoiceFileAttach = 0x20, kChoiceFileRequest = 0x40;

// The netmail attribute word of each choice bit (bit i of the choices is entry i).
inline constexpr uint16_t kNetmailChoiceWords[7] = {kNetCrash,    kNetDirect,     kNetImmediate,  kNetHold,
                                                    kNetKillSent, kNetFileAttach, kNetFileRequest};

// Longest texts the reply header takes. The stored record keeps less of some of them (35 characters of the
// addressee in its to field, 99 in its net address, 71 of the subject, 20 of the area tag): the store cuts.
inline constexpr size_t kReplyFromLength = 35, kReplyToLength = 199, kReplySubjectLength = 99, kReplyDateLength = 29,
                        kReplyAreaTagLength = 60, kReplyFileNameLength = 13;

// The one reply being written, edited or read: message entry fills it before AddReply or UpdateReply,
// ReadReply fills it for the outbound mail manager, the templates show it.
struct ReplyHeader {
  std::string from;
  std::string to;  // a name, or an Internet address in e-mail and SOUP areas
  std::string subject;
  std::string dateText;  // "14 Nov 23 22:13:20" or "<unknown>"; made by ReadReply, for display only
  uint32_t replyTo = 0;
  uint16_t destZone = 0, destNet = 0, destNode = 0, destPoint = 0;
  std::string areaTag;            // selects the area
  uint8_t replyStatus = 0;        // kReply* above
  uint8_t netmailAttributes = 0;  // kChoice* above
  std::string fileName;           // the reply text file in the reply work directory
};
ReplyHeader& CurrentReplyHeader();

// What opening the reply work file found.
enum class ReplyStoreOpen : uint8_t {
  kFailed,   // neither opened nor created: no replies can be stored
  kOpened,   // an existing store; its records count
  kCreated,  // a new, empty store with a fresh header: the format may import its old reply packet now
};

// The reply work file of the open packet: reply work directory, base name, ".upl" ("omen" and the board's
// identification characters instead of the base name for OMEN).
std::string ReplyWorkFilePath();

// Reply text files of messages written here are "%05u.MSG", numbered 1 to 65535.
inline constexpr uint32_t kMaxReplyNumber = 65535;
std::string ReplyTextFileName(uint32_t n);
// The path of a reply text file in the reply work directory.
std::string ReplyTextPath(const std::string& name);
// The first number from `from` on whose "%05u.MSG" does not exist in the reply work directory (any letter
// case), 0 when every one up to 65535 is taken.
uint32_t FirstFreeReplyNumber(uint32_t from = 1);

// A reply text file name is used only when it names a file in the reply work directory itself and fits
// the header's field.
bool IsPlainReplyFileName(const std::string& name);

}  // namespace model
