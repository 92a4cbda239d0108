// Local JAM bases: the configuration file (starting "**COR**", naming the areas and their bases) and the
// four files of each base (.jhr, .jdt, .jdx, .jlr), opened and read whole.
#include <cctype>
#include <filesystem>

#include "formats/formattable.h"
#include "platform/files.h"
#include "platform/textutil.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/fuzz/packetwalk.h"
#include "tests/support/jam_fixture.h"

namespace {

constexpr const char* kConfigName = "MYJAM";

builders::JamConfigFile SampleConfig() {
  builders::JamConfigFile config;
  config.areas = {{"ECHO", "ECHO", 'E', 0}, {"NETMAIL", "NET", 'N', 1}, {"LOCAL", "LOCAL", 'L', 0}};
  return config;
}

// The real base's headers, cut to its first messages (the whole is megabytes).
std::string RealBaseSeed() {
  const std::string base = fuzz::RealDataPath() + "jam-headers-only/BLOG-MTW";
  std::vector<fuzz::FuzzFile> files = {{"ECHO.jhr", fuzz::ReadFileBytes(base + ".jhr").substr(0, 48 << 10)},
                                       {"ECHO.jdx", fuzz::ReadFileBytes(base + ".jdx").substr(0, 8 * 200)},
                                       {"ECHO.jlr", fuzz::ReadFileBytes(base + ".jlr")}};
  if (files[0].bytes.empty()) return {};
  files.insert(files.begin(), {kConfigName, builders::JamConfigText(SampleConfig())});
  return fuzz::EncodeContainer(files);
}

std::vector<std::string> Seeds() {
  builders::JamBaseFiles damaged = testsupport::SampleEchoBase();
  damaged.messages[1].removed = true;
  damaged.messages[2].textOffset = 1u << 30;
  damaged.withLastRead = false;
  std::vector<std::string> seeds;
  for (const builders::JamBaseFiles& echo : {testsupport::SampleEchoBase(), damaged}) {
    seeds.push_back(fuzz::SeedOf([&](const std::string& dir) {
      builders::WriteJamConfig(SampleConfig(), dir + kConfigName);
      builders::WriteJamBase(echo, dir + "ECHO");
      builders::WriteJamBase({}, dir + "NET");
    }));
  }
  if (std::string real = RealBaseSeed(); !real.empty()) seeds.push_back(std::move(real));
  return seeds;
}

// The configuration as the program reads it (lines of at most 255 characters, ending at CR or LF), with
// the path of every area pinned to a base of the input's folder: a plain name stays a name there, any
// other path becomes "ECHO". The paths are the user's to choose and would reach files outside the sandbox.
std::string PinnedConfig(const std::string& text, const std::string& bases) {
  std::string out;
  bool inAreas = false;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, std::min<size_t>(end - at, 160));
    at = end + 1;
    line.resize(std::min(line.find('\r'), line.size()));
    if (inAreas && !line.empty() && line[0] != ';') {
      const auto blank = [](char c) { return std::isspace(uint8_t(c)) != 0; };
      size_t word = 0;
      while (word < line.size() && blank(line[word])) ++word;
      while (word < line.size() && !blank(line[word])) ++word;
      while (word < line.size() && blank(line[word])) ++word;
      size_t wordEnd = word;
      while (wordEnd < line.size() && !blank(line[wordEnd])) ++wordEnd;
      if (wordEnd > word) {
        std::string name = line.substr(word, wordEnd - word);
        if (!platform::IsPlainFileName(name)) name = "ECHO";
        line.replace(word, wordEnd - word, bases + name);
      }
    }
    if (line.size() >= 9 && platform::UpperAscii(line.substr(0, 9)) == "AREAS.BBS") inAreas = true;
    out += line + "\r\n";
  }
  return out;
}

}  // namespace

COR_FUZZ_TARGET(jam, kConfigName, "ECHO.jhr", "ECHO.jdt", "ECHO.jdx", "ECHO.jlr") {
  const std::string bases = place.home + "bases/";
  std::filesystem::create_directories(bases);
  fuzz::LayOut(files, bases);
  const std::string config = PinnedConfig(fuzz::ReadFileBytes(bases + kConfigName), bases);
  std::filesystem::remove(bases + kConfigName);
  platform::File out;
  if (!out.Open(place.packets + kConfigName, "wb") || !out.Write(config.data(), config.size())) return;
  out.Close();
  fuzz::OpenAndReadPacket(formats::kJam, kConfigName);
}
