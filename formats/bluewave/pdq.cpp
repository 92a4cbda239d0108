// The .PDQ file: the offline configuration as fixed records, and its starting point, the settings the
// host sent in the packet information block.
#include <cstring>

#include "formats/bluewave/offlineconfig.h"
#include "platform/endian.h"

namespace formats::bluewave {

PdqHeader PdqHeaderFromInfo(const InfHeader& info) {
  PdqHeader h{};
  for (size_t i = 0; i < kKeywordCount; ++i) platform::SetFieldText(h.keywords[i], platform::FieldText(info.keywords[i]));
  for (size_t i = 0; i < kFilterCount; ++i) platform::SetFieldText(h.filters[i], platform::FieldText(info.filters[i]));
  // A macro of the block may be 79 characters long; its .PDQ entry takes 77.
  for (size_t i = 0; i < kMacroCount; ++i) platform::SetFieldText(h.macros[i], platform::FieldText(info.macros[i]));
  platform::SetFieldText(h.password, platform::FieldText(info.password));
  h.passwordType = info.passwordType;
  h.flags = info.userOptionFlags;
  return h;
}

OlcExtras OlcExtrasFromInfo(const InfHeader& info) {
  OlcExtras extras;
  extras.fileListType = info.fileListType;
  extras.maxPacketSize = int16_t(platform::GetU16(info.maxPacketSize));
  for (size_t i = 0; i < kMacroCount; ++i) extras.autoMacros[i] = info.autoMacros[i] ? 1 : 0;
  return extras;
}

bool ReadPdqHeader(platform::File& file, PdqHeader& header) {
  uint8_t bytes[sizeof(PdqHeader)];
  if (!file.Seek(0) || !file.ReadExact(bytes, sizeof bytes)) return false;
  platform::RecordFromBytes(header, bytes);
  return true;
}

bool WritePdq(platform::File& file, const PdqHeader& header, const std::vector<std::string>* scannedTags) {
  uint8_t bytes[sizeof(PdqHeader)];
  platform::RecordToBytes(header, bytes);
  if (!file.Seek(0) || !file.Write(bytes, sizeof bytes)) return false;
  if (scannedTags) {
    for (const std::string& tag : *scannedTags) {
      char field[kPdqTagSize];
      platform::SetFieldText(field, tag);
      if (!file.Write(field, sizeof field)) return false;
    }
    // An older, longer list must not be left behind the new one.
    if (!file.Flush() || !file.Truncate(file.Tell())) return false;
  }
  return file.Flush();
}

std::vector<std::string> ReadPdqTags(platform::File& file) {
  std::vector<std::string> tags;
  if (!file.Seek(sizeof(PdqHeader))) return tags;
  char field[kPdqTagSize];
  while (file.ReadExact(field, sizeof field)) tags.push_back(platform::FieldText(field));
  return tags;
}

}  // namespace formats::bluewave
