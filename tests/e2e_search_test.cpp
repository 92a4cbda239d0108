// The real program in a real terminal: the personal-mail scan and the keyword search from the area list,
// and the outbound mail manager and the address book from the reader, with the reply packet closing builds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/language.h"
#include "config/languageformats.h"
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

namespace {

// The attribute sequences the terminal was sent right before the first place where word stands.
std::string AttributesOf(const std::string& screen, const std::string& word) {
  const size_t at = screen.find(word);
  if (at == std::string::npos) return "(absent)";
  size_t begin = at;
  while (begin > 0 && screen[begin - 1] == 'm') {
    const size_t escape = screen.rfind('\x1b', begin - 1);
    if (escape == std::string::npos || screen.compare(escape, 2, "\x1b[") != 0) break;
    begin = escape;
  }
  return screen.substr(begin, at - begin);
}

// The sample packet with "Hello" as a whole word in an area of its own too, and inside a word elsewhere.
builders::BwPacket SearchPacket() {
  builders::BwPacket p = testsupport::SampleBwPacket();
  p.areas[2].messages[0].text = "Hello, how do I read records?\n";
  p.areas[2].messages[1].text = "Othello reads them byte by byte.\n";
  return p;
}

struct Program {
  TempDir home;
  std::unique_ptr<TmuxSession> tmux;
  explicit Program(const builders::BwPacket& packet) {
    testsupport::PrepareInstallation(home);
    config::PreferenceRecord prefs = testsupport::ReadingPreferences();
    prefs.taglineUsage = 0;  // no tagline: the replies are saved straight away
    testsupport::WriteDefaultPreferences(home, prefs);
    EXPECT_TRUE(builders::ZipBlueWavePacket(packet, home.file("scratch") + "/", home.file("download/MYBBS.SU1")));
    tmux = std::make_unique<TmuxSession>(home.dir(), std::vector<std::string>{testsupport::Cor386Path()});
  }
};

}  // namespace

TEST(WholeProgram, PersonalMailAndTheKeywordSearchAcrossAreas) {
  Program program(SearchPacket());
  TmuxSession& tmux = *program.tmux;
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenToTheAreaList(tmux, "MYBBS    SU1", "Main Board"));

  // Alt-P: the two personal messages of MAIN and C_ECHO, all of them read.
  tmux.Keys("M-p");
  ASSERT_TRUE(tmux.WaitFor(config::FormatLanguageText(90, 2u))) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(64))) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("1/2")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Marta Lindqvist")) << tmux.Screen();
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor("2/2")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Anna Virtanen")) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(ShownText(322))) << tmux.Screen();

  // K: "Hello" as a whole word is in one message of each area, not in "Othello"; the hit is in colour.
  tmux.Keys("K");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(263))) << tmux.Screen();
  tmux.Type("Hello");
  tmux.Keys("Tab");
  tmux.Type("!");
  ASSERT_TRUE(tmux.WaitFor("!")) << tmux.Screen();
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(66))) << tmux.Screen();
  // The reader starts on the first unread hit (the personal scan showed Marta's message).
  ASSERT_TRUE(tmux.WaitFor("2/2")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Jonas Berg")) << tmux.Screen();
  tmux.Keys("Left");
  ASSERT_TRUE(tmux.WaitFor("1/2")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Marta Lindqvist")) << tmux.Screen();
  // The header row comes before the text: wait for the text with its hit drawn, the colour changing right
  // before and right after the word.
  std::string coloured;
  EXPECT_TRUE(tmux.WaitUntil([&] {
    coloured = tmux.ScreenWithAttributes();
    return Has(coloured, "welcome!") && Has(coloured, "Hello\x1b[") && !AttributesOf(coloured, "Hello").empty();
  })) << coloured;
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor("2/2")) << tmux.Screen();
  tmux.Keys("Right");  // past the last hit: the search ends
  ASSERT_TRUE(tmux.WaitFor(ShownText(322))) << tmux.Screen();
  EXPECT_FALSE(fs::exists(program.home.file("work/cor_find.idx")));

  // Alt-F inside MAIN: the message without the word is hidden, the reader walks the two with it.
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Main Board")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("/3  #")) << tmux.Screen();
  tmux.Keys("M-f");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(263))) << tmux.Screen();
  tmux.Type("maintenance");
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(66))) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("2/3  #2 ")) << tmux.Screen();
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor("3/3  #3 ")) << tmux.Screen();
  tmux.Keys("Left");
  ASSERT_TRUE(tmux.WaitFor("2/3  #2 ")) << tmux.Screen();
  tmux.Keys("Left");  // before the first hit: search mode ends, every message is there again
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(274))) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Main Board")) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(ShownText(322))) << tmux.Screen();

  // Alt-R: the message marked for reply (Ctrl-R in the reader).
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Marks:")) << tmux.Screen();
  tmux.Keys("C-r");
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(ShownText(322))) << tmux.Screen();
  tmux.Keys("M-r");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(65))) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("1/1")) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(ShownText(322))) << tmux.Screen();

  // A search without hits says so.
  tmux.Keys("K");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(263))) << tmux.Screen();
  tmux.Type("zebra");
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(273))) << tmux.Screen();
  tmux.Keys("Escape");  // the notice goes
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), config::GetLanguageText(273)); })) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseAndQuit(tmux, "MYBBS.SU1"));
}

TEST(WholeProgram, OutboundMailManagerAndTheAddressBook) {
  Program program(testsupport::SampleBwPacket());
  TmuxSession& tmux = *program.tmux;
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenToTheAreaList(tmux, "MYBBS    SU1", "Main Board"));
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/3  #101")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::WriteReply(tmux, "Main Board", "First answer"));
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor("2/3  #")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::WriteReply(tmux, "Main Board", "Second answer"));

  // The manager lists both; the one to Marta is marked and deleted after the question.
  tmux.Keys("M-v");
  ASSERT_TRUE(tmux.WaitFor("Outbound mail")) << tmux.Screen();
  // Sorted by subject: "Maintenance" (to Olli) before "Welcome" (to Marta).
  ASSERT_TRUE(tmux.WaitFor("Olli Rantane")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Marta Lindqv")) << tmux.Screen();
  tmux.Keys("Enter");  // the viewer on the first one
  ASSERT_TRUE(tmux.WaitFor("Second answer")) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Outbound mail")) << tmux.Screen();
  tmux.Keys("Down");
  tmux.Keys("Delete");
  ASSERT_TRUE(tmux.WaitFor("Delete")) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(189))) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("2/3  #")) << tmux.Screen();

  // Alt-D: the sender of the shown message into the address book, found again by "!" and its quick key.
  tmux.Keys("M-d");
  ASSERT_TRUE(tmux.WaitFor("Edit address book entry")) << tmux.Screen();
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), "Edit address book entry"); })) << tmux.Screen();
  const std::string book = testsupport::ReadBytes(program.home.file("data/addrbook.dat"));
  EXPECT_TRUE(Has(book, "[address]\r\n\r\nQuickKey = OR\r\nTo = Olli Rantanen\r\n")) << book;
  tmux.Keys("E");
  ASSERT_TRUE(tmux.WaitFor("To  :")) << tmux.Screen();
  tmux.Type("!OR");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("To  : Olli Rantanen")) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("2/3  #")) << tmux.Screen();

  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(ShownText(322))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseAndQuit(tmux, "MYBBS.SU1"));
  // The reply packet holds exactly the reply that was kept.
  const std::string replyPacket = program.home.file("upload/MYBBS.new");
  const std::string upload = testsupport::Capture("unzip -p " + testsupport::ShellQuote(replyPacket) + " MYBBS.UPL");
  ASSERT_EQ(upload.size(), model::kReplyFileHeaderSize + model::kStoredReplySize);
  model::StoredReply reply;
  std::memcpy(&reply, upload.data() + model::kReplyFileHeaderSize, sizeof reply);
  EXPECT_EQ(platform::FieldText(reply.to), "Olli Rantanen");
}
