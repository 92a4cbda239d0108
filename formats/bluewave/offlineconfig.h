// The Blue Wave offline configuration: what the user asks the host to change before the next mail packet
// (door options, password, keywords, filters, macros and the areas to scan). It travels in the reply
// packet as an .OLC text file and, for hosts of packet version 2 and below, as a .PDQ file of records.
// Here are the readers and writers of both, free of any packet; the packet's LoadOfflineConfig and
// SaveOfflineConfig bring them together with the area change file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/bluewave/records.h"
#include "formats/bluewave/replyrecords.h"
#include "platform/files.h"

namespace formats::bluewave {

// Hosts of this packet version and below read the .PDQ (with the tags of the areas to scan after its
// header); newer ones read only the .OLC.
inline constexpr uint8_t kLastPdqVersion = 2;

// The settings only the .OLC carries.
struct OlcExtras {
  uint8_t fileListType = 0;  // new-files list: 0 none, 1 text, 2 colour
  int32_t maxPacketSize = 0;  // kilobytes
  uint8_t autoMacros[kMacroCount] = {};  // 1: the host runs that macro by itself
};

// What an .OLC file says.
struct OlcContents {
  PdqHeader header{};
  OlcExtras extras;
  bool areaChanges = false;  // "AreaChanges" is yes: only the areas named below are to be scanned
  // The tags of the area sections, in file order; with areaChanges only those after its line (the line
  // starts the list of wanted areas afresh).
  std::vector<std::string> areaTags;
};

// Reads an .OLC from its "[Global Mail Host Configuration]" (or "...Information]") line on. Keys, areas
// and extra values it does not know are passed over. storedPassword: the packet's password in stored
// form, taken when a "Password" line gives only the type.
OlcContents ReadOlc(platform::File& file, std::string_view storedPassword);

// Writes an .OLC: the global section with every option, the password, filters, keywords and macros, and
// when configChanged a section for every area to be scanned. Lines end with CR LF. False when a write
// failed.
bool WriteOlc(platform::File& file, const PdqHeader& header, const OlcExtras& extras, bool configChanged,
              const std::vector<std::string>& scannedTags);

// The .PDQ header and the .OLC settings as the packet information block has them.
PdqHeader PdqHeaderFromInfo(const InfHeader& info);
OlcExtras OlcExtrasFromInfo(const InfHeader& info);

// A .PDQ's header; false when the file is too short to hold one.
bool ReadPdqHeader(platform::File& file, PdqHeader& header);
// The header at the start of the file, then the area tags when given; the file ends after them.
bool WritePdq(platform::File& file, const PdqHeader& header, const std::vector<std::string>* scannedTags);
// The area tags after a .PDQ's header (whole 21-byte fields only).
std::vector<std::string> ReadPdqTags(platform::File& file);

}  // namespace formats::bluewave
