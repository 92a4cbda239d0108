#include "packets/runarchiver.h"

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "platform/files.h"
#include "platform/process.h"
#include "ui/screen.h"

namespace packets {
namespace {

// Changes into a directory and back again on every way out.
class DirectoryChange {
 public:
  explicit DirectoryChange(const std::string& dir) : old_(platform::CurrentDirectory()) {
    std::string target = dir;
    while (target.size() > 1 && target.back() == platform::kPathSeparator) target.pop_back();
    if (!target.empty()) {
      changed_ = platform::ChangeDirectory(target);
      failed_ = !changed_;
    }
  }
  ~DirectoryChange() {
    if (changed_) platform::ChangeDirectory(old_);
  }
  DirectoryChange(const DirectoryChange&) = delete;
  DirectoryChange& operator=(const DirectoryChange&) = delete;
  bool Failed() const { return failed_; }

 private:
  std::string old_;
  bool changed_ = false, failed_ = false;
};

bool ShowingOutput() { return (config::Cfg().miscFlags & config::kShowArchiverOutput) != 0; }

}  // namespace

void DrawArchiverBanner(int bannerText) {
  std::string text = config::GetLanguageText(bannerText);
  int row = 11;
  if (ShowingOutput()) {
    ui::ClearScreen();
    row = 3;
  }
  int half = int(text.size()) / 2;
  int centre = ui::Screen().columns / 2;
  ui::OpenWindow(centre - half - 2, row - 1, centre - half + int(text.size()) + 1, row + 1, config::GetColour(29),
                 config::GetColour(29), nullptr);
  ui::PutCentred(row, text, config::GetColour(30));
  if (ShowingOutput()) ui::SetCursor(1, 7);
}

int RunArchiver(const ArchiverRun& run) {
  std::vector<std::string> argv = platform::SplitCommandLine(run.command);
  if (argv.empty()) return 127;
  DrawArchiverBanner(run.bannerText);
  // Names are found before the change of directory, so a relative directory still means the same place.
  std::vector<std::string> names;
  for (const std::string& name : run.names) {
    std::string path = platform::ResolvePath(name);
    if (!path.empty() && path[0] != platform::kPathSeparator) path = platform::CurrentDirectory() + path;
    names.push_back(path);
  }
  DirectoryChange change(run.dir);
  // Run anywhere else, an extract command would unpack the packet over whatever lies there.
  if (change.Failed()) return 127;
  // The configured options may hold wildcards of their own, as any command line would.
  std::vector<std::string> options(argv.begin() + 1, argv.end());
  argv.resize(1);
  for (std::string& word : platform::ExpandWildcardWords(options)) argv.push_back(std::move(word));
  for (std::string& name : names) argv.push_back(std::move(name));
  for (std::string& word : platform::ExpandWildcardWords(run.patterns)) argv.push_back(std::move(word));
  return platform::RunArgv(argv, !ShowingOutput());
}

}  // namespace packets
