// The real program in a real terminal: a reply written from the reader with the internal editor, the
// reply packet that closing builds from it (real zip), and the question about that reply packet when the
// mail packet is opened again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "config/configrecord.h"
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

namespace {

// An installation with the shipped data files and the user's defaults: straight into reading, messages
// in packet order, quotes in the "JS>TS>" style, and a random tagline from a file that holds one.
void InstallForReplies(const TempDir& home) {
  testsupport::PrepareInstallation(home);
  testsupport::WriteBytes(home.file("one.tag"), "; one saying only\r\n[COMMENT]Mine\r\nWritten for @RTO@ alone\r\n");
  config::PreferenceRecord prefs = testsupport::ReadingPreferences();
  prefs.quoteStyle = 0;
  prefs.taglineUsage = 1;  // random
  platform::SetFieldText(prefs.taglineFile, "one.tag");
  testsupport::WriteDefaultPreferences(home, prefs);
}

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
// The reader's "Replied" word stands in the set colour, unlike "Saved" beside it.
bool RepliedShown(TmuxSession& tmux) {
  const std::string screen = tmux.ScreenWithAttributes();
  return AttributesOf(screen, "Replied") != AttributesOf(screen, "Saved");
}

// A row starting with first, and the row below it starting with second.
bool RowsFollow(const std::string& screen, const std::string& first, const std::string& second) {
  const size_t row = screen.find("\n" + first);
  const size_t next = row == std::string::npos ? row : screen.find('\n', row + 1);
  return next != std::string::npos && screen.compare(next + 1, second.size(), second) == 0;
}

// From the packet menu into the reader.
void ReadMainBoard(TmuxSession& tmux, const std::string& shown) {
  ASSERT_NO_FATAL_FAILURE(testsupport::ToTheAreaList(tmux, "Main Board"));
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(shown)) << tmux.Screen();
}
// From the reader through the area list and the packet menu to the close window, which closes the packet.
void CloseFromReader(TmuxSession& tmux, const std::string& packetName) {
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToTheAreaList(tmux));
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToThePacketMenu(tmux));
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux, packetName));
}

// R on the welcome message (from Marta Lindqvist, private, to the user), a line typed below the quote,
// saved from the editor and from the after-edit menu; the reader shows the message as replied.
void ReplyToTheWelcome(TmuxSession& tmux) {
  EXPECT_FALSE(RepliedShown(tmux)) << tmux.ScreenWithAttributes();
  ASSERT_NO_FATAL_FAILURE(testsupport::StartTheReply(tmux, "Main Board"));
  std::string screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "To  : Marta Lindqvist")) << screen;
  EXPECT_TRUE(Has(screen, "Subj: Welcome")) << screen;
  EXPECT_TRUE(Has(screen, "From: Demo User")) << screen;
  EXPECT_TRUE(Has(screen, "Pvt : Y")) << screen;

  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor("Ctrl-X = Save")) << tmux.Screen();
  // The sender's initials and ">" in front of each line of the original.
  ASSERT_TRUE(tmux.WaitFor("ML>Hello Demo User,")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "ML>welcome!")) << tmux.Screen();
  tmux.Keys("Down");
  tmux.Keys("Down");  // the empty line after the quote
  tmux.Type("Thank you, glad to be here.");
  ASSERT_TRUE(tmux.WaitUntil([&] { return RowsFollow(tmux.Screen(), "ML>welcome!", "Thank you, glad to be here."); }))
      << tmux.Screen();
  tmux.Keys("C-x");

  ASSERT_TRUE(tmux.WaitFor(ShownText(160))) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), ShownText(161))) << tmux.Screen();
  tmux.Keys("m");  // save
  ASSERT_TRUE(tmux.WaitUntil([&] { return RepliedShown(tmux); })) << tmux.ScreenWithAttributes();
  EXPECT_TRUE(Has(tmux.Screen(), "1/3  #101")) << tmux.Screen();
  EXPECT_FALSE(Has(tmux.Screen(), "Reply in Main Board")) << tmux.Screen();
}

// The text the reply is stored with: the quote, the typed line, the tagline and the shipped signature,
// every line ended by CR LF.
std::string ExpectedReplyText() {
  std::string signature;
  for (char c : testsupport::ReadBytes(testsupport::SourcePath("data/corsig.txt"))) {
    if (c == '\r') continue;
    signature += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  return "ML>Hello Demo User,\r\nML>welcome!\r\nThank you, glad to be here.\r\n"
         "\r\n... Written for Marta Lindqvist alone\r\n" +
         signature;
}

std::string Unzipped(const std::string& archive, const std::string& name) {
  return testsupport::Capture("unzip -p " + testsupport::ShellQuote(archive) + " " + name);
}

// The reply packet holds the upload file with its one record and the reply text, and nothing else.
void ExpectTheOneReply(const std::string& replyPacket) {
  const std::string listing = testsupport::Capture("unzip -l " + testsupport::ShellQuote(replyPacket));
  EXPECT_TRUE(Has(listing, "MYBBS.UPL")) << listing;
  EXPECT_TRUE(Has(listing, "00001.MSG")) << listing;
  EXPECT_TRUE(Has(listing, " 2 files")) << listing;

  const std::string upload = Unzipped(replyPacket, "MYBBS.UPL");
  ASSERT_EQ(upload.size(), model::kReplyFileHeaderSize + model::kStoredReplySize);
  model::ReplyFileHeader header;
  std::memcpy(&header, upload.data(), sizeof header);
  EXPECT_EQ(header.headerLength, model::kReplyFileHeaderSize);
  EXPECT_EQ(header.recordLength, model::kStoredReplySize);
  EXPECT_EQ(platform::FieldText(header.loginName), "Demo User");
  model::StoredReply reply;
  std::memcpy(&reply, upload.data() + model::kReplyFileHeaderSize, sizeof reply);
  EXPECT_EQ(platform::FieldText(reply.from), "Demo User");
  EXPECT_EQ(platform::FieldText(reply.to), "Marta Lindqvist");
  EXPECT_EQ(platform::FieldText(reply.subject), "Welcome");
  EXPECT_EQ(platform::FieldText(reply.areaTag), "MAIN");
  EXPECT_EQ(platform::FieldText(reply.fileName), "00001.MSG");
  EXPECT_EQ(reply.replyTo, 101u);
  EXPECT_EQ(reply.messageAttributes, model::kStoredPrivate | model::kStoredIsReply);

  EXPECT_EQ(Unzipped(replyPacket, "00001.MSG"), ExpectedReplyText());
}

}  // namespace

TEST(WholeProgram, ReplyFromTheReaderGoesIntoTheReplyPacket) {
  TempDir home;
  InstallForReplies(home);
  ASSERT_TRUE(builders::ZipBlueWavePacket(testsupport::SampleBwPacket(), home.file("scratch") + "/",
                                          home.file("download/MYBBS.SU1")));

  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(tmux, "MYBBS    SU1"));
  ASSERT_NO_FATAL_FAILURE(ReadMainBoard(tmux, "1/3  #101"));
  ASSERT_NO_FATAL_FAILURE(ReplyToTheWelcome(tmux));

  // Stored at once: the record and the text are in the reply work directory before the packet closes.
  EXPECT_EQ(fs::file_size(home.file("reply/MYBBS.UPL")), model::kReplyFileHeaderSize + model::kStoredReplySize);
  EXPECT_EQ(testsupport::ReadBytes(home.file("reply/00001.MSG")), ExpectedReplyText());

  ASSERT_NO_FATAL_FAILURE(CloseFromReader(tmux, "MYBBS.SU1"));
  const std::string replyPacket = home.file("upload/MYBBS.new");
  ASSERT_TRUE(fs::exists(replyPacket)) << testsupport::Capture("ls -la " + home.file("upload"));
  ExpectTheOneReply(replyPacket);
  EXPECT_TRUE(fs::is_empty(home.file("reply")));
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
}

TEST(WholeProgram, ReplyPacketFoundAtOpeningIsTakenInOrLeftAlone) {
  TempDir home;
  InstallForReplies(home);
  ASSERT_TRUE(builders::ZipBlueWavePacket(testsupport::SampleBwPacket(), home.file("scratch") + "/",
                                          home.file("download/MYBBS.SU1")));
  const std::string replyPacket = home.file("upload/MYBBS.new");

  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::OpenThePacket(tmux, "MYBBS    SU1"));
  ASSERT_NO_FATAL_FAILURE(ReadMainBoard(tmux, "1/3  #101"));
  ASSERT_NO_FATAL_FAILURE(ReplyToTheWelcome(tmux));
  ASSERT_NO_FATAL_FAILURE(CloseFromReader(tmux, "MYBBS.SU1"));
  ASSERT_TRUE(fs::exists(replyPacket));

  // Opened again (now numbered), the packet asks about the reply packet; taking it in puts its reply
  // into the store, and closing packs it again as it was.
  ASSERT_NO_FATAL_FAILURE(testsupport::ChooseFromThePacketList(tmux, "MYBBS    001"));
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(56))) << tmux.Screen();
  std::string screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, "Reply packet MYBBS.new dated")) << screen;
  for (int text : {58, 59, 60, 61}) EXPECT_TRUE(Has(screen, ShownText(text))) << text << screen;
  tmux.Keys("t");
  ASSERT_TRUE(tmux.WaitFor(ShownText(18))) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), std::string(config::GetLanguageText(45)) + " 1 ")) << tmux.Screen();
  EXPECT_TRUE(fs::exists(home.file("reply/00001.MSG")));
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux, "MYBBS.001"));
  ExpectTheOneReply(replyPacket);
  EXPECT_TRUE(fs::is_empty(home.file("reply")));
  const std::string packed = testsupport::ReadBytes(replyPacket);

  // Left alone, the reply packet is not taken in: no reply count, and a reply is refused after the
  // question comes back without its "leave" entry.
  ASSERT_NO_FATAL_FAILURE(testsupport::ChooseFromThePacketList(tmux, "MYBBS    001"));
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(56))) << tmux.Screen();
  tmux.Keys("l");
  ASSERT_TRUE(tmux.WaitFor(ShownText(18))) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), std::string(config::GetLanguageText(45)) + " " + config::GetLanguageText(47)))
      << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(ReadMainBoard(tmux, "2/3  #2"));
  tmux.Keys("R");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(56))) << tmux.Screen();
  screen = tmux.Screen();
  EXPECT_TRUE(Has(screen, ShownText(59))) << screen;
  EXPECT_FALSE(Has(screen, ShownText(61))) << screen;
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.Screen(), config::GetLanguageText(56)); })) << tmux.Screen();
  // Still the reader: the next message, no header screen.
  tmux.Keys("Right");
  ASSERT_TRUE(tmux.WaitFor("3/3  #3")) << tmux.Screen();
  EXPECT_FALSE(Has(tmux.Screen(), "Reply in Main Board")) << tmux.Screen();
  // Nothing stored: the reply work file holds no record, and no reply text was written.
  EXPECT_EQ(fs::file_size(home.file("reply/MYBBS.UPL")), model::kReplyFileHeaderSize);
  EXPECT_FALSE(fs::exists(home.file("reply/00001.MSG")));

  ASSERT_NO_FATAL_FAILURE(CloseFromReader(tmux, "MYBBS.001"));
  EXPECT_EQ(testsupport::ReadBytes(replyPacket), packed);
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));
}
