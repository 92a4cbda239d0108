// The real program in a real terminal on the demo OMEN packet: opened from the packet list, its
// bulletin and new-files list shown, messages read, a reply and a new message written, the board's
// lists and area selection edited, the reply packet built at closing (real zip) and taken in again. And
// the file requests of a Blue Wave packet travelling in its reply packet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/language.h"
#include "config/preferences.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/walks.h"
#include "tools/builders/bluewave_builder.h"
#include "tools/builders/omen_demo.h"
#include "ui/screen.h"

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::TmuxSession;
using testsupport::ShownText;
using testsupport::Has;

namespace {

// Gives the key that picks a menu entry: the character after the tilde, in lower case, so a text
// "Read ~Mail" gives "m". A text without a tilde gives an empty string. The cast to uint8_t
// matters because tolower is undefined for negative values, which a plain char above 127 can be.
std::string Hot(int text) {
  const std::string t = config::GetLanguageText(text);
  const size_t tilde = t.find('~');
  return tilde == std::string::npos ? std::string() : std::string(1, char(std::tolower(uint8_t(t[tilde + 1]))));
}
// A window title as its frame shows it.
std::string Title(int text) { return "\u2500 " + std::string(config::GetLanguageText(text)) + " \u2500"; }
// Builds a label with its number and a blank on both sides, so that a count of 2 is not found in
// 20 or 12.
std::string Count(int text, int n) {
  return std::string(config::GetLanguageText(text)) + " " + std::to_string(n) + " ";
}

// With -p unzip writes only the member's bytes, without headings, so the result can be compared
// byte for byte. The archive path is quoted, but the name goes into the command as it stands and
// must be a plain member name.
std::string Unzipped(const std::string& archive, const std::string& name) {
  return testsupport::Capture("unzip -p " + testsupport::ShellQuote(archive) + " " + name);
}

// Runs before the terminal session is opened, so that the program finds its preferences when it
// starts.
void Install(const TempDir& home) {
  testsupport::PrepareInstallation(home);
  config::PreferenceRecord prefs = testsupport::ReadingPreferences();
  prefs.taglineUsage = 0;
  testsupport::WriteDefaultPreferences(home, prefs);
}

// Writes a message from the editor that is open and saves it.
void WriteText(TmuxSession& tmux, const std::string& text) {
  // A fatal assertion in a helper returns from the helper alone. The wrappers here, and those
  // around the calls of WriteText, carry the stop up to the test itself.
  ASSERT_NO_FATAL_FAILURE(testsupport::TypeInTheEditor(tmux, text));
  ASSERT_NO_FATAL_FAILURE(testsupport::SaveFromTheEditor(tmux));
  // The save counts as finished when text 160 has left the screen; keys sent earlier could land in
  // the wrong window.
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), ShownText(160)); })) << tmux.Screen();
}

}  // namespace

// Walks one packet through a full round: read it, write two messages, edit the lists, close, and
// check the bytes of the reply packet. It then opens the packet again and closes it unchanged, and
// the reply headers must come out the same. The steps build on each other, so each one waits for
// its screen before the next key.
TEST(WholeProgram, OmenPacketIsReadAndItsRepliesAndListsGoToTheBoard) {
  TempDir home;
  Install(home);
  ASSERT_TRUE(builders::ZipOmenPacket(builders::DemoOmenPacket(), home.file("scratch") + "/",
                                      home.file("download/OMENAB.ZIP")));
  const std::string replyPacket = home.file("upload/returnab.zip");

  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(tmux, "OMENAB"));
  std::string screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, std::string(config::GetLanguageText(40)) + " OMEN ")) << screen;
  EXPECT_TRUE(Has(screen, "BBS   : Northern Lights BBS")) << screen;
  EXPECT_TRUE(Has(screen, "Sysop : Kaisa Laine")) << screen;
  EXPECT_TRUE(Has(screen, Count(44, 2))) << screen;

  // The bulletin: listed, then drawn in its colours with code page 437 boxes and blocks.
  tmux.Keys(Hot(15));
  ASSERT_TRUE(tmux.WaitFor("BULLETAB")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Northern Lights BBS news")) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "\u2554\u2550\u2550")) << screen;
  EXPECT_TRUE(Has(screen, "\u2588\u2588\u2593\u2593\u2592\u2592\u2591\u2591  The new file area is open.")) << screen;
  // The blanks in front belong to the match, so the line has to stand that far in, not just be
  // present.
  EXPECT_TRUE(Has(screen, "                             See you online!")) << screen;
  EXPECT_TRUE(Has(screen, config::GetLanguageText(212))) << screen;
  // A SAUCE record is data about an ANSI file, stored after the picture, and must not be drawn
  // with it.
  EXPECT_FALSE(Has(screen, "SAUCE")) << screen;
  // Bright yellow on blue in the box, green blocks below it.
  const std::string title = tmux.StyleAt(9, 2);
  EXPECT_TRUE(title == "93/44" || title == "33/44/bold") << title;
  // Background 49 is the terminal's default, so the blocks below the box must not carry on its
  // blue 44.
  EXPECT_EQ(tmux.StyleAt(1, 5), "32/49") << tmux.StyleAt(1, 5);
  tmux.Keys("Space");
  // The bulletin must be gone before Escape is sent, or that key could close the bulletin instead
  // of the list.
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), "Northern Lights BBS news"); })) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.VisibleScreen(), "BULLETAB"); })) << tmux.Screen();

  // The new-files list; the board takes no file requests.
  tmux.Keys(Hot(16));
  ASSERT_TRUE(tmux.WaitFor("OMENRDR.ZIP")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "NEW FAQ.TXT")) << tmux.Screen();
  tmux.Keys("M-r");
  // Alt-R brings up text 177 here, while the Blue Wave packet in the next test gets the request
  // window with text 175.
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(177))) << tmux.Screen();
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), config::GetLanguageText(177)); }));
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitUntil([&] { return Has(tmux.VisibleScreen(), "Sysop : "); })) << tmux.Screen();

  // The areas of the system file with the names of bnames; a message with its header and text.
  tmux.Keys(Hot(12));
  ASSERT_TRUE(tmux.WaitFor("General discussion")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Offline readers")) << tmux.Screen();
  tmux.Keys("Enter");
  // First of three messages, with the board's number 1201; the same number is expected in the
  // reply's header after closing.
  ASSERT_TRUE(tmux.WaitFor("1/3  #1201")) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "From  :Kaisa Laine")) << screen;
  EXPECT_TRUE(Has(screen, "To    :Demo User")) << screen;
  EXPECT_TRUE(Has(screen, "Subj  :Welcome")) << screen;
  EXPECT_TRUE(Has(screen, "Pvt")) << screen;
  EXPECT_TRUE(Has(screen, "welcome to Northern Lights BBS")) << screen;
  ASSERT_NO_FATAL_FAILURE(testsupport::StartTheReply(tmux, "General discussion"));
  tmux.Keys("F10");
  ASSERT_NO_FATAL_FAILURE(WriteText(tmux, "Thank you, Kaisa."));
  ASSERT_TRUE(tmux.WaitFor("1/3  #1201")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToTheAreaList(tmux));
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToThePacketMenu(tmux));

  // A new message from the packet menu.
  tmux.Keys(Hot(14));
  ASSERT_TRUE(tmux.WaitFor("General discussion")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("New message in General discussion")) << tmux.Screen();
  tmux.Keys("Enter");  // to All
  tmux.Type("Hello everybody");
  tmux.Keys("Enter");
  ASSERT_NO_FATAL_FAILURE(WriteText(tmux, "A new message from the OMEN demo."));
  tmux.Keys("Escape");
  // The count covers both the reply to message 1201 and the new message.
  ASSERT_TRUE(tmux.WaitFor(Count(45, 2))) << tmux.Screen();

  // The OMEN menu: the skip list with an entry past the visible rows, the trash list, the area selection.
  tmux.Keys(Hot(17));
  ASSERT_TRUE(tmux.WaitFor(ShownText(239))) << tmux.Screen();
  tmux.Keys(Hot(236));
  ASSERT_TRUE(tmux.WaitFor(Title(233))) << tmux.Screen();
  tmux.Type("Spammer");
  // Twenty rows down the list must have scrolled, which the check that Spammer is out of sight
  // confirms.
  for (int i = 0; i < 20; ++i) tmux.Keys("Down");
  tmux.Type("Troll");
  ASSERT_TRUE(tmux.WaitFor("Troll")) << tmux.Screen();
  EXPECT_FALSE(Has(tmux.VisibleScreen(), "Spammer")) << tmux.VisibleScreen();
  // The cursor moves off the row just typed before the list is left. The trash list below is left
  // straight from its typed row, so both ways of ending an entry are covered.
  tmux.Keys("Up");
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), Title(233)); }));
  tmux.Keys(Hot(238));
  ASSERT_TRUE(tmux.WaitFor(Title(235))) << tmux.Screen();
  tmux.Type("Junk subject");
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), Title(235)); }));
  tmux.Keys(Hot(239));
  ASSERT_TRUE(tmux.WaitFor("Announcements")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), "Announcements"); })) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToThePacketMenu(tmux));
  // The size is checked while the packet is still open, so data/ab.dat has to be complete before
  // closing.
  EXPECT_EQ(fs::file_size(home.file("data/ab.dat")), 18250u);

  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux));
  ASSERT_TRUE(fs::exists(replyPacket)) << testsupport::Capture("ls -la " + home.file("upload"));
  // -Z1 lists one bare name per line, so looking for the name with its newline rules out a longer
  // name that merely starts the same.
  const std::string listing = testsupport::Capture("unzip -Z1 " + testsupport::ShellQuote(replyPacket));
  for (const char* name : {"HEADERAB.BBS", "MSGAB00.TXT", "MSGAB01.TXT", "SKIPAB.PST", "TRASHAB.PST", "SELECTAB.CNF"})
    EXPECT_TRUE(Has(listing, std::string(name) + "\n")) << name << "\n" << listing;
  const std::string header = Unzipped(replyPacket, "HEADERAB.BBS");
  // Two records of 150 bytes, one for each message. The offsets below rely on this size, and
  // substr would throw if the file were too short.
  ASSERT_EQ(header.size(), 300u);
  EXPECT_EQ(uint8_t(header[0]) & 0x01, 0x01);
  EXPECT_EQ(uint8_t(header[1]), 1);
  // Low byte first: 1201 is 0x04B1, so byte 3 holds 0xB1 and byte 4 holds 0x04, and 177 + 4 * 256
  // gives 1201.
  EXPECT_EQ(uint8_t(header[3]) | uint8_t(header[4]) << 8, 1201);
  // Texts are stored with their length in the byte before them: byte 5 holds 11 and the name
  // follows from byte 6.
  EXPECT_EQ(header.substr(6, uint8_t(header[5])), "Kaisa Laine");
  // The second record starts at 150, so its name length is at 150 + 5 and the name at 150 + 6.
  EXPECT_EQ(header.substr(156, uint8_t(header[155])), "All");
  EXPECT_EQ(header.substr(192, uint8_t(header[191])), "Hello everybody");
  EXPECT_TRUE(Has(Unzipped(replyPacket, "MSGAB00.TXT"), "Thank you, Kaisa."));
  EXPECT_TRUE(Has(Unzipped(replyPacket, "MSGAB01.TXT"), "A new message from the OMEN demo."));
  EXPECT_EQ(Unzipped(replyPacket, "TRASHAB.PST"), "Junk subject\r\n");
  EXPECT_EQ(Unzipped(replyPacket, "SELECTAB.CNF"), "1\r\n2\r\n5\r\n12\r\n");
  // Closing must leave no reply files behind, so whatever shows up after the next opening has come
  // from the reply packet.
  EXPECT_TRUE(fs::is_empty(home.file("reply")));

  // Opened again: the reply packet is taken in, the replies and the lists are there again.
  ASSERT_NO_FATAL_FAILURE(testsupport::ChooseFromThePacketList(tmux, "001"));
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(56))) << tmux.Screen();
  // Answers the question about the waiting reply packet by taking it in.
  tmux.Keys("t");
  ASSERT_TRUE(tmux.WaitFor(ShownText(18))) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), Count(45, 2))) << tmux.Screen();
  tmux.Keys(Hot(17));
  ASSERT_TRUE(tmux.WaitFor(ShownText(239))) << tmux.Screen();
  tmux.Keys(Hot(236));
  ASSERT_TRUE(tmux.WaitFor("Spammer")) << tmux.Screen();
  // Two windows are open, the list and the OMEN menu, and each Escape waits until its own window
  // is gone.
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), "Spammer"); })) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), ShownText(239)); })) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux));
  // Nothing was edited this time, so the headers must match the first ones byte for byte, reply
  // number included.
  EXPECT_EQ(Unzipped(replyPacket, "HEADERAB.BBS"), header);

  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
}

// Requests are typed into a window over the new-files list, kept when it closes, and must arrive
// as a file in the reply packet.
TEST(WholeProgram, BlueWaveFileRequestsTravelInTheReplyPacket) {
  TempDir home;
  Install(home);
  builders::BwPacket p = testsupport::SampleBwPacket();
  // Adds a new-files list to the sample packet, which gives the test a list to make requests from.
  p.files.push_back({"NEWFILES.LST", builders::DemoNewFilesList()});
  ASSERT_TRUE(builders::ZipBlueWavePacket(p, home.file("scratch") + "/", home.file("download/MYBBS.SU1")));

  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(tmux, "MYBBS    SU1"));
  tmux.Keys(Hot(16));
  ASSERT_TRUE(tmux.WaitFor("OMENRDR.ZIP")) << tmux.Screen();
  tmux.Keys("M-r");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(175))) << tmux.Screen();
  // Both names are typed in small letters and expected in capitals in the request file.
  tmux.Type("omenrdr.zip");
  tmux.Keys("Enter");
  tmux.Type("faq.txt");
  ASSERT_TRUE(tmux.WaitFor("FAQ.TXT")) << tmux.Screen();
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), config::GetLanguageText(175)); }));
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitUntil([&] { return Has(tmux.VisibleScreen(), "Sysop : "); })) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux));
  // Each request fills 13 bytes: 11 characters and 2 zeros, then 7 characters and 6 zeros. The
  // explicit length is needed because a string built from the literal alone would end at its first
  // zero.
  EXPECT_EQ(Unzipped(home.file("upload/MYBBS.new"), "MYBBS.req"),
            std::string("OMENRDR.ZIP\0\0", 13) + std::string("FAQ.TXT\0\0\0\0\0\0", 13));
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
}

// Opens each packet that makedemo writes and looks for its bulletin, once in the list and once
// drawn. Every round has its own installation and its own program run.
TEST(WholeProgram, TheDemoPacketsShowTheirBulletins) {
  const std::string makedemo = std::string(COR_BINARY_DIR) + "/makedemo";
  // Without the tool there is nothing to open, so the test is skipped and does not count as a
  // failure.
  if (!fs::exists(makedemo)) GTEST_SKIP() << "makedemo is not built";
  const struct {
    const char* packet;
    const char* listed;
    const char* shown;
  } cases[] = {
      {"MYBBS.SU1", "MYBBS   .NWS", "Lighthouse Point BBS news"},
      {"MYQWK.QWK", "HELLO", "Welcome to Harbour Light BBS!"},
      {"OMENAB.ZIP", "BULLETAB.BBS", "Northern Lights BBS news"},
  };
  for (const auto& c : cases) {
    // Adds the packet's name to failure messages, since all rounds run through the same lines.
    SCOPED_TRACE(c.packet);
    TempDir home;
    Install(home);
    // The tool's own output is thrown away and its exit status echoed, so success reads as "0" and
    // a newline.
    const std::string made = testsupport::Capture(testsupport::ShellQuote(makedemo) + " " + home.file("download") +
                                                  " >/dev/null; echo $?");
    ASSERT_EQ(made, "0\n");
    // The packet is named on the command line, so the first screen waited for is the packet menu
    // and not the main menu.
    TmuxSession tmux(home.dir(), {testsupport::Cor386Path(), c.packet});
    ASSERT_TRUE(tmux.WaitFor(ShownText(18))) << tmux.Screen();
    tmux.Keys(Hot(15));
    ASSERT_TRUE(tmux.WaitFor(c.listed)) << tmux.Screen();
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor(c.shown)) << tmux.Screen();
    ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(212))) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.VisibleScreen(), c.shown); })) << tmux.Screen();
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.VisibleScreen(), c.listed); })) << tmux.Screen();
    // Opened from the command line, the program ends with the packet.
    ASSERT_NO_FATAL_FAILURE(testsupport::AcceptTheCloseWindow(tmux));
    EXPECT_EQ(tmux.WaitForExit(), 0);
  }
}
