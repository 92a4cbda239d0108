// The real program in a real terminal with a user's own language file whose format texts hold other
// placeholders than the screens give them: the program says so at start and goes on with English ones.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "config/language.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "support/walks.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/installation.h"
#include "tools/builders/qwk_builder.h"
#include "ui/screen.h"

using testsupport::TempDir;
using testsupport::TmuxSession;

namespace {

// The shipped English file with some of its texts (by number) replaced.
std::string LanguageWith(const std::map<int, std::string>& replaced) {
  std::ifstream in(testsupport::SourcePath("data/language.eng"), std::ios::binary);
  std::string out, line;
  int text = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != ';') {
      if (auto it = replaced.find(text); it != replaced.end()) line = it->second;
      ++text;
    }
    out += line + "\r\n";
  }
  return out;
}

}  // namespace

TEST(WholeProgram, FormatTextsWithOtherPlaceholdersFallBackToEnglish) {
  TempDir home;
  testsupport::PrepareInstallation(home);
  testsupport::WriteDefaultPreferences(home, testsupport::ReadingPreferences());
  // Text 28 names the conference whose index is built (the packet brings none); 123 is the title of a
  // reply's header screen.
  testsupport::WriteBytes(home.file("language.dat"), LanguageWith({{28, "%s%s%s%n"}, {123, "Vastaus %s %s %n"}}));
  builders::QwkPacket qwk;
  qwk.conferences = {{0, "Main Board"}};
  builders::QwkMessage m;
  m.from = "KAISA NIEMINEN";
  m.to = "DEMO USER";
  m.subject = "Welcome";
  m.text = "Hello\n";
  qwk.messages = {m};
  qwk.ndxForm = builders::QwkNdxForm::kNone;
  ASSERT_TRUE(builders::ZipQwkPacket(qwk, home.file("scratch") + "/", home.file("download/MYQWK.QWK")));

  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor("language.dat texts 28, 123: wrong placeholders, English used")) << tmux.Screen();
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  // Opening builds the index, naming each conference with text 28.
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(tmux, "MYQWK    QWK"));
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Main Board")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Hello")) << tmux.Screen();
  tmux.Keys("R");
  ASSERT_TRUE(tmux.WaitFor("Reply in Main Board")) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("1/1")) << tmux.Screen();
  EXPECT_EQ(tmux.WaitForExit(200), -1) << "the program still runs";
}
