// The real program in a real terminal: a Blue Wave packet opened from the packet list, its area list,
// reading the first unread message, scrolling it and the title scan.
#include <gtest/gtest.h>

#include "config/language.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/reader_fixture.h"
#include "tests/support/walks.h"
#include "tools/builders/bluewave_builder.h"

using testsupport::TempDir;
using testsupport::TmuxSession;
using testsupport::Has;

namespace {

std::string Lines(int n) {
  std::string text = "Hello Demo User,\n";
  for (int i = 2; i <= n; ++i) text += "Line " + std::to_string(i) + " of the welcome\n";
  return text;
}

}  // namespace

TEST(WholeProgram, ReaderShowsScrollsAndListsAMessageArea) {
  TempDir home;
  testsupport::PrepareReaderInstallation(home);
  builders::BwPacket bw = testsupport::SampleBwPacket();
  bw.areas[0].messages[0].text = Lines(40);
  ASSERT_TRUE(builders::ZipBlueWavePacket(bw, home.file("scratch") + "/", home.file("download/MYBBS.SU1")));

  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(tmux, "MYBBS    SU1"));
  tmux.Keys("Enter");  // the area list, the menu's first entry

  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(21))) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("Main Board")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "C Programming")) << tmux.Screen();

  // Enter reads the first unread message of the highlighted area.
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/3  #101")) << tmux.Screen();
  std::string screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "Marta Lindqvist")) << screen;
  EXPECT_TRUE(Has(screen, "Demo User")) << screen;
  EXPECT_TRUE(Has(screen, "Welcome")) << screen;
  EXPECT_TRUE(Has(screen, "10 Mar 24 09:15:00")) << screen;
  EXPECT_TRUE(Has(screen, "Pvt")) << screen;
  EXPECT_TRUE(Has(screen, "[Lines   40]")) << screen;
  EXPECT_TRUE(Has(screen, "Hello Demo User,")) << screen;
  EXPECT_TRUE(Has(screen, "Line 19 of the welcome")) << screen;
  EXPECT_FALSE(Has(screen, "Line 20 of the welcome")) << screen;

  // Down scrolls one line, PgDn a page less one line, End to the last line, Home back.
  tmux.Keys("Down");
  ASSERT_TRUE(tmux.WaitFor("Line 20 of the welcome")) << tmux.Screen();
  EXPECT_FALSE(Has(tmux.Screen(), "Hello Demo User,")) << tmux.Screen();
  tmux.Keys("PPage");
  ASSERT_TRUE(tmux.WaitFor("Hello Demo User,")) << tmux.Screen();
  tmux.Keys("NPage");
  ASSERT_TRUE(tmux.WaitFor("Line 37 of the welcome")) << tmux.Screen();
  EXPECT_FALSE(Has(tmux.Screen(), "Line 18 of the welcome")) << tmux.Screen();
  tmux.Keys("End");
  ASSERT_TRUE(tmux.WaitFor("Line 40 of the welcome")) << tmux.Screen();
  tmux.Keys("Home");
  ASSERT_TRUE(tmux.WaitFor("Hello Demo User,")) << tmux.Screen();

  // Right goes to the next message, Left back.
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor("2/3  #2")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Down on Saturday.")) << tmux.Screen();

  // The title scan lists the area's messages with their flag columns; Enter reads the one chosen.
  // (The user's defaults take "Re:" off subjects.)
  tmux.Keys("t");
  ASSERT_TRUE(tmux.WaitFor("      3 Anna Virtanen  Olli Rantanen  Maintenance")) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "    101 Marta Lindqvis Demo User      Welcome")) << screen;
  EXPECT_TRUE(Has(screen, "      2 Olli Rantanen  All            Maintenance")) << screen;
  // Both messages read so far carry the Read column; the first is private.
  EXPECT_TRUE(Has(screen, "Welcome                        \u263C\u00B7\u00B7\u00B7\u00B7\u00B7\u20A7")) << screen;
  tmux.Keys("Down");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("3/3  #3")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Thanks.")) << tmux.Screen();

  // Next on the last message leaves the reader for the area list; Esc goes back to the packet menu.
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(21))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToThePacketMenu(tmux));
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux, "MYBBS.SU1"));
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
}
