#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/configuration.h"
#include "config/language.h"
#include "config/programstate.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/headless_console.h"
#include "tests/fuzz/fuzztarget.h"

namespace fuzz {
namespace fs = std::filesystem;

std::vector<const Target*>& Targets() {
  static std::vector<const Target*> targets;
  return targets;
}

const Target* FindTarget(std::string_view family) {
  for (const Target* t : Targets())
    if (family == t->family) return t;
  return nullptr;
}

Registrar::Registrar(const Target& target) {
  static std::deque<Target> store;  // the targets stay where the list points
  Targets().push_back(&store.emplace_back(target));
}

std::string SourcePath(const std::string& relative) { return std::string(COR_SOURCE_DIR) + "/" + relative; }

std::string RealDataPath() {
  if (const char* dir = std::getenv("COR_REALDATA")) return dir;
  // A worktree lies one level further down than the main checkout.
  for (const char* relative : {"../shared/realdata", "../../shared/realdata"})
    if (fs::is_directory(SourcePath(relative))) return SourcePath(relative);
  return SourcePath("../shared/realdata");
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<FuzzFile> FilesOfDirectory(const std::string& dir, size_t maxBytes) {
  std::vector<FuzzFile> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->file_size() > maxBytes) continue;
    std::string name = fs::relative(it->path(), dir).string();
    std::replace(name.begin(), name.end(), '/', '_');
    files.push_back({name, ReadFileBytes(it->path().string())});
  }
  std::sort(files.begin(), files.end(), [](const FuzzFile& a, const FuzzFile& b) { return a.name < b.name; });
  return files;
}

namespace {

// The sandbox of this process: the fuzz programs and the corpus test use their own.
const std::string& Sandbox() {
  static const std::string dir = [] {
    const char* base = std::getenv("COR_FUZZ_DIR");
    const fs::path root = base ? fs::path(base) : fs::temp_directory_path();
    return (root / ("corfuzz-" + std::to_string(::getpid()))).string() + "/";
  }();
  return dir;
}

// Runs with the working directory in the installation, and puts it back.
class InHome {
 public:
  explicit InHome(const std::string& home) : old_(fs::current_path()) { fs::current_path(home); }
  ~InHome() {
    std::error_code ec;
    fs::current_path(old_, ec);
  }

 private:
  fs::path old_;
};

}  // namespace

void WithInstallation(const std::function<void(const Place& place)>& run) {
  Place place;
  place.home = Sandbox() + "home/";
  std::error_code ec;
  fs::remove_all(place.home, ec);
  fs::create_directories(place.home);

  config::ResetProgramState();
  auto console = std::make_unique<platform::HeadlessConsole>(80, 25);
  console->RecordScreens(std::getenv("COR_FUZZ_SHOW") != nullptr);
  console->IgnoreSizeRequests(true);  // as most terminals do: a settings file cannot make the screen huge
  platform::SetActiveConsole(std::move(console));
  config::SetConfigDefaults(config::Cfg(), place.home);
  config::NormaliseConfig(config::Cfg());
  for (const char* dir : {"data", "download", "upload", "work", "reply", "packets", "oldpkts"})
    fs::create_directories(place.home + dir);
  place.work = place.home + "work/";
  place.replyWork = place.home + "reply/";
  place.data = place.home + "data/";
  place.packets = place.home + "download/";
  platform::SetFakeClock(1700000000);
  // The shipped texts and colours, read once.
  static const config::ConfigurationState shipped = [] {
    std::string error;
    config::LoadLanguage(error, SourcePath("data/language.eng"));
    config::LoadColours(error, SourcePath("data/colors.cfg"));
    return config::Configuration();
  }();
  config::Configuration().language = shipped.language;
  config::Configuration().colours = shipped.colours;
  {
    InHome inHome(place.home);
    try {
      run(place);
    } catch (const platform::KeysExhausted&) {
      // A screen waited for more keys than the input gave: the end of this input.
    }
  }
  // COR_FUZZ_SHOW: every screen as it stood at a key wait, to see how far a target gets.
  if (std::getenv("COR_FUZZ_SHOW"))
    if (auto* console = dynamic_cast<platform::HeadlessConsole*>(&platform::ActiveConsole()))
      for (const std::string& screen : console->Screens()) std::fprintf(stderr, "%s\n", screen.c_str());
  config::ResetProgramState();
  fs::remove_all(place.home, ec);
  fs::remove(Sandbox(), ec);
}

void RunInput(const Target& target, std::string_view input) {
  const std::vector<FuzzFile> files = ParseContainer(input, target.names);
  if (std::getenv("COR_FUZZ_SHOW")) std::fprintf(stderr, "--- %s\n", target.family);
  WithInstallation([&](const Place& place) { target.run(place, files); });
}

std::vector<FuzzFile> FilesMadeBy(const std::function<void(const Place& place)>& make, const std::string& subdir) {
  std::vector<FuzzFile> files;
  WithInstallation([&](const Place& place) {
    make(place);
    files = FilesOfDirectory(place.home + subdir);
  });
  return files;
}

void Press(std::string_view keys) {
  if (auto* console = dynamic_cast<platform::HeadlessConsole*>(&platform::ActiveConsole())) console->PushText(keys);
}

void PressExtended(uint8_t scan) {
  if (auto* console = dynamic_cast<platform::HeadlessConsole*>(&platform::ActiveConsole()))
    console->PushExtended(scan);
}

}  // namespace fuzz
