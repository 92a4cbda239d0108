// The records of a QWK mail packet: the 128-byte blocks of MESSAGES.DAT (block 1 is the packet's notice,
// then every message is a header block followed by its text blocks) and the 5-byte entries of the .NDX
// index files. Text fields are blank-padded and carry no terminator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/endian.h"

namespace formats::qwk {

using platform::LeU16;
using platform::LeU32;

inline constexpr uint32_t kBlockSize = 128;

// One message header block of MESSAGES.DAT.
struct MessageBlock {
  char status;           // '*' or '+': private
  char number[7];        // decimal text; in a reply the conference number
  char date[8];          // "MM-DD-YY"
  char time[5];          // "HH:MM"
  char to[25];
  char from[25];
  char subject[25];
  char password[12];     // not used
  char reference[8];     // decimal text: the message this one answers
  char blockCount[6];    // decimal text, this header block included; not always left-aligned
  uint8_t active;        // 0xE1 active, 0xE2 deleted; some boards write 0xFF
  LeU16 conference;      // the full conference number
  uint8_t unused[3];     // logical number and network tag of some boards; not read
};
static_assert(sizeof(MessageBlock) == kBlockSize);
static_assert(offsetof(MessageBlock, number) == 1);
static_assert(offsetof(MessageBlock, date) == 8);
static_assert(offsetof(MessageBlock, time) == 16);
static_assert(offsetof(MessageBlock, to) == 21);
static_assert(offsetof(MessageBlock, from) == 46);
static_assert(offsetof(MessageBlock, subject) == 71);
static_assert(offsetof(MessageBlock, password) == 96);
static_assert(offsetof(MessageBlock, reference) == 108);
static_assert(offsetof(MessageBlock, blockCount) == 116);
static_assert(offsetof(MessageBlock, active) == 122);
static_assert(offsetof(MessageBlock, conference) == 123);
static_assert(offsetof(MessageBlock, unused) == 125);

inline constexpr uint8_t kActive = 0xE1, kInactive = 0xE2;
inline constexpr uint8_t kLineEnd = 0xE3;

// One entry of an .NDX file: where a message's header block is, and its conference's low byte.
struct NdxEntry {
  LeU32 block;         // 1-based block number as a Microsoft floating-point number (some readers: a long)
  uint8_t conference;  // low byte only; not to be relied on
};
static_assert(sizeof(NdxEntry) == 5);
static_assert(offsetof(NdxEntry, conference) == 4);

inline constexpr uint32_t kNdxEntrySize = sizeof(NdxEntry);

// A text field with the blanks (and any NUL padding) at its end taken off; a NUL ends it early.
template <size_t N>
std::string TrimField(const char (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n] != 0) ++n;
  while (n > 0 && field[n - 1] == ' ') --n;
  return std::string(field, n);
}

// The decimal number in a text field, blanks before and after allowed; nothing when the field holds no
// digits or anything else. Values past 32 bits saturate.
std::optional<uint32_t> FieldNumber(std::string_view field);

template <size_t N>
std::optional<uint32_t> FieldNumber(const char (&field)[N]) {
  return FieldNumber(std::string_view(field, N));
}

// The decimal number at the start of a text field after any blanks, whatever follows it; 0 when there
// is none.
uint32_t LeadingNumber(std::string_view field);

template <size_t N>
uint32_t LeadingNumber(const char (&field)[N]) {
  return LeadingNumber(std::string_view(field, N));
}

// The header's block count; nothing when the field is not a number, which is what tells a header block
// from a stray text block.
inline std::optional<uint32_t> BlockCount(const MessageBlock& header) { return FieldNumber(header.blockCount); }

// The block number an .NDX entry holds: a Microsoft floating-point number as the format has it, or the
// plain long or IEEE float that some readers write back instead. 0 when it is none of these.
uint32_t NdxBlockNumber(uint32_t raw);

// The entry for the header at block (1-based) of a conference.
NdxEntry MakeNdxEntry(uint32_t block, uint16_t conference);

// "000.ndx", "1000.ndx": the index file of a conference.
std::string NdxFileName(uint32_t conference);

}  // namespace formats::qwk
