// The file request window: up to as many names as the host takes (at most 10), kept in the request file
// of the reply work directory as 13-byte records of upper-case names.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "config/languageformats.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "packets/newfiles.h"
#include "packets/opening.h"
#include "platform/files.h"
#include "platform/textutil.h"
#include "ui/dialogs.h"
#include "ui/editline.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace packets {

using config::ColourEntry;
using config::GetColour;

namespace {

constexpr size_t kRecordSize = 13;
constexpr uint32_t kMostRequests = 10;

std::vector<std::string> ReadRequests() {
  std::vector<std::string> names(kMostRequests);
  platform::File in;
  if (!in.Open(RequestFilePath(), "rb")) return names;
  char bytes[kMostRequests * kRecordSize] = {};
  const size_t got = in.Read(bytes, sizeof bytes) / kRecordSize;
  for (size_t i = 0; i < got; ++i) {
    const char* record = bytes + i * kRecordSize;
    names[i] = std::string(record, strnlen(record, 12));
  }
  return names;
}

// The non-empty names, moved to the front; the file goes when there is none. False when it cannot be written.
bool WriteRequests(const std::vector<std::string>& names) {
  std::string records;
  for (const std::string& name : names)
    if (!name.empty()) {
      std::string record = platform::UpperAscii(name.substr(0, 12));
      record.resize(kRecordSize, '\0');
      records += record;
    }
  const std::string path = RequestFilePath();
  if (records.empty()) {
    platform::RemoveFile(platform::ResolvePath(path));
    return true;
  }
  platform::File out;
  return out.Open(path, "wb") && out.Write(records) && out.Flush();
}

void NotAllowed() {
  ui::NoticeBox(config::GetLanguageText(177), 2, GetColour(ColourEntry::ErrorFrame), GetColour(ColourEntry::ErrorTitle),
                GetColour(ColourEntry::ErrorHotText));
}

}  // namespace

std::string RequestFilePath() {
  return platform::FieldText(config::Cfg().replyWorkDir) + model::PacketState().packetBaseName + ".req";
}

void FileRequestWindow() {
  ui::ScreenGuard guard;
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet || !packet->facts.canRequestFiles || packet->facts.maxFileRequests == 0) {
    NotAllowed();
    return;
  }
  if (!EnsureRepliesLoaded()) return;
  std::vector<std::string> names = ReadRequests();
  const int n = int(std::min(packet->facts.maxFileRequests, kMostRequests));
  const ui::ScreenState& s = ui::Screen();
  const int labelLength = int(config::FormatLanguageText(176, 1).size()) + 11;
  const int w = std::max(labelLength, int(std::strlen(config::GetLanguageText(175)))) / 2;
  const int c = s.columns / 2, top = s.rows / 2 - 6;
  const int nameColumn = c + labelLength / 2 - (w % 2) - 11;
  guard.Draw([&] {
    ui::OpenWindow(c - w - 3, top, c + w + 3, top + 1 + n, GetColour(ColourEntry::WindowFrame),
                   GetColour(ColourEntry::WindowTitle), nullptr);
    ui::PutCentred(top + 1 + n, " " + std::string(config::GetLanguageText(175)) + " ",
                   GetColour(ColourEntry::WindowTitle));
    for (int i = 1; i <= n; ++i) {
      ui::PutText(c - labelLength / 2, top + i, config::FormatLanguageText(176, i), GetColour(ColourEntry::WindowText));
      ui::PutText(nameColumn, top + i, names[size_t(i - 1)], GetColour(ColourEntry::WindowValue));
    }
  });
  for (int i = 0;;) {
    const ui::EditLineResult result =
        ui::EditLine(nameColumn, top + 1 + i, 12, 12, names[size_t(i)],
                     ui::kEditUpperCase | ui::kEditNavigation | ui::kEditNoMarkers, GetColour(ColourEntry::WindowValue),
                     GetColour(ColourEntry::WindowText), GetColour(ColourEntry::InputField));
    switch (result) {
      case ui::kEditEnter:
      case ui::kEditDown: i = (i + 1) % n; break;
      case ui::kEditUp: i = (i + n - 1) % n; break;
      case ui::kEditEsc: return;
      case ui::kEditF10: {
        // Only what the fields hold is kept: names beyond them are dropped.
        names.resize(size_t(n));
        if (!WriteRequests(names)) ui::ErrorBox("Could not create file " + RequestFilePath());
        return;
      }
      default: break;
    }
  }
}

}  // namespace packets
