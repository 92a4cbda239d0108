#include "packets/newfiles.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "model/mailpacket.h"
#include "model/textoptions.h"
#include "platform/files.h"
#include "ui/ansiterminal.h"
#include "ui/dialogs.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/shell.h"

namespace packets {

using config::ColourEntry;
using config::GetColour;

namespace {

constexpr uint8_t kBarAttr = 31, kLabelAttr = 23, kPlainAttr = 7;
constexpr int kLongestLine = 255;

std::string Number(const char* format, int value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool HoldsEscapes(const std::string& path) {
  platform::File in;
  if (!in.Open(path, "rb")) return false;
  char block[4096];
  for (size_t got; (got = in.Read(block, sizeof block)) > 0;)
    for (size_t i = 0; i + 1 < got; ++i)
      if (block[i] == 27 && block[i + 1] == '[') return true;
  return false;
}

class Viewer {
 public:
  Viewer(model::MailPacket& packet, std::string path, bool colour)
      : packet_(packet), path_(std::move(path)), colour_(colour) {
    char line[256];
    uint8_t attr = kPlainAttr;
    for (uint32_t n = 1; n <= packet_.message.lineCount; ++n) {
      lines_.emplace_back(packet_.GetFileLine(line, n));
      starts_.push_back(attr);
      if (colour_) attr = ui::AnsiLine(lines_.back(), attr, 0);
    }
  }

  void Draw() {
    const ui::ScreenState& s = ui::Screen();
    ui::ClearBox(1, 1, s.columns, s.rows, kPlainAttr);
    ui::ClearBox(1, 1, s.columns, 1, kBarAttr);
    ui::ClearBox(1, s.rows, s.columns, s.rows, kBarAttr);
    ui::PutText(1, 1, path_.substr(0, size_t(s.columns)), kBarAttr);
    ui::PutText(1, s.rows, "Row:       Col:", kLabelAttr);
    ui::PutText(s.columns - 22, s.rows, "<     > Request files", kLabelAttr);
    ui::PutText(s.columns - 21, s.rows, "Alt-R", kBarAttr);
    DrawText();
  }

  void Run() {
    for (;;) {
      const ui::Key key = ui::ReadFullKey();
      const int rows = ui::Screen().rows, count = int(lines_.size()), page = rows - 3;
      if (key.Is(ui::kEsc)) return;
      if (!key.Extended()) continue;
      switch (key.scan) {
        case ui::scan::AltR: FileRequestWindow(); break;
        case ui::scan::AltJ: ui::RunShell(); break;
        case ui::scan::Up: first_ = std::max(1, first_ - 1); break;
        case ui::scan::Down:
          if (first_ < count) ++first_;
          break;
        case ui::scan::PgUp: first_ = std::max(1, first_ - page); break;
        case ui::scan::PgDn:
          if (first_ + page < count) first_ += page;
          break;
        case ui::scan::Home: first_ = 1; break;
        case ui::scan::End: first_ = std::max(1, count - (rows - 2) + 1); break;
        case ui::scan::Left:
          if (!colour_ && offset_ > 0) offset_ = std::max(0, offset_ - 8);
          break;
        case ui::scan::Right:
          if (!colour_ && offset_ < kLongestLine - ui::Screen().columns) offset_ += 8;
          break;
        default: continue;
      }
      Draw();
    }
  }

 private:
  void DrawText() {
    const ui::ScreenState& s = ui::Screen();
    for (int y = 2; y <= s.rows - 1; ++y) {
      const size_t n = size_t(first_ + y - 3);
      if (n >= lines_.size()) break;
      if (colour_) {
        ui::AnsiLine(lines_[n], starts_[n], y);
      } else if (size_t(offset_) < lines_[n].size()) {
        ui::PutText(1, y, std::string_view(lines_[n]).substr(size_t(offset_), size_t(s.columns)), kPlainAttr);
      }
    }
    ui::PutText(6, s.rows, Number("%4d", first_), kBarAttr);
    ui::PutText(17, s.rows, Number("%3d", offset_ + 1), kBarAttr);
  }

  model::MailPacket& packet_;
  std::string path_;
  bool colour_;
  std::vector<std::string> lines_;
  std::vector<uint8_t> starts_;  // the attribute each line starts with
  int first_ = 1, offset_ = 0;
};

// The list, laid out unwrapped: lines as long as a line may be.
bool LoadList(model::MailPacket& packet, const std::string& path) {
  const uint32_t width = packet.message.textWidth;
  const int columns = model::TextOptions().screenColumns;
  packet.message.textWidth = kLongestLine;
  model::TextOptions().screenColumns = kLongestLine;
  const bool loaded = !path.empty() && packet.LoadTextFile(path);
  packet.message.textWidth = width;
  model::TextOptions().screenColumns = columns;
  return loaded;
}

}  // namespace

std::string NewFilesListPath() {
  const char* pattern = model::CurrentFormat().newFilesList;
  if (!pattern) return {};
  std::string name = pattern;
  if (const size_t at = name.find("%s"); at != std::string::npos) name.replace(at, 2, model::PacketState().omenId);
  if (!platform::IsPlainFileName(name)) return {};
  const std::string dir = platform::FieldText(config::Cfg().workDir);
  for (const platform::DirEntry& entry : platform::FindFiles(dir, name))
    if (platform::IsPlainFileName(entry.name)) return dir + entry.name;
  return {};
}

void NewFilesViewer() {
  model::MailPacket* packet = model::CurrentPacket().get();
  if (!packet) return;
  ui::ScreenGuard guard;
  const std::string path = NewFilesListPath();
  if (!LoadList(*packet, path)) {
    ui::NoticeBox(config::GetLanguageText(178), 2, GetColour(ColourEntry::DialogFrame),
                  GetColour(ColourEntry::DialogTitle), GetColour(ColourEntry::DialogHotText));
    FileRequestWindow();
    return;
  }
  const bool clock = ui::Screen().clockAllowed;
  ui::Screen().clockAllowed = false;
  {
    Viewer viewer(*packet, path, packet->facts.colourFileList || HoldsEscapes(path));
    guard.Draw([&] { viewer.Draw(); });
    viewer.Run();
  }
  packet->FreeTextFile();
  ui::Screen().clockAllowed = clock;
}

}  // namespace packets
