// Shared set-up for tests: a fresh program state, a headless console, the shipped language and colour
// files, default settings, a fake clock, and temporary directories.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "config/colours.h"
#include "config/configrecord.h"
#include "config/language.h"
#include "config/programstate.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/headless_console.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace testsupport {

inline std::string SourcePath(const std::string& relative) { return std::string(COR_SOURCE_DIR) + "/" + relative; }

// A file's bytes, empty when it cannot be read.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Makes a file hold exactly these bytes.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A fresh directory under the system's temporary directory, removed afterwards.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("cortest-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // The directory with a trailing separator, as configured directories are.
  std::string dir() const { return path_.string() + "/"; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Runs with the working directory changed, and changes it back.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedCwd() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

// Runs with an environment variable set (or unset, for nullptr), and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

inline void LoadShippedTexts() {
  std::string error;
  config::LoadLanguage(error, SourcePath("data/language.eng"));
  config::LoadColours(error, SourcePath("data/colors.cfg"));
}

// A test that starts from the program's state as at the start of a run, whatever ran before it. (The
// runners' main resets it before every test as well, for the tests without a fixture.)
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { config::ResetProgramState(); }
};

// A test that draws: headless 80 x 25 console, settings defaults, the shipped texts and colours.
class ScreenTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    auto console = std::make_unique<platform::HeadlessConsole>(80, 25);
    console_ = console.get();
    platform::SetActiveConsole(std::move(console));
    config::SetConfigDefaults(config::Cfg(), "/tmp/corvalind-test/");
    platform::SetFakeClock(1700000000);
    LoadShippedTexts();
  }

  platform::HeadlessConsole& console() { return *console_; }
  // The row as the program drew it (the cells, not only what was presented).
  static std::string Row(int y) {
    std::string out;
    for (int x = 1; x <= ui::Screen().columns; ++x) out += char(ui::CellChar(x, y));
    return out;
  }
  static bool ScreenHas(const std::string& text) {
    for (int y = 1; y <= ui::Screen().rows; ++y)
      if (Row(y).find(text) != std::string::npos) return true;
    return false;
  }
  void Keys(const std::string& text) { console_->PushText(text); }
  void Key(uint8_t ch) { console_->PushKey(ch); }
  void Ext(uint8_t scan) { console_->PushExtended(scan); }

 private:
  platform::HeadlessConsole* console_ = nullptr;
};

}  // namespace testsupport
