// The area selection of an OMEN board: the select file lists the boards the user wants in the next
// packet, one number a line. The area-change screen shows it as areas to add and to drop.
#include <string>

#include "config/configrecord.h"
#include "formats/omen/newmsg.h"
#include "formats/omen/omen.h"
#include "formats/omen/omenpacket.h"
#include "model/areachanges.h"
#include "platform/files.h"
#include "platform/fileutil.h"
#include "platform/textutil.h"

namespace formats {

namespace {

std::string SelectPath() {
  return platform::FieldText(config::Cfg().replyWorkDir) + omen::BoardFileName("SELECT", ".CNF");
}

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

void OmenPacket::LoadOfflineConfig() {
  model::AreaChangeFile& changes = model::AreaChanges();
  platform::File in;
  if (!in.Open(SelectPath(), "rb")) return;
  // Areas the file leaves out are dropped; those it lists are added when the board does not send them.
  for (uint32_t area = 1; area <= facts.areaCount; ++area)
    changes.Set(area, IsAreaActive(area) ? model::kAreaDrop : model::kAreaUnchanged);
  while (std::optional<std::string> line = platform::ReadLine(in, 22)) {
    const std::string number = std::string(platform::Trimmed(*line));
    if (!AllDigits(number) || number.size() > 5) continue;
    const uint32_t area = FindAreaByNumber(omen::AreaKey(number).c_str());
    if (area != 0) changes.Set(area, IsAreaActive(area) ? model::kAreaUnchanged : model::kAreaAdd);
  }
}

void OmenPacket::SaveOfflineConfig() {
  model::AreaChangeFile& changes = model::AreaChanges();
  replies.configChanged = 1;
  const std::string path = SelectPath();
  const std::string older = platform::ResolvePath(path);
  if (older != path) platform::RemoveFile(older);
  platform::File out;
  if (!out.Open(path, "wb")) return;
  for (uint32_t area = 1; area <= facts.areaCount; ++area) {
    const uint8_t change = changes.Get(area);
    if ((change == model::kAreaUnchanged && IsAreaActive(area)) || change == model::kAreaAdd)
      if (const model::AreaRecord* record = GetArea(area))
        out.Write(platform::FieldText(record->areaNumber) + "\r\n");
  }
  out.Flush();
}

}  // namespace formats
