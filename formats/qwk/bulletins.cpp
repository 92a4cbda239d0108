// The bulletins of a QWK packet: the three files CONTROL.DAT names at its end, then the board's BLT-*.*
// and *.TXT files, all from the work directory.
#include "config/language.h"
#include "formats/qwk/control.h"
#include "formats/qwk/qwkpacket.h"
#include "platform/fileutil.h"

namespace formats {

namespace {
constexpr size_t kMostBulletins = 255;
}

void QwkPacket::AddBulletin(const std::string& name) {
  // A wildcard in a board's name would find some other file.
  if (facts.bulletinNames.size() >= kMostBulletins || !platform::IsPlainLiteralFileName(name)) return;
  const std::string path = dir_ + name;
  if (!platform::FileExists(path)) return;
  facts.bulletinNames.push_back(name);
  facts.bulletinDates.push_back(config::FormatFileDate(platform::FileTime(platform::ResolvePath(path))));
  facts.bulletinCount = uint8_t(facts.bulletinNames.size());
}

void QwkPacket::CollectBulletins(const std::vector<std::string>& controlFiles) {
  facts.bulletinNames.clear();
  facts.bulletinDates.clear();
  facts.bulletinCount = 0;
  for (const std::string& name : controlFiles) AddBulletin(name);
  for (const char* pattern : {"BLT-*.*", "*.TXT"})
    for (const platform::DirEntry& entry : platform::FindFiles(dir_, pattern)) AddBulletin(entry.name);
}

}  // namespace formats
