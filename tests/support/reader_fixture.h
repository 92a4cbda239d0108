// The message reader under the headless console: a Blue Wave packet made the current packet, the
// shipped key bindings in the current directory, and the reader's state and toggles fresh. For the real
// program under tmux: an installation made ready for reading.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "model/mailpacket.h"
#include "model/textoptions.h"
#include "platform/endian.h"
#include "platform/headless_console.h"
#include "reader/messagereader.h"
#include "reader/readerstate.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/installation.h"
#include "ui/keybindings.h"

namespace testsupport {

class ReaderTest : public BlueWaveTest {
 protected:
  void SetUp() override {
    BlueWaveTest::SetUp();
    cwd_ = std::make_unique<ScopedCwd>(tmp.path());
    ASSERT_TRUE(ui::WriteKeyBindings(ui::DefaultKeyBindings(), ui::kKeyFileName));
    SetReadPreferences(false, 0);
  }
  void TearDown() override {
    if (model::CurrentPacket()) model::CurrentPacket()->Close();
    model::CurrentPacket().reset();
    cwd_.reset();
    BlueWaveTest::TearDown();
  }

  // Writes the packet and makes it the program's current packet.
  void OpenCurrent(const builders::BwPacket& p) {
    std::filesystem::remove(Work(p.baseName + ".xti"));  // no read marks from an earlier packet
    ASSERT_EQ(Open(p), model::kOpenOk);
    model::CurrentPacket() = std::move(packet);
  }
  model::MailPacket& Current() { return *model::CurrentPacket(); }

  // The user's defaults: "Automatically to title scan" and "Read msgs sorted on" (no automatic personal scan).
  void SetReadPreferences(bool autoTitleScan, int sortKey) {
    config::PreferenceRecord r = config::BuiltInPreferences();
    r.readFlags = autoTitleScan ? (r.readFlags | config::kPrefAutoTitleScan) : (r.readFlags & ~config::kPrefAutoTitleScan);
    r.readFlags = uint16_t(r.readFlags & ~config::kPrefPersonalScan);
    r.readSort = uint8_t(sortKey);
    config::SavePreferences(1, "", "", r);
    config::ResetPreferences();
  }

  // Runs the reader until it ends (true) or the keys run out (false); the console keeps what was
  // presented last.
  bool Read(reader::ReaderView view) {
    try {
      reader::ReadMessages(view);
      return true;
    } catch (const platform::KeysExhausted&) {
      return false;
    }
  }

  // Flag words of area messages, set before reading.
  void SetFlags(const char* area, uint32_t message, uint16_t flags) {
    ASSERT_TRUE(Current().SelectArea(area));
    Current().SetMessageFlags(message, flags);
  }
  uint16_t Flags(const char* area, uint32_t message) {
    EXPECT_TRUE(Current().SelectArea(area));
    return Current().GetMessageFlags(message);
  }

  // The presented row as code page 437 bytes (what the user saw at the last key wait).
  std::string Shown(int y) {
    std::string row;
    for (int x = 1; x <= console().Columns(); ++x) row += char(console().CharAt(x, y));
    return row;
  }
  uint8_t ShownAttr(int x, int y) { return console().AttrAt(x, y); }
  // The presented text from column x on.
  std::string ShownAt(int x, int y, size_t length) { return Shown(y).substr(size_t(x - 1), length); }

 private:
  std::unique_ptr<ScopedCwd> cwd_;
};

// An area "1" with the messages, numbered 1, 2, ...
inline builders::BwPacket OneArea(const std::vector<builders::BwMessage>& messages,
                                  uint16_t flags = builders::kBwAreaActive | builders::kBwAreaPost) {
  builders::BwPacket p;
  p.loginName = "Demo User";
  builders::BwArea area{"1", "MAIN", "Main Board", flags, 0, messages};
  p.areas = {area};
  return p;
}

// An installation for the real program with the shipped texts and key bindings and the user's defaults:
// straight into reading (no title scan first, no personal scan), messages in their packet order. The
// shipped texts are loaded here too, for the tests to look for.
inline void PrepareReaderInstallation(const TempDir& home) {
  PrepareInstallation(home);
  WriteDefaultPreferences(home, ReadingPreferences());
}

// A text of lines "Line 1" .. "Line n".
inline std::string NumberedLines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "Line " + std::to_string(i) + "\n";
  return text;
}

}  // namespace testsupport
