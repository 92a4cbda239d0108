// The Blue Wave packet's offline configuration: the .OLC (and .PDQ) in the reply work directory turned
// into the area change file and the .PDQ header the screens edit, and written back from them.
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/bluewave/bluewavepacket.h"
#include "formats/bluewave/offlineconfig.h"
#include "formats/bluewave/replyfiles.h"
#include "model/areachanges.h"
#include "platform/endian.h"
#include "platform/files.h"

namespace formats {

using namespace bluewave;

namespace {

// Every area's change byte becomes "drop" when it is active and "no change" otherwise, so that only the
// areas named afterwards stay wanted.
void DropEveryActiveArea(model::MailPacket& packet, model::AreaChangeFile& changes) {
  for (uint32_t area = 1; area <= changes.Count(); ++area)
    changes.Set(area, packet.IsAreaActive(area) ? model::kAreaDrop : model::kAreaUnchanged);
}

// A named area is wanted: no change when it is active already, else to be added.
void WantAreas(model::MailPacket& packet, model::AreaChangeFile& changes, const std::vector<std::string>& tags) {
  if (tags.empty() || !changes.IsOpen()) return;
  // One walk over the areas instead of one per tag: a board may list thousands. The first area of a
  // tag is the one a tag finds.
  std::unordered_map<std::string, uint32_t> areaOfTag;
  for (uint32_t area = packet.facts.areaCount; area >= 1; --area) areaOfTag[packet.GetAreaTag(area)] = area;
  for (const std::string& tag : tags) {
    auto found = areaOfTag.find(tag);
    if (found == areaOfTag.end() || tag.empty()) continue;
    changes.Set(found->second, packet.IsAreaActive(found->second) ? model::kAreaUnchanged : model::kAreaAdd);
  }
}

}  // namespace

std::vector<std::string> BlueWavePacket::ScannedAreaTags() {
  model::AreaChangeFile& changes = model::AreaChanges();
  std::vector<std::string> tags;
  for (uint32_t area = 1; area <= facts.areaCount; ++area) {
    const uint8_t change = changes.Get(area);
    if (change == model::kAreaAdd || (change == model::kAreaUnchanged && IsAreaActive(area)))
      tags.push_back(GetAreaTag(area));
  }
  return tags;
}

void BlueWavePacket::LoadOfflineConfig() {
  model::AreaChangeFile& changes = model::AreaChanges();
  replies.configChanged = 0;
  offlineExtras = OlcExtras{};
  const InfHeader info = Info();

  platform::File olcFile;
  if (olcFile.Open(ReplyWorkPath(kOlcExtension), "rb")) {
    const OlcContents olc = ReadOlc(olcFile, platform::FieldText(info.password));
    olcFile.Close();
    offlineExtras = olc.extras;
    if (olc.areaChanges) {
      replies.configChanged = 1;
      DropEveryActiveArea(*this, changes);
    }
    WantAreas(*this, changes, olc.areaTags);
    platform::File pdq;
    if (pdq.Open(ReplyWorkPath(kPdqExtension), "wb")) WritePdq(pdq, olc.header, nullptr);
    return;
  }

  platform::File pdq;
  PdqHeader header;
  if (!pdq.Open(ReplyWorkPath(kPdqExtension), "rb") || !ReadPdqHeader(pdq, header)) return;
  // A .PDQ alone does not carry what only the .OLC says; the host's own values stand in for it.
  offlineExtras = OlcExtrasFromInfo(info);
  replies.configChanged = (header.flags & kOptionAreaChanges) ? 1 : 0;
  if (replies.configChanged) DropEveryActiveArea(*this, changes);
  WantAreas(*this, changes, ReadPdqTags(pdq));
}

bool BlueWavePacket::OpenPdq(platform::File& file, PdqHeader& header) {
  const std::string path = ReplyWorkPath(kPdqExtension);
  if (file.Open(path, "r+b") && ReadPdqHeader(file, header)) return true;
  // Missing, or too short to be one: made afresh from what the host sent.
  if (!file.Open(path, "w+b")) return false;
  const InfHeader info = Info();
  header = PdqHeaderFromInfo(info);
  offlineExtras = OlcExtrasFromInfo(info);
  return WritePdq(file, header, nullptr);
}

void BlueWavePacket::SaveOfflineConfig() { WriteOfflineConfig(false); }

void BlueWavePacket::WriteOfflineConfig(bool keepWorkingPdq) {
  platform::File pdq;
  PdqHeader header;
  if (!OpenPdq(pdq, header)) return;

  const std::vector<std::string> scanned = ScannedAreaTags();
  {
    platform::File olc;
    if (olc.Open(ReplyWorkPath(kOlcExtension), "wb"))
      WriteOlc(olc, header, offlineExtras, replies.configChanged != 0, scanned);
  }

  if (Info().version > kLastPdqVersion) {
    pdq.Close();
    if (!keepWorkingPdq) platform::RemoveFile(ReplyWorkPath(kPdqExtension));
    return;
  }
  header.flags = uint16_t(header.flags | kOptionAreaChanges);
  WritePdq(pdq, header, &scanned);
}

PdqHeader BlueWavePacket::CurrentPdqHeader() {
  platform::File pdq;
  PdqHeader header;
  if (pdq.Open(ReplyWorkPath(kPdqExtension), "rb") && ReadPdqHeader(pdq, header)) return header;
  return PdqHeaderFromInfo(Info());
}

bool BlueWavePacket::StorePdqHeader(const PdqHeader& header) {
  platform::File pdq;
  PdqHeader old;
  if (!OpenPdq(pdq, old)) return false;
  return WritePdq(pdq, header, nullptr);
}

}  // namespace formats
