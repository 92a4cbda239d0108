// The real program in a real terminal: the command shell on Alt-J, and a new message written from the
// packet menu.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "config/language.h"
#include "config/preferences.h"
#include "model/replies.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/walks.h"
#include "tools/builders/bluewave_builder.h"

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::TmuxSession;
using testsupport::ShownText;
using testsupport::Has;

// Text 0 on the screen stands for the main menu here, before the shell and after it. In between,
// Alt-J must give the shell a screen that starts with the notice and shows nothing from before the
// program started.
TEST(WholeProgram, ShellStartsOnAClearedScreenWithItsNotice) {
  TempDir home;
  testsupport::PrepareInstallation(home);
  // Something on the terminal before the program starts, which the shell's screen must not show.
  TmuxSession tmux(home.dir(), {"sh", "-c", "echo LEFT BEHIND; SHELL=/bin/sh exec " + testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  tmux.Keys("M-j");
  const std::string notice = config::GetLanguageText(210);
  EXPECT_EQ(notice, "Type exit to return to Corvalind/386");
  // rfind with position 0 matches only at the very start, so the notice must be the first thing on
  // the screen; finding it lower down would mean the screen was not cleared.
  ASSERT_TRUE(tmux.WaitUntil([&] { return tmux.VisibleScreen().rfind(notice, 0) == 0; })) << tmux.VisibleScreen();
  EXPECT_FALSE(Has(tmux.VisibleScreen(), "LEFT BEHIND")) << tmux.VisibleScreen();
  // Attribute 14: yellow on black.
  const std::string style = tmux.StyleAt(1, 1);
  // Bright yellow can reach the terminal as colour 93 or as colour 33 with bold, and both
  // spellings on background 40 pass.
  EXPECT_TRUE(style == "93/40" || style == "33/40/bold") << style;

  // Leaving the shell must bring the main menu back, otherwise the quit below would type its keys
  // into the shell.
  tmux.Type("exit");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
}

// Follows one message from the packet menu through the editor to the stored reply record, then
// into the packet built at closing.
TEST(WholeProgram, NewMessageFromThePacketMenuIsStoredAndPacked) {
  TempDir home;
  testsupport::PrepareInstallation(home);
  config::PreferenceRecord prefs = testsupport::ReadingPreferences();
  prefs.taglineUsage = 0;  // no tagline
  testsupport::WriteDefaultPreferences(home, prefs);
  ASSERT_TRUE(builders::ZipBlueWavePacket(testsupport::SampleBwPacket(), home.file("scratch") + "/",
                                          home.file("download/MYBBS.SU1")));

  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(tmux, "MYBBS    SU1"));

  tmux.Keys("w");  // "Write a new message": the areas to write in
  ASSERT_TRUE(tmux.WaitFor("Main Board")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("New message in Main Board")) << tmux.Screen();
  tmux.Keys("Enter");  // to All
  tmux.Type("From the menu");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Ctrl-X = Save")) << tmux.Screen();
  tmux.Type("Written from the packet menu.");
  // The text must be on the screen before the save keys are sent, which shows that the editor has
  // taken all of it.
  ASSERT_TRUE(tmux.WaitFor("Written from the packet menu.")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::SaveFromTheEditor(tmux));
  // The areas come back for the next message; Esc leads back to the menu, which counts the reply.
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), ShownText(160)) && Has(tmux.Screen(), "C_ECHO"); }))
      << tmux.Screen();
  tmux.Keys("Escape");
  // The blank after the number is part of the match: " 1 " does not match a count of 10.
  ASSERT_TRUE(tmux.WaitFor(std::string(config::GetLanguageText(45)) + " 1 ")) << tmux.Screen();

  // The exact size means one header and one record, so a missing or doubled reply fails here,
  // before the copy below reads past the header.
  ASSERT_EQ(fs::file_size(home.file("reply/MYBBS.UPL")), model::kReplyFileHeaderSize + model::kStoredReplySize);
  const std::string upload = testsupport::ReadBytes(home.file("reply/MYBBS.UPL"));
  model::StoredReply reply;
  // Copying the bytes into a real record avoids reading it through a pointer that may not be
  // aligned for its type.
  std::memcpy(&reply, upload.data() + model::kReplyFileHeaderSize, sizeof reply);
  EXPECT_EQ(platform::FieldText(reply.to), "All");
  EXPECT_EQ(platform::FieldText(reply.subject), "From the menu");
  EXPECT_EQ(platform::FieldText(reply.areaTag), "MAIN");
  // A new message answers nothing, so the number of the message replied to stays 0.
  EXPECT_EQ(reply.replyTo, 0u);
  EXPECT_TRUE(Has(testsupport::ReadBytes(home.file("reply/00001.MSG")), "Written from the packet menu."));

  // The stored files are checked before this step, because closing is what packs them into
  // upload/MYBBS.new.
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux, "MYBBS.SU1"));
  const std::string listing =
      testsupport::Capture("unzip -l " + testsupport::ShellQuote(home.file("upload/MYBBS.new")));
  EXPECT_TRUE(Has(listing, "MYBBS.UPL")) << listing;
  EXPECT_TRUE(Has(listing, "00001.MSG")) << listing;
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
}
