// The bulletins of a Blue Wave packet: the reader files the host names, then the board's BLT*.* and
// *.TXT files, all from the work directory.
#include <cstring>

#include "config/configrecord.h"
#include "config/language.h"
#include "formats/bluewave/bluewavepacket.h"
#include "platform/fileutil.h"

namespace formats {

using namespace bluewave;

namespace {
constexpr size_t kMostBulletins = 255;
}

void BlueWavePacket::AddBulletin(const std::string& dir, const std::string& name) {
  // A wildcard in a host's name would find some other file.
  if (facts.bulletinNames.size() >= kMostBulletins || !platform::IsPlainLiteralFileName(name)) return;
  std::string path = dir + name;
  if (!platform::FileExists(path)) return;
  facts.bulletinNames.push_back(name);
  facts.bulletinDates.push_back(config::FormatFileDate(platform::FileTime(platform::ResolvePath(path))));
  facts.bulletinCount = uint8_t(facts.bulletinNames.size());
}

void BlueWavePacket::CollectBulletins() {
  facts.bulletinNames.clear();
  facts.bulletinDates.clear();
  facts.bulletinCount = 0;
  const std::string dir = config::Cfg().workDir;
  InfHeader header;
  platform::RecordFromBytes(header, facts.packetInfo);
  for (const auto& name : header.readerFiles) {
    // A name may fill its field; it is read no further than the field.
    std::string text(name, strnlen(name, sizeof name));
    if (!text.empty()) AddBulletin(dir, text);
  }
  for (const char* pattern : {"BLT*.*", "*.TXT"})
    for (const auto& entry : platform::FindFiles(dir, pattern)) AddBulletin(dir, entry.name);
}

}  // namespace formats
