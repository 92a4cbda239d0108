// The Internet header lines of a SOUP reply, as its header file (".fld") holds them until the reply
// packet is built.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace formats::soup {

struct ReplyHeaderFacts {
  std::string address;  // the user's Internet address
  std::string name;     // the alias, else the user's name; empty: the address alone
  bool email = false;   // To: rather than Newsgroups:
  std::string to, subject;
  int64_t written = 0;     // program seconds (local wall clock)
  int64_t utcOffset = 0;   // of that wall clock, in seconds
  uint32_t serial = 0;     // tells apart the replies written in one second
  bool isReply = false;
  std::string references, messageId;  // of the answered message
};

// "24 Dec 2026 16:05:00 +0100": the wall-clock time and its true offset from UTC.
std::string DateValue(int64_t programSeconds, int64_t utcOffset);

// The CRC-32 of IEEE 802.3 without its final inversion.
uint32_t CrcWithoutInversion(std::string_view text);

// "<co" time, the low 16 bits of the CRC of the address's local part, "." serial, "@" domain ">"; empty
// for an address without "@".
std::string MessageIdValue(const std::string& address, int64_t programSeconds, uint32_t serial);

// The last 10 identifiers of the answered message's References, then its own Message-ID.
std::string ReferencesValue(std::string_view references, std::string_view messageId);

// Every header line, each ended by LF.
std::string ReplyHeaderLines(const ReplyHeaderFacts& facts);

// The offset of a local wall-clock time from UTC, as the system's time zone has it then.
int64_t UtcOffsetAt(int64_t programSeconds);

}  // namespace formats::soup
