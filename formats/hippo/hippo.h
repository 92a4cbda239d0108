// Hippo (version 2) packets: the packet class the packet manager creates for packet type 2, and the rules
// of the board's text files that the rest of the format and its tests share.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/mailpacket.h"

namespace formats {

std::unique_ptr<model::MailPacket> CreateHippoPacket();

namespace hippo {

// The board's file of commands in dir: base + ".hd" when there is one, else the first plain "*.hd" (the
// boards name it grabfile.hd whatever the packet is called); empty when there is none.
std::string FindCommandFile(const std::string& dir, const std::string& base);

// "Date:" as the header shows it, "MM-DD-YY HH:MM": a value starts with year, month, day, hours and
// minutes (4, 2, 2, 2, 2 digits; seconds may follow). A value whose date digits are missing or not
// digits gives an empty date; missing time digits give "00:00".
std::string DateText(std::string_view value);

// The words of a "Status:" (or "Access:") value, comma-separated, compared in upper case.
bool HasWord(std::string_view value, std::string_view word);

// An area record's flags from the "Status" and "Access" words of an "Info" area.
uint16_t ApplyStatusWords(uint16_t flags, std::string_view status);
uint16_t ApplyAccessWords(uint16_t flags, std::string_view access);
inline constexpr uint16_t kInfoAreaStartFlags = model::kAreaNoPrivate;
inline constexpr uint16_t kMadeUpAreaFlags = model::kAreaActive | model::kAreaPostAllowed;

// A decimal number at the start of a value (blanks before it allowed); nothing when there is none or it
// does not fit.
std::optional<uint32_t> Number(std::string_view value);

// One "Key: value" line: the key before the colon and the value after the colon and one blank. False for
// a line without a colon.
bool SplitLine(std::string_view line, std::string_view& key, std::string_view& value);

}  // namespace hippo
}  // namespace formats
