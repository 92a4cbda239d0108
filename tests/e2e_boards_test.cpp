// The real program in a real terminal on packets of boards with habits of their own: a Blue Wave packet
// whose texts lack the leading blank (with free-form dates, a .MIX record of 0 messages and longer index
// records), and a QWKE packet whose long subjects, senders and addressees are in HEADERS.DAT and in
// header lines at the top of the texts.
#include <gtest/gtest.h>

#include <string>

#include "config/language.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/qwk_fixture.h"
#include "tests/support/reader_fixture.h"
#include "tests/support/walks.h"
#include "tools/builders/bluewave_builder.h"
#include "tools/builders/qwk_builder.h"

using testsupport::TempDir;
using testsupport::TmuxSession;
using testsupport::Has;

TEST(WholeProgram, BlueWaveTextsWithoutTheLeadingBlankAreRead) {
  TempDir home;
  testsupport::PrepareReaderInstallation(home);
  ASSERT_TRUE(builders::ZipBlueWavePacket(testsupport::QuirkyBwPacket(), home.file("scratch") + "/",
                                          home.file("download/MYBBS.SU1")));

  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenToTheAreaList(tmux, "MYBBS    SU1", "C Programming"));
  std::string screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "     1 Main Board                                         3     1       3")) << screen;
  EXPECT_TRUE(Has(screen, "     3 C Programming                                      2     1       2")) << screen;
  // The area whose .MIX record says 0 messages is left out like every area without messages.
  EXPECT_FALSE(Has(screen, "Local Chat")) << screen;

  // Every text whole, the first letter included; the date as the board wrote it.
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/3  #101")) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "\nHello Demo User,")) << screen;
  EXPECT_TRUE(Has(screen, "\nwelcome!")) << screen;
  EXPECT_TRUE(Has(screen, "24-Dec-2026 16:19")) << screen;
  EXPECT_FALSE(Has(screen, "Could not load")) << screen;
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor("2/3  #2")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "\nDown on Saturday.")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "25-Dec-2026 08:05")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToTheAreaList(tmux));

  // The area after it, past the longer index records.
  tmux.Keys("Home");
  tmux.Keys("Down");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/2  #1")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "\nHow do I read records?")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToTheAreaList(tmux));
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseAndQuit(tmux, "MYBBS.SU1"));
}

TEST(WholeProgram, QwkeLongFieldsAreShownWhole) {
  TempDir home;
  testsupport::PrepareReaderInstallation(home);
  const builders::QwkPacket board = testsupport::QwkePacket();
  const builders::QwkMessage& faq = board.messages[4];
  ASSERT_TRUE(builders::ZipQwkPacket(board, home.file("scratch") + "/", home.file("download/MYQWK.QWK")));

  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenToTheAreaList(tmux, "MYQWK    QWK", "1000 Offline Readers"));
  tmux.Keys("End");
  tmux.Keys("Enter");

  // The reader's header holds the whole fields; the header lines at the top of the text are not shown.
  ASSERT_TRUE(tmux.WaitFor("1/2  #5")) << tmux.Screen();
  std::string screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "From  :" + faq.from)) << screen;
  EXPECT_TRUE(Has(screen, "To    :" + faq.to)) << screen;
  EXPECT_TRUE(Has(screen, "Subj  :" + faq.subject)) << screen;
  EXPECT_TRUE(Has(screen, "\nLine 1 of the long answer, to fill a few blocks.")) << screen;
  EXPECT_FALSE(Has(screen, "Subject: ")) << screen;
  EXPECT_FALSE(Has(screen, "\nTo: ")) << screen;
  EXPECT_FALSE(Has(screen, "\nFrom: ")) << screen;

  // The title scan has more of the subject than the header's 25 characters, from HEADERS.DAT.
  tmux.Keys("t");
  ASSERT_TRUE(tmux.WaitFor("JONAS BERG")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), faq.subject.substr(0, 29))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToTheAreaList(tmux));
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseAndQuit(tmux, "MYQWK.QWK"));
}
