#include "packets/workdirs.h"

#include <cstdio>
#include <cstdlib>

#include "config/configrecord.h"
#include "platform/console.h"
#include "platform/endian.h"
#include "platform/files.h"
#include "platform/fileutil.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace packets {
namespace {

[[noreturn]] void CannotErase(const std::string& path) {
  std::string message = "Sorry, file '" + path + "' couldn't be erased!";
  ui::ClearScreen();
  ui::PutText(1, 1, message, 0x07);
  ui::ReadKey();
  platform::ActiveConsole().Shutdown();
  std::printf("%s\n", message.c_str());
  std::exit(1);
}

void ClearDir(const std::string& dir) {
  if (dir.empty()) return;  // never the current directory by accident
  for (const platform::DirEntry& entry : platform::FindFiles(dir, "*.*")) {
    std::string path = dir + entry.name;
    if (!platform::RemoveFile(path)) CannotErase(path);
  }
}

}  // namespace

void ClearWorkDir() { ClearDir(platform::FieldText(config::Cfg().workDir)); }
void ClearReplyWorkDir() { ClearDir(platform::FieldText(config::Cfg().replyWorkDir)); }

void PrepareWorkDirs() {
  platform::MakePath(platform::FieldText(config::Cfg().workDir));
  platform::MakePath(platform::FieldText(config::Cfg().replyWorkDir));
  ClearWorkDir();
  ClearReplyWorkDir();
}

}  // namespace packets
