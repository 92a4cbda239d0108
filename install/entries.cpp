// Whether a colour or language file of an earlier installation is of the current layout, and the log
// lines of the installation window.
#include <cstdio>

#include "install/installer.h"
#include "platform/fileutil.h"
#include "platform/textutil.h"
#include "ui/screen.h"

namespace install {

namespace {
constexpr uint8_t kLogBackground = 16;  // blue, under every log line
constexpr int kLogLeft = 6, kLogRight = 74, kLogTop = 4, kLogBottom = 11;
constexpr uint8_t kOk = 10, kWarning = 12;
}  // namespace

std::optional<int> CountEntries(const std::string& path) {
  platform::File file(path, "rb");
  if (!file) return std::nullopt;
  int count = 0;
  while (auto line = platform::ReadLine(file)) {
    size_t start = 0;
    while (start < line->size() && platform::IsBlank((*line)[start])) ++start;
    if (start < line->size() && (*line)[start] != ';') ++count;
  }
  return count;
}

void InstallLog::Write(const std::string& text, uint8_t colour) {
  ui::PutText(kLogLeft, row_, text, uint8_t(kLogBackground + colour));
  if (row_ < kLogBottom) {
    ++row_;
    return;
  }
  ui::ScrollBoxUp(kLogLeft, kLogTop, kLogRight, kLogBottom);
  ui::ClearBox(kLogLeft, kLogBottom, kLogRight, kLogBottom, kLogBackground);
}

FileCheck CheckDataFile(const std::string& dir, const std::string& name, const std::string& backupName, int expected,
                        InstallLog& log) {
  const std::string path = dir + "/" + name;
  const std::optional<int> entries = CountEntries(path);
  if (!entries) return FileCheck::Missing;
  if (*entries == expected) {
    log.Write(" * " + name + " file ok.", kOk);
    return FileCheck::Current;
  }
  log.Write(" * " + name + " file out of date, renaming to " + backupName, kWarning);
  const std::string backup = dir + "/" + backupName;
  platform::RemoveFile(backup);
  if (platform::RenameFile(path, backup)) return FileCheck::Renamed;
  log.Write(" * Could not rename " + name + " to " + backupName, kWarning);
  return FileCheck::RenameFailed;
}

}  // namespace install
