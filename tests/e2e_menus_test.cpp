// The real program in a real terminal: the command shell on Alt-J.
#include <gtest/gtest.h>

#include <string>

#include "config/language.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "tests/support/installation.h"

using testsupport::TempDir;
using testsupport::TmuxSession;

namespace {

bool Has(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

void Quit(TmuxSession& tmux) {
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(5))) << tmux.Screen();
  tmux.Keys("Enter");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

}  // namespace

TEST(WholeProgram, ShellStartsOnAClearedScreenWithItsNotice) {
  TempDir home;
  testsupport::PrepareInstallation(home);
  // Something on the terminal before the program starts, which the shell's screen must not show.
  TmuxSession tmux(home.dir(), {"sh", "-c", "echo LEFT BEHIND; SHELL=/bin/sh exec " + testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  tmux.Keys("M-j");
  const std::string notice = config::GetLanguageText(210);
  EXPECT_EQ(notice, "Type exit to return to Corvalind/386");
  ASSERT_TRUE(tmux.WaitUntil([&] { return tmux.VisibleScreen().rfind(notice, 0) == 0; })) << tmux.VisibleScreen();
  EXPECT_FALSE(Has(tmux.VisibleScreen(), "LEFT BEHIND")) << tmux.VisibleScreen();
  // Attribute 14: yellow on black.
  const std::string style = tmux.StyleAt(1, 1);
  EXPECT_TRUE(style == "93/40" || style == "33/40/bold") << style;

  tmux.Type("exit");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(Quit(tmux));
}
