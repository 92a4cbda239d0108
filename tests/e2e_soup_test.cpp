// The real program in a real terminal on a SOUP packet: opened from the packet list, its news, binary and
// mailbox areas read message by message, a reply to an article and a new e-mail written with the internal
// editor, the reply packet built at closing (real zip) and taken in again when the packet is opened once
// more; a packet of news alone shows the made-up e-mail area.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/configrecord.h"
#include "config/language.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "tests/support/installation.h"
#include "tests/support/walks.h"
#include "tools/builders/soup_demo.h"
#include "ui/screen.h"

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::TmuxSession;
using testsupport::ShownText;
using testsupport::Has;

namespace {

// An installation whose user reads in packet order, sees every area, signs without a tagline and has an
// Internet address.
void InstallForSoup(const TempDir& home) {
  testsupport::PrepareInstallation(home);
  config::PreferenceRecord prefs = testsupport::ReadingPreferences();
  prefs.readFlags = prefs.readFlags & ~config::kPrefOnlyAreasWithMessages;
  prefs.taglineUsage = 0;
  testsupport::WriteDefaultPreferences(home, prefs);
  config::ConfigRecord record;
  {
    std::ifstream in(home.file("CorDOS.CFG"), std::ios::binary);
    in.read(reinterpret_cast<char*>(&record), sizeof record);
  }
  platform::SetFieldText(record.internetAddress, "demo@example.com");
  std::ofstream(home.file("CorDOS.CFG"), std::ios::binary).write(reinterpret_cast<const char*>(&record), sizeof record);
}

std::string Unzipped(const std::string& archive, const std::string& name) {
  return testsupport::Capture("unzip -p " + testsupport::ShellQuote(archive) + " " + name);
}

// A binary reply message: its 4-byte big-endian length must be the rest of the file; the rest.
std::string BinaryMessage(const std::string& file) {
  if (file.size() < 4) {
    ADD_FAILURE() << "no length bytes";
    return "";
  }
  const uint32_t length = uint32_t(uint8_t(file[0])) << 24 | uint32_t(uint8_t(file[1])) << 16 |
                          uint32_t(uint8_t(file[2])) << 8 | uint8_t(file[3]);
  EXPECT_EQ(length, file.size() - 4);
  return file.substr(4);
}

// The reader's counter "n/count" of the message shown.
std::string At(int n, int count) { return "Msg   :" + std::to_string(n) + "/" + std::to_string(count) + " "; }

}  // namespace

TEST(WholeProgram, SoupPacketIsReadAndItsRepliesGoToTheGatewayAndComeBack) {
  TempDir home;
  InstallForSoup(home);
  ASSERT_TRUE(builders::ZipSoupPacket(builders::SoupDemoPacket(), home.file("scratch") + "/",
                                      home.file("download/USENET.SOU")));
  builders::SoupPacket newsOnly = builders::SoupDemoPacket();
  newsOnly.areas.pop_back();
  fs::remove_all(home.file("scratch"));
  fs::create_directories(home.file("scratch"));
  ASSERT_TRUE(builders::ZipSoupPacket(newsOnly, home.file("scratch") + "/", home.file("download/NEWSONLY.ZIP")));
  const std::string replyPacket = home.file("upload/USENET.rep");

  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  tmux.Keys("Enter");  // the packet list: both packets are listed by the default patterns
  ASSERT_TRUE(tmux.WaitFor("USENET   SOU")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "NEWSONLY ZIP")) << tmux.Screen();

  // News alone: the areas and the made-up e-mail area after them.
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(ShownText(18))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::ToTheAreaList(tmux, "     2 E-Mail messages"));
  std::string screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "     0 comp.mail.offline                                  4     \u00B7       4")) << screen;
  EXPECT_TRUE(Has(screen, "     1 alt.test                                           2     \u00B7       2")) << screen;
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToThePacketMenu(tmux));
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux, "NEWSONLY.ZIP"));

  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("USENET   SOU")) << tmux.Screen();
  tmux.Keys("Down");  // USENET.SOU follows NEWSONLY in the list
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(ShownText(18))) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, std::string(config::GetLanguageText(40)) + " SOUP ")) << screen;
  EXPECT_TRUE(Has(screen, std::string(config::GetLanguageText(43)) + " 8 ")) << screen;

  ASSERT_NO_FATAL_FAILURE(testsupport::ToTheAreaList(tmux, "     2 Email"));
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "     0 comp.mail.offline                                  4     \u00B7       4")) << screen;
  EXPECT_TRUE(Has(screen, "     1 alt.test                                           2     \u00B7       2")) << screen;
  EXPECT_TRUE(Has(screen, "     2 Email                                              2     \u00B7       2")) << screen;
  EXPECT_FALSE(Has(screen, "E-Mail messages")) << screen;

  // The news batch: the text without its header lines and without the batch line; every message in turn.
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(At(1, 4))) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "From  :Eve Poster <eve@example.com>")) << screen;
  EXPECT_TRUE(Has(screen, "Subj  :Which offline reader do you use?")) << screen;
  EXPECT_TRUE(Has(screen, "\nI have used a QWK reader for years and wonder what the rest of")) << screen;
  EXPECT_FALSE(Has(screen, "rnews")) << screen;
  EXPECT_FALSE(Has(screen, "Message-ID:")) << screen;
  EXPECT_FALSE(Has(screen, "Newsgroups:")) << screen;
  // "Reply to e-mail" finds the packet's mail area and writes to the article's sender.
  tmux.Keys("M-n");
  ASSERT_TRUE(tmux.WaitFor("Reply in Email")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Eve Poster <eve@example.com>")) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), "Reply in Email"); })) << tmux.Screen();
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor(At(2, 4))) << tmux.Screen();
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor(At(3, 4))) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "\nAnd replies go back as they are written.")) << tmux.Screen();

  // A reply to the article: to its newsgroup, its References carried on.
  tmux.Keys("R");
  ASSERT_TRUE(tmux.WaitFor("comp.mail.offline")) << tmux.Screen();
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor("Ctrl-X = Save")) << tmux.Screen();
  tmux.Type("SOUP it is, then.");
  tmux.Keys("Enter");
  ASSERT_NO_FATAL_FAILURE(testsupport::SaveFromTheEditor(tmux));
  ASSERT_TRUE(tmux.WaitFor(At(3, 4))) << tmux.Screen();
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor(At(4, 4))) << tmux.Screen();
  tmux.Keys("End");
  ASSERT_TRUE(tmux.WaitFor("Point 40: a SOUP packet keeps one message file per area, and an index.")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToTheAreaList(tmux));

  // Binary news: each text after its length bytes, the last one ending where the file ends.
  tmux.Keys("Home");
  tmux.Keys("Down");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(At(1, 2))) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "\nJust a test.")) << tmux.Screen();
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor(At(2, 2))) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "\nIt arrived.")) << screen;
  EXPECT_TRUE(Has(screen, "\nHenry")) << screen;
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToTheAreaList(tmux));

  // The mailbox: "From " lines separate the mails and are not shown.
  tmux.Keys("Home");
  tmux.Keys("Down");
  tmux.Keys("Down");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(At(1, 2))) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "Subj  :Welcome to the news gateway")) << screen;
  EXPECT_TRUE(Has(screen, "\nHello Demo User,")) << screen;
  EXPECT_TRUE(Has(screen, "\n>From now on the packet arrives every morning.")) << screen;
  EXPECT_TRUE(Has(screen, "\nKaisa")) << screen;
  EXPECT_FALSE(Has(screen, "From kaisa@example.fi")) << screen;
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor(At(2, 2))) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "\nHenrik")) << tmux.Screen();

  // A new e-mail to an address.
  tmux.Keys("E");
  ASSERT_TRUE(tmux.WaitFor("New message in Email")) << tmux.Screen();
  tmux.Type("kaisa@example.fi");
  tmux.Keys("Enter");
  tmux.Type("Thanks for the account");
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor("Ctrl-X = Save")) << tmux.Screen();
  tmux.Type("Hi Kaisa, it works.");
  tmux.Keys("Enter");
  ASSERT_NO_FATAL_FAILURE(testsupport::SaveFromTheEditor(tmux));
  ASSERT_TRUE(tmux.WaitFor(At(2, 2))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToTheAreaList(tmux));
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(std::string(config::GetLanguageText(45)) + " 2 ")) << tmux.Screen();

  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux, "USENET.SOU"));

  // The reply packet: REPLIES, one line per reply, and one binary message file per reply.
  ASSERT_TRUE(fs::exists(replyPacket)) << testsupport::Capture("ls -la " + home.file("upload"));
  const std::string listing = testsupport::Capture("unzip -Z1 " + testsupport::ShellQuote(replyPacket));
  EXPECT_EQ(listing.size(), std::string("00001.MSG\n00002.MSG\nREPLIES\n").size()) << listing;
  EXPECT_EQ(Unzipped(replyPacket, "REPLIES"), "00001\tnews\tBn\n00002\tmail\tbn\n");
  const std::string news = BinaryMessage(Unzipped(replyPacket, "00001.MSG"));
  const std::string mail = BinaryMessage(Unzipped(replyPacket, "00002.MSG"));
  EXPECT_EQ(news.rfind("From: demo@example.com (Demo User)\nReply-To: demo@example.com\nMessage-ID: <co", 0), 0u)
      << news;
  EXPECT_TRUE(Has(news, "\nNewsgroups: comp.mail.offline\nSubject: Re: Which offline reader do you use?\nDate: "))
      << news;
  EXPECT_TRUE(Has(news, "\nReferences: <q1@news.example.com> <a1@example.org> <g1@example.net>\n"
                        "X-Newsreader: Corvalind/386 v1.00b\n\n"))
      << news;
  EXPECT_TRUE(Has(news, "\nSOUP it is, then.\n")) << news;
  EXPECT_EQ(news.find('\r'), std::string::npos) << news;
  EXPECT_TRUE(Has(mail, "\nTo: kaisa@example.fi\nSubject: Thanks for the account\nDate: ")) << mail;
  EXPECT_FALSE(Has(mail, "References:")) << mail;
  EXPECT_TRUE(Has(mail, "\n\nHi Kaisa, it works.\n")) << mail;
  EXPECT_EQ(mail.find('\r'), std::string::npos) << mail;
  EXPECT_TRUE(fs::is_empty(home.file("reply")));
  const std::string firstPacket = testsupport::Capture("cat " + testsupport::ShellQuote(replyPacket));

  // Opened again, now numbered: the reply packet is taken in with both replies, and closing once more
  // gives the same reply set.
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("USENET   001")) << tmux.Screen();
  tmux.Keys("Down");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(56))) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Reply packet USENET.rep dated")) << tmux.Screen();
  tmux.Keys("t");
  ASSERT_TRUE(tmux.WaitFor(ShownText(18))) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), std::string(config::GetLanguageText(45)) + " 2 ")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux, "USENET.001"));
  EXPECT_EQ(Unzipped(replyPacket, "REPLIES"), "00001\tnews\tBn\n00002\tmail\tbn\n");
  EXPECT_EQ(BinaryMessage(Unzipped(replyPacket, "00001.MSG")), news);
  EXPECT_EQ(BinaryMessage(Unzipped(replyPacket, "00002.MSG")), mail);

  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
}
