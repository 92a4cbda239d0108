// The real program in a real terminal: the setup program from the main menu, its settings saved byte for
// byte; preferences for a board and one of its areas, and how the reader then sorts; a translation table
// made in the table manager and used as a board's outbound table; a real packet's UTF-8 body.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "config/tablesfile.h"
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

constexpr const char* kBar = "Preferences  Global  Archivers  External  Directories  Quit";

// The installation with its settings as an earlier save left them (directories ended with "/").
void Install(const TempDir& home) {
  testsupport::PrepareInstallation(home);
  config::ConfigRecord record;
  config::SetConfigDefaults(record, home.dir());
  platform::SetFieldText(record.userName, "Demo User");
  config::EnsureDirectorySeparators(record);
  record.savedMarker = 1;
  testsupport::WriteBytes(home.file("CorDOS.CFG"), std::string(reinterpret_cast<const char*>(&record), sizeof record));
}

// The main menu entry of language text n, by its hot letter.
void MainMenuEntry(TmuxSession& tmux, int n) {
  const std::string text = config::GetLanguageText(n);
  tmux.Type(std::string(1, text[text.find('~') + 1]));
}
void StartSetup(TmuxSession& tmux) {
  MainMenuEntry(tmux, 3);
  ASSERT_TRUE(tmux.WaitFor(kBar)) << tmux.Screen();
}
// Keys sent one by one, each a tmux key name.
void Press(TmuxSession& tmux, const std::string& key, int times) {
  for (int i = 0; i < times; ++i) tmux.Keys(key);
}
void WaitGone(TmuxSession& tmux, const std::string& text) {
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.VisibleScreen(), text); })) << tmux.Screen();
}
// Esc, and the wait until text is gone (two Esc keys sent at once would arrive as Alt-Esc).
void EscapeFrom(TmuxSession& tmux, const std::string& text) {
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.VisibleScreen(), text); })) << tmux.Screen();
}

// From the main menu, by the packet list's hot letter, into the packet menu of the packet listed as listed.
void OpenByTheHotLetter(TmuxSession& tmux, const std::string& listed) {
  MainMenuEntry(tmux, 1);
  ASSERT_TRUE(tmux.WaitFor(listed)) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(ShownText(18))) << tmux.Screen();
}
// From the bar's Preferences item into the packet preference override, the board MYBBS listed.
void ToTheBoardsPreferences(TmuxSession& tmux) {
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Packet preference override")) << tmux.Screen();
  tmux.Keys("Down");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("MYBBS")) << tmux.Screen();
}
// From the main menu through setup's Global item to Translation Table Setup.
void ToTheTableManager(TmuxSession& tmux) {
  ASSERT_NO_FATAL_FAILURE(StartSetup(tmux));
  tmux.Keys("Right");
  tmux.Keys("Enter");
  Press(tmux, "Down", 5);
  tmux.Keys("Enter");
}
// Enter on a cycling row, once for each value it is to show in turn.
void Cycle(TmuxSession& tmux, const std::string& label, const std::vector<std::string>& values) {
  for (const std::string& value : values) {
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor(label + value)) << tmux.Screen();
  }
}
constexpr const char* kSortLabel = "Read msgs sorted on          : ";

std::string FileBytes(const std::string& path) { return testsupport::ReadBytes(path); }

}  // namespace

TEST(WholeProgram, SetupChangesOnlyTheFieldsTheUserChanged) {
  TempDir home;
  Install(home);
  const std::string before = FileBytes(home.file("CorDOS.CFG"));
  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(StartSetup(tmux));

  // Every item of the bar opens its screen; Quit without changes asks nothing.
  const char* opened[] = {"Default preferences", "Misc Settings", "RAR Compression", "Message editor", "Data files"};
  for (const char* text : opened) {
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor(text)) << tmux.Screen();
    tmux.Keys("Escape");
    ASSERT_NO_FATAL_FAILURE(WaitGone(tmux, text));
    tmux.Keys("Right");
  }
  tmux.Keys("Enter");  // Quit
  ASSERT_NO_FATAL_FAILURE(WaitGone(tmux, kBar));
  EXPECT_FALSE(Has(tmux.Screen(), "Save settings?"));

  // The user name, an archiver command, a directory and a yes/no field.
  ASSERT_NO_FATAL_FAILURE(StartSetup(tmux));
  tmux.Keys("Right");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Name settings etc.")) << tmux.Screen();
  Press(tmux, "Down", 6);
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Your name")) << tmux.Screen();
  tmux.Type("Dana Sysop");
  tmux.Keys("Enter");
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, "Your name"));
  tmux.Keys("Down");  // from the last entry round to Misc settings
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Display date/time : Yes")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Display date/time : No")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, "Display date/time"));
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, "Name settings etc."));
  tmux.Keys("Right");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("ZIP Compression")) << tmux.Screen();
  Press(tmux, "Down", 2);
  tmux.Type("zip -9 -j");
  tmux.Keys("Enter");
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, "ZIP Compression"));
  Press(tmux, "Right", 2);
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Message packets")) << tmux.Screen();
  tmux.Keys("Down");
  tmux.Type(home.dir() + "incoming");
  tmux.Keys("Enter");
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Create it?")) << tmux.Screen();
  tmux.Type("y");
  ASSERT_NO_FATAL_FAILURE(WaitGone(tmux, "Create it?"));
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Save settings? (Y/n)")) << tmux.Screen();
  tmux.Type("Y");
  ASSERT_TRUE(tmux.WaitUntil([&] { return !Has(tmux.VisibleScreen(), kBar); })) << tmux.Screen();
  EXPECT_TRUE(fs::is_directory(home.file("incoming")));

  // Byte for byte: the four fields (the directory with its separator) and nothing else.
  const std::string after = FileBytes(home.file("CorDOS.CFG"));
  ASSERT_EQ(after.size(), config::kConfigRecordSize);
  config::ConfigRecord expected;
  std::memcpy(&expected, before.data(), sizeof expected);
  platform::SetFieldText(expected.userName, "Dana Sysop");
  platform::SetFieldText(expected.zipPackCommand, "zip -9 -j");
  platform::SetFieldText(expected.packetDir, home.dir() + "incoming/");
  expected.miscFlags = uint8_t(expected.miscFlags & ~config::kShowDateTime);
  EXPECT_EQ(after, std::string(reinterpret_cast<const char*>(&expected), sizeof expected));
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(tmux));

  // The next start shows the new values; N at the question leaves the file as it is.
  TmuxSession again(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(again.WaitFor(config::GetLanguageText(0))) << again.Screen();
  ASSERT_NO_FATAL_FAILURE(StartSetup(again));
  Press(again, "Right", 2);
  again.Keys("Enter");
  ASSERT_TRUE(again.WaitFor("ZIP Compression   : zip -9 -j")) << again.Screen();
  again.Type("something else");
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(again, "ZIP Compression"));
  again.Keys("Escape");
  ASSERT_TRUE(again.WaitFor("Save settings? (Y/n)")) << again.Screen();
  again.Type("n");
  ASSERT_TRUE(again.WaitUntil([&] { return !Has(again.VisibleScreen(), kBar); })) << again.Screen();
  EXPECT_EQ(FileBytes(home.file("CorDOS.CFG")), after);
  ASSERT_NO_FATAL_FAILURE(testsupport::QuitFromTheMainMenu(again));
}

TEST(WholeProgram, BoardAndAreaPreferencesDecideHowTheReaderSorts) {
  TempDir home;
  Install(home);
  config::PreferenceRecord prefs = testsupport::ReadingPreferences();
  prefs.readSort = 1;  // the user's default: by subject
  testsupport::WriteDefaultPreferences(home, prefs);
  ASSERT_TRUE(builders::ZipBlueWavePacket(testsupport::SampleBwPacket(), home.file("scratch") + "/",
                                          home.file("download/MYBBS.SU1")));
  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  // Opened once, the board's host information is there to choose it by.
  ASSERT_NO_FATAL_FAILURE(OpenByTheHotLetter(tmux, "MYBBS"));
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux));

  // The board: "Read msgs sorted on" None.
  ASSERT_NO_FATAL_FAILURE(StartSetup(tmux));
  ASSERT_NO_FATAL_FAILURE(ToTheBoardsPreferences(tmux));
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Message read mode options")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Read mode options")) << tmux.Screen();
  Press(tmux, "Down", 3);
  ASSERT_TRUE(tmux.WaitFor(std::string(kSortLabel) + "Subject")) << tmux.Screen();  // the user's default
  ASSERT_NO_FATAL_FAILURE(Cycle(tmux, kSortLabel, {"From", "To", "Default (Subject)", "None"}));
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, kSortLabel));
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, "Message read mode options"));
  // The area Main Board: From.
  tmux.Keys("Down");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("MYBBS")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Main Board")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Message read mode options")) << tmux.Screen();
  tmux.Keys("Enter");
  Press(tmux, "Down", 3);
  ASSERT_TRUE(tmux.WaitFor(std::string(kSortLabel) + "Default (None)")) << tmux.Screen();  // the board's
  ASSERT_NO_FATAL_FAILURE(Cycle(tmux, kSortLabel, {"None", "Subject", "From"}));
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, kSortLabel));
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, "Message read mode options"));
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, "Area tag"));
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, "Packet preference override"));
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, kBar));

  // The board's .ini: its record, then the area's.
  const std::string ini = FileBytes(home.file("data/MYBBS.ini"));
  ASSERT_EQ(ini.size(), 2 * sizeof(config::PreferenceRecord));
  config::PreferenceRecord board, area;
  std::memcpy(&board, ini.data(), sizeof board);
  std::memcpy(&area, ini.data() + sizeof board, sizeof area);
  EXPECT_EQ(board.readSort, 0);
  EXPECT_STREQ(area.key, "MAIN");
  EXPECT_EQ(area.readSort, 2);

  // Main Board by sender (Anna Virtanen's #3 first); C Programming in packet order.
  ASSERT_NO_FATAL_FAILURE(OpenByTheHotLetter(tmux, "MYBBS"));
  ASSERT_NO_FATAL_FAILURE(testsupport::ToTheAreaList(tmux, "Main Board"));
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/3  #3")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Anna Virtanen")) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("C Programming")) << tmux.Screen();
  tmux.Keys("Down");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/2  #1")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Jonas Berg")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToTheAreaList(tmux));
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToThePacketMenu(tmux));
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux));

  // Another board has no .ini: the user's defaults, by subject ("Maintenance", #2, first).
  for (const auto& entry : fs::directory_iterator(home.file("download"))) fs::remove(entry.path());
  builders::BwPacket north = testsupport::SampleBwPacket();
  north.baseName = "NORTH";
  ASSERT_TRUE(builders::ZipBlueWavePacket(north, home.file("scratch") + "/", home.file("download/NORTH.SU1")));
  ASSERT_NO_FATAL_FAILURE(OpenByTheHotLetter(tmux, "NORTH"));
  ASSERT_NO_FATAL_FAILURE(testsupport::ToTheAreaList(tmux, "Main Board"));
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/3  #2")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "Maintenance")) << tmux.Screen();
}

TEST(WholeProgram, TableMadeInTheManagerTranslatesABoardsReplies) {
  TempDir home;
  Install(home);
  fs::copy_file(testsupport::SourcePath("data/tables.dat"), home.file("tables.dat"));
  const std::string shipped = FileBytes(home.file("tables.dat"));
  config::PreferenceRecord prefs = testsupport::ReadingPreferences();
  prefs.taglineUsage = 0;
  testsupport::WriteDefaultPreferences(home, prefs);
  ASSERT_TRUE(builders::ZipBlueWavePacket(testsupport::SampleBwPacket(), home.file("scratch") + "/",
                                          home.file("download/MYBBS.SU1")));
  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(OpenByTheHotLetter(tmux, "MYBBS"));
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux));

  // Global -> Translation Table Setup: the shipped tables; Insert adds an inbound "UNKNOWN" (the direction
  // of the table read last).
  ASSERT_NO_FATAL_FAILURE(ToTheTableManager(tmux));
  ASSERT_TRUE(tmux.WaitFor("Translation table setup")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("CP850")) << tmux.Screen();
  tmux.Keys("IC");
  ASSERT_TRUE(tmux.WaitFor("UNKNOWN")) << tmux.Screen();
  config::TranslationRecord added = config::NewTranslationRecord(config::kTableInbound);
  const std::string addedBytes(reinterpret_cast<const char*>(&added), sizeof added);
  EXPECT_TRUE(FileBytes(home.file("tables.dat")) == shipped + addedBytes);

  // Edited: Alt-N names it, Alt-T makes it outbound, "a" becomes "b".
  Press(tmux, "Down", 3);
  tmux.Type("e");
  ASSERT_TRUE(tmux.WaitFor("UNKNOWN (In)")) << tmux.Screen();
  tmux.Keys("M-n");
  ASSERT_TRUE(tmux.WaitFor("Charset:")) << tmux.Screen();
  tmux.Keys("End");
  Press(tmux, "BSpace", 7);
  tmux.Type("atob");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("ATOB (In)")) << tmux.Screen();
  tmux.Keys("M-t");
  ASSERT_TRUE(tmux.WaitFor("ATOB (Out)")) << tmux.Screen();
  tmux.Type("a");
  tmux.Keys("Enter");
  tmux.Type("b");
  tmux.Keys("Enter");
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, "ATOB (Out)"));
  ASSERT_TRUE(tmux.WaitFor("Out ATOB")) << tmux.Screen();
  config::TranslationRecord atob = config::NewTranslationRecord(config::kTableOutbound);
  platform::SetFieldText(atob.name, "ATOB");
  atob.map[uint8_t('a')] = 'b';
  const std::string atobBytes(reinterpret_cast<const char*>(&atob), sizeof atob);
  EXPECT_TRUE(FileBytes(home.file("tables.dat")) == shipped + atobBytes);
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, "Translation table setup"));
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, "Name settings etc."));
  tmux.Keys("Left");

  // The board's outbound table, chosen from the list with F10.
  ASSERT_NO_FATAL_FAILURE(ToTheBoardsPreferences(tmux));
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Message entry mode options")) << tmux.Screen();
  tmux.Keys("Down");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Entry mode options")) << tmux.Screen();
  Press(tmux, "Down", 10);
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor("Translation table setup")) << tmux.Screen();
  Press(tmux, "Down", 3);
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Outbound translation table   : ATOB")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, "Outbound translation table"));
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, "Message entry mode options"));
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, "Packet preference override"));
  ASSERT_NO_FATAL_FAILURE(EscapeFrom(tmux, kBar));

  // A reply on that board: every "a" of its text and header stored as "b".
  ASSERT_NO_FATAL_FAILURE(OpenByTheHotLetter(tmux, "MYBBS"));
  ASSERT_NO_FATAL_FAILURE(testsupport::ToTheAreaList(tmux, "Main Board"));
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("1/3  #101")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::StartTheReply(tmux, "Main Board"));
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor("Ctrl-X = Save")) << tmux.Screen();
  Press(tmux, "Down", 2);
  tmux.Type("a banana a day");
  ASSERT_TRUE(tmux.WaitFor("a banana a day")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(testsupport::SaveFromTheEditor(tmux));
  ASSERT_TRUE(tmux.WaitUntil([&] { return fs::exists(home.file("reply/00001.MSG")); })) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(WaitGone(tmux, ShownText(160)));
  const std::string text = FileBytes(home.file("reply/00001.MSG"));
  EXPECT_TRUE(Has(text, "b bbnbnb b dby")) << text;
  EXPECT_FALSE(Has(text, "a")) << text;
  const std::string upload = FileBytes(home.file("reply/MYBBS.UPL"));
  ASSERT_EQ(upload.size(), model::kReplyFileHeaderSize + model::kStoredReplySize);
  model::StoredReply reply;
  std::memcpy(&reply, upload.data() + model::kReplyFileHeaderSize, sizeof reply);
  EXPECT_EQ(platform::FieldText(reply.to), "Mbrtb Lindqvist");
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToTheAreaList(tmux));
  ASSERT_NO_FATAL_FAILURE(testsupport::BackToThePacketMenu(tmux));
  ASSERT_NO_FATAL_FAILURE(testsupport::CloseThePacket(tmux));

  // Deleted after the confirmation: tables.dat is the shipped file again.
  ASSERT_NO_FATAL_FAILURE(ToTheTableManager(tmux));
  ASSERT_TRUE(tmux.WaitFor("Out ATOB")) << tmux.Screen();
  Press(tmux, "Down", 3);
  tmux.Keys("DC");
  ASSERT_TRUE(tmux.WaitFor("Really delete translation table?")) << tmux.Screen();
  tmux.Type("y");
  tmux.Keys("Enter");
  ASSERT_NO_FATAL_FAILURE(WaitGone(tmux, "Really delete translation table?"));
  ASSERT_NO_FATAL_FAILURE(WaitGone(tmux, "Out ATOB"));
  EXPECT_TRUE(FileBytes(home.file("tables.dat")) == shipped);
}

// ENiGMA's UTF-8 body on the real terminal: one cell per character, "?" for those code page 437 lacks; its
// code page 437 bodies as they are, box drawing included.
TEST(WholeProgram, Utf8BodyOfARealPacketIsShownInCells) {
  const char* dir = std::getenv("COR_REALDATA");
  const std::string packet =
      (dir ? std::string(dir) : std::string(COR_SOURCE_DIR) + "/../shared/realdata") + "/enigma-bbs/EXNODE.QWK";
  if (!fs::exists(packet)) GTEST_SKIP() << "no real data";
  TempDir home;
  Install(home);
  testsupport::WriteDefaultPreferences(home, testsupport::ReadingPreferences());
  fs::copy_file(packet, home.file("download/EXNODE.QWK"));
  TmuxSession tmux(home.dir(), {testsupport::Cor386Path()});
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(OpenByTheHotLetter(tmux, "EXNODE"));
  ASSERT_NO_FATAL_FAILURE(testsupport::ToTheAreaList(tmux, "Local - General"));
  tmux.Keys("Down");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("box drawing ─│┌┐.")) << tmux.Screen();
  Press(tmux, "Right", 3);
  ASSERT_TRUE(tmux.WaitFor("This text cannot be written in CP437: ??, ????????, ? 5, ?.")) << tmux.Screen();
  EXPECT_TRUE(Has(tmux.Screen(), "The exporter therefore writes it as UTF-8.")) << tmux.Screen();
}
