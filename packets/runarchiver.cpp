#include "packets/runarchiver.h"

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "packets/archivers.h"
#include "platform/files.h"
#include "platform/process.h"
#include "ui/screen.h"

namespace packets {

using config::ColourEntry;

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

// The program's own name, without its directory.
std::string ProgramName(const std::string& command) {
  std::vector<std::string> words = platform::SplitCommandLine(command);
  if (words.empty()) return {};
  size_t slash = words[0].rfind(platform::kPathSeparator);
  return slash == std::string::npos ? words[0] : words[0].substr(slash + 1);
}

}  // namespace

std::optional<std::string> ArchiveNameArgument(const std::string& command, const std::string& path) {
  const size_t slash = path.rfind(platform::kPathSeparator);
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  if (path.find_first_of("*?[", start) == std::string::npos) return path;
  const std::string program = ProgramName(command);
  if (program == "zip" || program == "lha" || program == "lhasa" || program == "unrar-free") return path;
  if (program != "unzip") return std::nullopt;
  std::string escaped = path.substr(0, start);
  for (size_t i = start; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '*' || c == '?' || c == '[')
      escaped += std::string("[") + c + "]";
    else
      escaped += c;
  }
  return escaped;
}

bool ArchiverTakesName(uint8_t archiverCode, const std::string& fileName) {
  if (archiverCode == kArchiverLocalJam) return true;
  return ArchiveNameArgument(UnpackCommand(archiverCode), fileName) &&
         ArchiveNameArgument(PackCommand(archiverCode), fileName);
}

void DrawArchiverBanner(int bannerText) {
  std::string text = config::GetLanguageText(bannerText);
  int row = 11;
  if (ShowingOutput()) {
    ui::ClearScreen();
    row = 3;
  }
  int half = int(text.size()) / 2;
  int centre = ui::Screen().columns / 2;
  ui::OpenWindow(centre - half - 2, row - 1, centre - half + int(text.size()) + 1, row + 1,
                 config::GetColour(ColourEntry::ArchiverFrame), config::GetColour(ColourEntry::ArchiverFrame), nullptr);
  ui::PutCentred(row, text, config::GetColour(ColourEntry::ArchiverText));
  if (ShowingOutput()) ui::SetCursor(1, 7);
}

int RunArchiver(const ArchiverRun& run) {
  std::vector<std::string> argv = platform::SplitCommandLine(run.command);
  if (argv.empty()) return 127;
  // Names are found before the change of directory, so a relative directory still means the same place.
  std::vector<std::string> names;
  for (const std::string& name : run.names) {
    std::string path = platform::ResolvePath(name);
    if (!path.empty() && path[0] != platform::kPathSeparator) path = platform::CurrentDirectory() + path;
    std::optional<std::string> argument = ArchiveNameArgument(run.command, path);
    if (!argument) return kArchiverRefusedName;
    names.push_back(*argument);
  }
  DrawArchiverBanner(run.bannerText);
  DirectoryChange change(run.dir);
  // Run anywhere else, an extract command would unpack the packet over whatever lies there.
  if (change.Failed()) return 127;
  // The configured options may hold wildcards of their own, as any command line would.
  std::vector<std::string> options(argv.begin() + 1, argv.end());
  argv.resize(1);
  for (std::string& word : platform::ExpandWildcardWords(options)) argv.push_back(std::move(word));
  for (std::string& name : names) argv.push_back(std::move(name));
  for (const std::string& file : run.files) argv.push_back(!file.empty() && file[0] == '-' ? "./" + file : file);
  for (std::string& word : platform::ExpandWildcardWords(run.patterns)) argv.push_back(std::move(word));
  return platform::RunArgvWatched(argv, !ShowingOutput(), run.keepGoing);
}

}  // namespace packets
