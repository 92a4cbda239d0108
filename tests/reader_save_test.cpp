// Saving a message or a stored reply: the dialog and its no-header option, the default name, the
// question about an existing file, the template header, the text laid out for 79 columns and the Saved
// flag.
#include <filesystem>
#include <string>
#include <utility>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "entry/templates.h"
#include "model/mailpacket.h"
#include "model/records.h"
#include "model/replies.h"
#include "model/textoptions.h"
#include "reader/savemessage.h"
#include "tests/support/bluewave_fixture.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace {

using testsupport::BwMsg;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

constexpr uint8_t kAltH = 35;  // the dialog's hot letter, "Without ~header"

const std::string kLongParagraph =
    "The lighthouse keeper climbed the stairs every evening, lit the great lamp, wound the clockwork "
    "and watched the ships pass until the morning came.";

builders::BwPacket SavePacket() {
  builders::BwPacket p = testsupport::SampleBwPacket();
  p.areas[0].messages[1] = BwMsg("Olli Rantanen", "All", "Maintenance", kLongParagraph + "\nShort line.\n");
  p.areas[0].messages[1].date = "11 Mar 24 10:00:00";
  p.areas[0].messages[1].number = 102;
  // Area tags are the board's to choose: a separator or dots in one must not steer a file name.
  builders::BwArea slash{"4", "C/ECHO", "Slash", builders::kBwAreaActive, 0, {}};
  slash.messages = {BwMsg("Jonas Berg", "All", "Slashes", "Text.\n")};
  builders::BwArea dots{"5", "../up/x", "Dots", builders::kBwAreaActive, 0, {}};
  dots.messages = {BwMsg("Jonas Berg", "All", "Dots", "Text.\n")};
  p.areas.push_back(slash);
  p.areas.push_back(dots);
  return p;
}

// The short template of these tests: a comment, two header lines, an empty line.
const std::string kTemplate = "; not written\nArea: @AT@ / From: @FROM@\nSubj: @SUBJ@ (#@MSGNUM@)\n\n";
const std::string kHeader = "Area: MAIN / From: Olli Rantanen\nSubj: Maintenance (#102)\n\n";
// Message 102 laid out for 79 columns, then the final line end.
const std::string kText =
    "The lighthouse keeper climbed the stairs every evening, lit the great lamp,\n"
    "wound the clockwork and watched the ships pass until the morning came.\n"
    "Short line.\n"
    "\n";

class SaveTest : public testsupport::BlueWaveTest {
 protected:
  void SetUp() override {
    BlueWaveTest::SetUp();
    home = tmp.dir() + "home/";
    std::filesystem::create_directories(home);
    cwd = std::make_unique<testsupport::ScopedCwd>(home);
    WriteBytes(home + "savemsg.tpl", kTemplate);
    model::TextOptions() = model::TextDisplayOptions{};
    config::ResetTranslationTables();
    ASSERT_EQ(Open(SavePacket()), model::kOpenOk);
    model::CurrentPacket() = std::move(packet);
    // What the templates held before belongs to another message.
    entry::Templates() = entry::TemplateContext{};
    entry::Templates().areaTag = "STALE";
    entry::Templates().areaTitle = "Stale";
    SelectMessage(2);
  }
  void TearDown() override {
    if (auto& current = model::CurrentPacket()) current->Close();
    model::CurrentPacket().reset();
    model::CurrentReplyHeader() = model::ReplyHeader{};
    model::TextOptions() = model::TextDisplayOptions{};
    cwd.reset();
    BlueWaveTest::TearDown();
  }
  static model::MailPacket& Packet() { return *model::CurrentPacket(); }
  // What the reader does when it shows a message.
  void SelectMessage(uint32_t n, const char* area = "1") {
    ASSERT_TRUE(Packet().SelectArea(area));
    ASSERT_TRUE(Packet().SelectMessage(n));
    ASSERT_TRUE(Packet().LoadText());
    message = n;
    flagWord = Packet().GetMessageFlags(n);
  }
  void SetAppendMode(uint8_t bits) {
    config::Cfg().miscFlags = uint8_t(
        (config::Cfg().miscFlags & ~(config::kAppendSaveFile | config::kAskAppendSaveFile)) | bits);
  }
  static void SetSaveFilePreferences(const std::string& messages, const std::string& replies) {
    config::PreferenceRecord r = config::BuiltInPreferences();
    platform::SetFieldText(r.saveFile, messages);
    platform::SetFieldText(r.replySaveFile, replies);
    config::SavePreferences(1, "", "", r);
    config::ResetPreferences();
    config::ApplyPreferences("MYBBS", nullptr);
  }
  // Runs the save with the keys queued; the keys must all be used.
  void Save() {
    reader::SaveToFile(false, message, flagWord);
    EXPECT_EQ(console().PendingInput(), 0u);
  }
  std::string Home(const std::string& name) const { return home + name; }
  // A stored reply as ReadReply leaves it in the reply header.
  static void SetReplyHeader() {
    model::ReplyHeader& h = model::CurrentReplyHeader();
    h = model::ReplyHeader{};
    h.from = "Demo User";
    h.to = "Olli Rantanen";
    h.subject = "Re: Maintenance";
    h.dateText = "12 Mar 24 08:00:00";
    h.areaTag = "MAIN";
    h.fileName = "00001.MSG";
  }
  // Whether a screen recorded from number first on holds the text.
  bool SawSince(size_t first, const std::string& text) {
    const auto& screens = console().Screens();
    for (size_t i = first; i < screens.size(); ++i)
      if (screens[i].find(text) != std::string::npos) return true;
    return false;
  }

  std::string home;
  std::unique_ptr<testsupport::ScopedCwd> cwd;
  uint32_t message = 0;
  uint16_t flagWord = 0;
};

TEST_F(SaveTest, WritesTheTemplateHeaderAndTheTextAt79ColumnsAndSetsSaved) {
  // A wide screen and full justification: neither reaches the file.
  model::TextOptions().screenColumns = 200;
  config::Cfg().justifyMode = 2;
  Packet().message.textWidth = 180;
  SelectMessage(2);
  const uint32_t shownLines = Packet().message.lineCount;
  ASSERT_LT(shownLines, 3u);  // the screen shows the paragraph on one line

  Key(ui::kEnter);
  Save();
  EXPECT_EQ(ReadBytes(Home("MAIN.txt")), kHeader + kText);

  EXPECT_EQ(flagWord & model::kMsgSaved, model::kMsgSaved);
  EXPECT_EQ(Packet().GetMessageFlags(2), flagWord);
  // The three temporary values are back, and so is the text laid out for the screen.
  EXPECT_EQ(model::TextOptions().screenColumns, 200);
  EXPECT_EQ(config::Cfg().justifyMode, 2);
  EXPECT_EQ(Packet().message.textWidth, 180u);
  EXPECT_EQ(Packet().message.lineCount, shownLines);
}

TEST_F(SaveTest, TheDialogShowsTheDefaultNameAndTheNoHeaderOption) {
  console().RecordScreens(true);
  Key(ui::kEsc);
  Save();
  EXPECT_TRUE(console().SawText("Save message"));
  EXPECT_TRUE(console().SawText("Name of the file to save to:"));
  EXPECT_TRUE(console().SawText("MAIN.txt"));
  EXPECT_TRUE(console().SawText("[ ] Without header"));
  // Esc saves nothing, and the screen is as it was.
  EXPECT_FALSE(std::filesystem::exists(Home("MAIN.txt")));
  EXPECT_EQ(flagWord & model::kMsgSaved, 0);
  EXPECT_FALSE(ScreenHas("Save message"));
}

TEST_F(SaveTest, TheNoHeaderOptionLeavesOnlyTheTextAndFlipsBack) {
  console().RecordScreens(true);
  Ext(kAltH);
  Key(ui::kEnter);
  Save();
  EXPECT_EQ(ReadBytes(Home("MAIN.txt")), kText);
  EXPECT_TRUE(console().SawText("[√] Without header"));

  // Twice is off again.
  std::filesystem::remove(Home("MAIN.txt"));
  Ext(kAltH);
  Ext(kAltH);
  Key(ui::kEnter);
  Save();
  EXPECT_EQ(ReadBytes(Home("MAIN.txt")), kHeader + kText);
}

TEST_F(SaveTest, ExistingFilesAreAppendedOverwrittenOrAskedAbout) {
  const std::string old = "old contents\n";
  struct Case {
    const char* name;
    uint8_t mode;
    bool exists;
    std::vector<uint8_t> questionKeys;  // Up/Down as scan codes, Enter and Esc as characters
    bool asked;
    std::string expected;
  };
  constexpr uint8_t kUp = 0x80 | ui::scan::Up, kDown = 0x80 | ui::scan::Down;
  const std::string saved = kHeader + kText;
  const Case cases[] = {
      {"No overwrites", 0, true, {}, false, saved},
      {"Yes appends", config::kAppendSaveFile, true, {}, false, old + saved},
      {"No creates", 0, false, {}, false, saved},
      {"Yes creates", config::kAppendSaveFile, false, {}, false, saved},
      {"Ask and missing creates without a question", config::kAskAppendSaveFile, false, {}, false, saved},
      {"Ask wins over Yes", config::kAskAppendSaveFile | config::kAppendSaveFile, true, {kDown, ui::kEnter},
       true, saved},
      {"Ask, first choice appends", config::kAskAppendSaveFile, true, {ui::kEnter}, true, old + saved},
      {"Ask, second choice overwrites", config::kAskAppendSaveFile, true, {kDown, ui::kEnter}, true, saved},
      {"Ask, the choices cycle", config::kAskAppendSaveFile, true, {kUp, kUp, kUp, kDown, ui::kEnter}, true,
       saved},
  };
  console().RecordScreens(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Home("MAIN.txt"));
    if (c.exists) WriteBytes(Home("MAIN.txt"), old);
    SetAppendMode(c.mode);
    const size_t first = console().Screens().size();
    Key(ui::kEnter);
    for (uint8_t k : c.questionKeys) (k & 0x80) ? Ext(k & 0x7F) : Key(k);
    Save();
    EXPECT_EQ(SawSince(first, "File already exists"), c.asked);
    EXPECT_EQ(ReadBytes(Home("MAIN.txt")), c.expected);
  }
}

TEST_F(SaveTest, TheThirdAnswerReturnsToTheNamePrompt) {
  const std::string old = "old contents\n";
  WriteBytes(Home("MAIN.txt"), old);
  SetAppendMode(config::kAskAppendSaveFile);

  // Esc in the question, then another name.
  console().RecordScreens(true);
  Key(ui::kEnter);
  Key(ui::kEsc);
  Keys("new.txt\r");
  Save();
  EXPECT_TRUE(console().SawText("Give another name"));
  EXPECT_EQ(ReadBytes(Home("MAIN.txt")), old);
  EXPECT_EQ(ReadBytes(Home("new.txt")), kHeader + kText);

  // The third choice, then the name emptied: nothing is saved.
  std::filesystem::remove(Home("new.txt"));
  SelectMessage(3);
  Key(ui::kEnter);
  Ext(ui::scan::Down);
  Ext(ui::scan::Down);
  Key(ui::kEnter);
  Ext(ui::scan::End);
  for (int i = 0; i < 8; ++i) Key(ui::kBackspace);
  Key(ui::kEnter);
  Save();
  EXPECT_EQ(ReadBytes(Home("MAIN.txt")), old);
  EXPECT_EQ(flagWord & model::kMsgSaved, 0);
}

TEST_F(SaveTest, TheTemplatesNameTheSavedMessagesAreaAsTheReaderShowsIt) {
  WriteBytes(Home("savemsg.tpl"), "@AREA@ / @AT@ / @MARK_SAVE@\n");
  config::InboundTable().map['o'] = '0';
  SelectMessage(1, "3");
  flagWord |= model::kMarkSave;
  Keys("echo.txt\r");
  Save();
  // The text is saved as the packet holds it; only the title is what the reader shows.
  EXPECT_EQ(ReadBytes(Home("echo.txt")), "C Pr0gramming / C_ECHO / Save\nHow do I read records?\n\n");
}

TEST_F(SaveTest, AnAlreadySavedMessageStaysSaved) {
  flagWord |= model::kMsgSaved;
  Packet().SetMessageFlags(2, flagWord);
  Key(ui::kEnter);
  Save();
  EXPECT_EQ(flagWord & model::kMsgSaved, model::kMsgSaved);
  EXPECT_EQ(Packet().GetMessageFlags(2) & model::kMsgSaved, model::kMsgSaved);
}

TEST_F(SaveTest, AFileThatCannotBeOpenedEndsSilently) {
  Keys("no-such-dir/x.txt\r");
  Save();
  EXPECT_FALSE(std::filesystem::exists(Home("no-such-dir")));
  EXPECT_EQ(flagWord & model::kMsgSaved, 0);
  EXPECT_FALSE(ScreenHas("Error"));
}

TEST_F(SaveTest, AMissingTemplateWritesOnlyTheText) {
  std::filesystem::remove(Home("savemsg.tpl"));
  Key(ui::kEnter);
  Save();
  EXPECT_EQ(ReadBytes(Home("MAIN.txt")), kText);
}

TEST_F(SaveTest, DefaultNamesFromMacrosArePlainNamesAndALiteralDirectoryStays) {
  std::filesystem::create_directories(Home("saved"));
  struct Case {
    std::string preference;
    const char* area;
    std::string expected;
  };
  const Case cases[] = {
      {"@AT@.txt", "1", "MAIN.txt"},
      {"@AT@.txt", "3", "C_ECHO.txt"},
      {"@LAT@.txt", "5", "___up_x.txt"},  // LAT turns "." into "_" but keeps "/"
      {"@SUBJ@.msg", "1", "Maintenance.msg"},
      {home + "saved/@AT@.txt", "4", home + "saved/C_ECHO.txt"},
      {"@AT@/@SUBJ@", "1", "MAIN_Maintenance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preference);
    SetSaveFilePreferences(c.preference, "");
    SelectMessage(std::string(c.area) == "1" ? 2 : 1, c.area);
    Key(ui::kEnter);
    Save();
    EXPECT_TRUE(std::filesystem::exists(c.expected.front() == '/' ? c.expected : Home(c.expected)));
  }
  EXPECT_FALSE(std::filesystem::exists(tmp.dir() + "up"));
}

TEST_F(SaveTest, ATypedNameMayNameADirectory) {
  std::filesystem::create_directories(Home("keep"));
  Keys(Home("keep/mine.txt") + "\r");
  Save();
  EXPECT_EQ(ReadBytes(Home("keep/mine.txt")), kHeader + kText);
}

TEST_F(SaveTest, TheShippedTemplatesUseOnlyKnownMacros) {
  for (const char* name : {"savemsg.tpl", "saverep.tpl"}) {
    SCOPED_TRACE(name);
    std::filesystem::copy_file(testsupport::SourcePath(std::string("data/") + name), Home(name),
                               std::filesystem::copy_options::overwrite_existing);
  }
  Key(ui::kEnter);
  Save();
  const std::string saved = ReadBytes(Home("MAIN.txt"));
  EXPECT_EQ(saved.find('@'), std::string::npos) << saved;
  EXPECT_EQ(saved.find(';'), std::string::npos) << saved;
  EXPECT_NE(saved.find("Area: MAIN / Main Board"), std::string::npos) << saved;
  EXPECT_NE(saved.find("From: Olli Rantanen"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Subj: Maintenance"), std::string::npos) << saved;
  EXPECT_NE(saved.find(kText), std::string::npos) << saved;

  SetReplyHeader();
  platform::SetFieldText(config::Cfg().replyWorkDir, home);
  WriteBytes(Home("00001.MSG"), "Thanks for the notice.\r\n");
  Keys("reply.txt\r");
  reader::SaveReplyToFile();
  const std::string reply = ReadBytes(Home("reply.txt"));
  EXPECT_EQ(reply.find('@'), std::string::npos) << reply;
  EXPECT_NE(reply.find("Area: Main Board"), std::string::npos) << reply;
  EXPECT_NE(reply.find("To  : Olli Rantanen"), std::string::npos) << reply;
  EXPECT_NE(reply.find("Subj: Re: Maintenance"), std::string::npos) << reply;
}

class SaveReplyTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    replies = tmp.dir() + "reply/";
    std::filesystem::create_directories(replies);
    platform::SetFieldText(config::Cfg().replyWorkDir, replies);
    WriteBytes(Home("saverep.tpl"), "; reply template\nTo: @RTO@ / Subj: @RSUBJ@\n");
    SetReplyHeader();
    // A reply's default name takes the area the reader (or the outbound mail manager) stands in.
    entry::Templates().areaTag = "MAIN";
  }
  std::string replies;
};

TEST_F(SaveReplyTest, WritesTheReplyTemplateAndTheReplyFileAt79Columns) {
  WriteBytes(replies + "00001.MSG", kLongParagraph + "\r\nShort line.\r\n");
  SetSaveFilePreferences("@AT@.txt", "rep-@AT@.txt");
  model::TextOptions().screenColumns = 200;
  const uint16_t before = Packet().GetMessageFlags(2);

  Key(ui::kEnter);
  reader::SaveReplyToFile();
  EXPECT_EQ(ReadBytes(Home("rep-MAIN.txt")), "To: Olli Rantanen / Subj: Re: Maintenance\n" + kText);
  // The reply file is loaded again for the screen; the message's flags are not touched.
  EXPECT_TRUE(Packet().TextWindowState().textFromFile);
  EXPECT_EQ(Packet().message.lineCount, 2u);
  EXPECT_EQ(Packet().GetMessageFlags(2), before);
}

TEST_F(SaveReplyTest, AReplyFileNameThatIsNoPlainNameIsNotRead) {
  WriteBytes(tmp.dir() + "secret.MSG", "secret\r\n");
  model::CurrentReplyHeader().fileName = "../secret.MSG";
  Keys("rep.txt\r");
  reader::SaveReplyToFile();
  EXPECT_EQ(ReadBytes(Home("rep.txt")), "To: Olli Rantanen / Subj: Re: Maintenance\n\n");
}

}  // namespace
