#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "entry/areapicker.h"
#include "entry/cleaning.h"
#include "entry/messageentry.h"
#include "entry/templates.h"
#include "model/mailpacket.h"
#include "model/records.h"
#include "model/replies.h"
#include "platform/endian.h"
#include "reader/arealist.h"
#include "reader/commands.h"
#include "reader/readerstate.h"
#include "tests/support/entry_fixture.h"
#include "ui/input.h"
#include "ui/keybindings.h"

namespace {

using testsupport::EntryTest;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

bool HasBareLineEnd(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return true;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return true;
  }
  return false;
}

// The rows of the screen the user saw when pressing the last key.
std::vector<std::string> LastScreenRows(const platform::HeadlessConsole& console) {
  std::vector<std::string> rows;
  if (console.Screens().empty()) return rows;
  const std::string& dump = console.Screens().back();
  size_t start = 0;
  for (size_t end; (end = dump.find('\n', start)) != std::string::npos; start = end + 1)
    rows.push_back(dump.substr(start, end - start));
  return rows;
}

TEST_F(EntryTest, HeaderScreenStartsWithWhatTheMessageAndTheAreaGive) {
  struct Case {
    const char* name;
    std::function<entry::EntryRequest()> request;
    std::vector<std::pair<int, std::string>> rows;  // screen row and text it holds
  };
  const std::vector<Case> cases = {
      {"reply: the sender becomes the addressee, the subject stays as the message had it",
       [this] {
         Show("1", 1);
         return ReplyToShown("MAIN");
       },
       {{6, "Reply in Main Board"}, {7, "Pvt : Y"}, {8, "From: Demo User"}, {9, "To  : Marta Lindqvist"},
        {10, "Subj: Welcome"}}},
      {"a reply to a reply: the reader's setting took its Re: off",
       [this] {
         Show("1", 3);
         return ReplyToShown("MAIN");
       },
       {{9, "To  : Anna Virtanen"}, {10, "Subj: Maintenance"}}},
      {"without that setting the subject keeps its one Re:",
       [this] {
         SetStripRe(false);
         config::ApplyDefaultPreferences();
         Show("1", 3);
         return ReplyToShown("MAIN");
       },
       {{10, "Subj: Re: Maintenance"}}},
      {"an alias area writes under the alias and takes no private messages",
       [] { return EntryTest::NewMessage("ALIASES"); },
       {{6, "New message in Alias Corner"}, {7, "Pvt : N"}, {8, "From: Demo"}, {9, "To  : All"}}},
      {"a netmail reply goes to where the message came from",
       [this] {
         Show("4", 1);
         return ReplyToShown("NETMAIL");
       },
       {{9, "To  : Sven Netter"}, {11, "Addr: 2:250/12.0"}}},
      {"a netmail reply to an echo message goes to the address of its origin line",
       [this] {
         Show("1", 4);
         return ReplyToShown("NETMAIL");
       },
       {{6, "Reply in Netmail"}, {11, "Addr: 2:201/7.3"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console().RecordScreens(true);
    Key(ui::kEsc);
    const entry::EntryRequest request = c.request();
    EXPECT_FALSE(Enter(request));
    const std::vector<std::string> rows = LastScreenRows(console());
    ASSERT_GE(rows.size(), 12u);
    for (const auto& [row, text] : c.rows)
      EXPECT_NE(rows[size_t(row - 1)].find(text), std::string::npos) << "row " << row << ": " << rows[size_t(row - 1)];
    console().RecordScreens(false);
  }
  EXPECT_EQ(Packet().replies.count, 0u);
}

TEST_F(EntryTest, EachModeStoresARecordAndItsText) {
  struct Case {
    const char* name;
    std::function<entry::EntryRequest()> request;
    std::function<void()> keys;
    uint32_t replyTo;
    const char* to;
    const char* subject;
    const char* area;
    std::vector<std::string> textHolds;
  };
  const std::vector<Case> cases = {
      {"new message",
       [] { return EntryTest::NewMessage("LOCAL"); },
       [this] {
         Ext(ui::scan::F10);
         EditorTypes("Hello there");
         SaveFromMenu();
       },
       0, "All", "Plans", "LOCAL", {"Hello there\r\n"}},
      {"reply",
       [this] {
         Show("1", 1);
         return ReplyToShown("MAIN");
       },
       [this] {
         Ext(ui::scan::F10);
         Keys("My answer");
         Key(ui::kEnter);
         Key(24);
         SaveFromMenu();
       },
       101, "Marta Lindqvist", "Welcome", "MAIN",
       {"My answer\r\n * Original msg was to Demo User\r\n\r\n ML> Hello Demo User,\r\n ML> welcome!\r\n"}},
      {"forward, stored as it was prepared",
       [this] {
         Show("1", 2);
         entry::EntryRequest r = ReplyToShown("LOCAL", entry::kEntryForward);
         r.to = "All";
         return r;
       },
       [this] {
         Ext(ui::scan::F10);
         Keys("n");  // no editing
         SaveFromMenu();
       },
       2, "All", "Maintenance", "LOCAL",
       {" * Forwarded by Demo User", " * From    : Olli Rantanen\r\n", "Down on Saturday.\r\n",
        "=== End of forwarded message"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t before = Packet().replies.count;
    c.keys();
    const entry::EntryRequest request = c.request();
    EXPECT_TRUE(Enter(request));
    ASSERT_EQ(Packet().replies.count, before + 1);
    const model::ReplyHeader h = Stored(Packet().replies.count);
    EXPECT_EQ(h.replyTo, c.replyTo);
    EXPECT_EQ(h.to, c.to);
    EXPECT_EQ(h.subject, c.subject);
    EXPECT_EQ(h.areaTag, c.area);
    EXPECT_EQ(h.from, "Demo User");
    EXPECT_EQ(h.fileName, model::ReplyTextFileName(Packet().replies.count));
    const std::string text = StoredText(Packet().replies.count);
    for (const std::string& part : c.textHolds) EXPECT_NE(text.find(part), std::string::npos) << text;
    EXPECT_FALSE(HasBareLineEnd(text)) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(platform::FileSize(tempFile), -1) << "the message temp file is left";
    EXPECT_EQ(console().PendingInput(), 0u);
  }
}

TEST_F(EntryTest, TheStoredMessageIsInThePacketsCharacterSet) {
  config::TranslationTable& out = config::OutboundTable();
  out.map['e'] = '3';
  out.map['o'] = '0';
  model::TextOptions().rot13Display = true;  // the reader shows ROT13: the option starts on
  Key(ui::kEnter);                           // the addressee as it is
  Keys("Hello");
  Ext(ui::scan::F10);
  EditorTypes("one more");
  SaveFromMenu();
  ASSERT_TRUE(Enter(NewMessage("LOCAL")));
  const model::ReplyHeader h = Stored(1);
  EXPECT_EQ(h.from, "D3m0 Us3r");
  EXPECT_EQ(h.subject, "H3ll0");
  EXPECT_EQ(StoredText(1), entry::Rot13Text("0n3 m0r3\r\n", false));
}

TEST_F(EntryTest, EditingAStoredReplyRewritesItInPlace) {
  Ext(ui::scan::F10);
  EditorTypes("First words");
  SaveFromMenu();
  ASSERT_TRUE(Enter(NewMessage("SPARE", "Pia Virtanen")));
  ASSERT_EQ(Packet().replies.count, 1u);

  const model::ReplyHeader stored = Stored(1);
  Ext(ui::scan::F10);
  Keys("y");  // edit the text
  EditorTypes("Later ");
  EXPECT_TRUE(Enter(EditStored(1, "Changed subject")));

  EXPECT_EQ(Packet().replies.count, 1u);
  const model::ReplyHeader h = Stored(1);
  EXPECT_EQ(h.subject, "Changed subject");
  EXPECT_EQ(h.to, "Pia Virtanen");
  EXPECT_EQ(h.fileName, stored.fileName);
  EXPECT_EQ(StoredText(1), "Later First words\r\n");
}

TEST_F(EntryTest, EditingAStoredReplyKeepsItsThreadAtTheBoard) {
  Show("1", 1);
  platform::SetFieldText(Packet().message.replyId, "2:201/7 0badf00d");
  Ext(ui::scan::F10);
  Keys("My answer");
  Key(ui::kEnter);
  Key(24);
  SaveFromMenu();
  ASSERT_TRUE(Enter(ReplyToShown("MAIN")));
  ASSERT_EQ(Packet().replies.count, 1u);

  // Later, with another message shown, the reply is edited again from the store.
  Show("3", 1);
  Ext(ui::scan::F10);
  Keys("n");  // the text stays
  EXPECT_TRUE(Enter(EditStored(1, "Re: Welcome, once more")));

  model::StoredReply record{};
  ASSERT_TRUE(Packet().ReadStoredReply(1, record));
  EXPECT_EQ(platform::FieldText(record.subject), "Re: Welcome, once more");
  EXPECT_EQ(uint32_t(record.replyTo), 101u);
  EXPECT_EQ(uint16_t(record.messageAttributes), model::kStoredIsReply);
  EXPECT_EQ(platform::FieldText(record.netAddress), "REPLY: 2:201/7 0badf00d");
}

TEST_F(EntryTest, NothingIsWrittenWhenTheUserLeavesOrChangesNothing) {
  WriteBytes(tempFile, "left from before");
  Key(ui::kEsc);  // on the header of a first edit
  EXPECT_FALSE(Enter(NewMessage("LOCAL")));
  EXPECT_EQ(ReadBytes(tempFile), "left from before");

  Show("1", 1);
  Ext(ui::scan::F10);
  Key(1);     // Ctrl-A: the editor leaves the quote as it was
  Keys(" ");  // the notice that nothing was saved
  console().RecordScreens(true);
  EXPECT_FALSE(Enter(ReplyToShown("MAIN")));
  EXPECT_TRUE(console().SawText("Message not changed, nothing saved"));
  EXPECT_EQ(Packet().replies.count, 0u);
  EXPECT_EQ(platform::FileSize(tempFile), -1);
}

TEST_F(EntryTest, AbortingTheEditorSaysWhatBecameOfTheText) {
  constexpr uint8_t kCtrlA = 1;
  struct Case {
    const char* name;
    bool reply;
    std::function<void()> keys;
    const char* said;
    uint32_t stored;  // replies stored by the call
    std::string text;  // of the stored reply
  };
  const std::vector<Case> cases = {
      {"a reply left as quoted", true, [this] { Key(kCtrlA); }, "Message not changed, nothing saved", 0, ""},
      {"a reply written and thrown away", true,
       [this] {
         Keys("Second thoughts");
         Key(kCtrlA);
         Keys("y");
       },
       "Changes thrown away, nothing saved", 0, ""},
      {"a new message written and thrown away", false,
       [this] {
         Keys("Second thoughts");
         Key(kCtrlA);
         Keys("y");
       },
       "Changes thrown away, nothing saved", 0, ""},
      {"changes of a second edit thrown away: the first text is kept", false,
       [this] {
         EditorTypes("First words");
         Keys("e");  // edit again: the header, then whether to edit the text
         Ext(ui::scan::F10);
         Keys("y");
         Keys("Later ");
         Key(kCtrlA);
         Keys("y");
       },
       "Changes thrown away, the text is as before", 1, "First words\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t before = Packet().replies.count;
    if (c.reply) Show("1", 1);
    entry::EntryRequest request = c.reply ? ReplyToShown("MAIN") : NewMessage("LOCAL");
    request.subject = c.reply ? request.subject : "Plans";
    Ext(ui::scan::F10);
    c.keys();
    Keys(" ");  // the notice
    if (c.stored) SaveFromMenu();
    console().RecordScreens(true);
    EXPECT_EQ(Enter(request), c.stored > 0);
    console().RecordScreens(false);
    EXPECT_TRUE(console().SawText(c.said));
    ASSERT_EQ(Packet().replies.count, before + c.stored);
    if (c.stored) {
      EXPECT_EQ(StoredText(Packet().replies.count), c.text);
    }
    EXPECT_EQ(console().PendingInput(), 0u);
  }
}

TEST_F(EntryTest, TheHeaderKeepsABadAddressOrAnEmptySubjectForCorrecting) {
  struct Case {
    const char* name;
    const char* area;
    const char* subject;
    std::function<void()> keys;  // on the header, from the addressee field
    const char* said;
    const char* storedSubject;
    uint16_t zone, net, node, point;
  };
  const std::vector<Case> cases = {
      {"an address that does not parse", "NETMAIL", "Routing",
       [this] {
         Key(ui::kEnter);
         Key(ui::kEnter);  // on to the address
         Keys("2:250");
         Key(ui::kEnter);
         Key(' ');  // the window; the field keeps what was typed, the cursor after it
         Keys("/12.3");
         Key(ui::kEnter);
       },
       "Not a FidoNet address; give it as zone:net/node.point", "Routing", 2, 250, 12, 3},
      {"an address that does not parse, left with F10", "NETMAIL", "Routing",
       [this] {
         Key(ui::kEnter);
         Key(ui::kEnter);
         Keys("hub two");
         Ext(ui::scan::F10);
         Key(' ');
         for (int i = 0; i < 7; ++i) Key(ui::kBackspace);
         Keys("1:2/3");
         Ext(ui::scan::F10);
       },
       "Not a FidoNet address; give it as zone:net/node.point", "Routing", 1, 2, 3, 0},
      {"an empty subject", "LOCAL", "",
       [this] {
         Ext(ui::scan::F10);
         Key(' ');  // the window; the subject field is edited now
         Keys("Plans");
         Ext(ui::scan::F10);
       },
       "The message needs a subject", "Plans", 0, 0, 0, 0},
      {"a subject of blanks", "LOCAL", "",
       [this] {
         Key(ui::kEnter);
         Keys("   ");
         Key(ui::kEnter);
         Key(' ');
         Ext(ui::scan::End);
         Keys("x");
         Ext(ui::scan::F10);
       },
       "The message needs a subject", "   x", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t before = Packet().replies.count;
    entry::EntryRequest request = NewMessage(c.area, "Sven Netter");
    request.subject = c.subject;
    c.keys();
    EditorTypes("Text");
    SaveFromMenu();
    console().RecordScreens(true);
    EXPECT_TRUE(Enter(request));
    console().RecordScreens(false);
    EXPECT_TRUE(console().SawText(c.said));
    ASSERT_EQ(Packet().replies.count, before + 1);
    const model::ReplyHeader h = Stored(Packet().replies.count);
    EXPECT_EQ(h.subject, c.storedSubject);
    EXPECT_EQ(h.destZone, c.zone);
    EXPECT_EQ(h.destNet, c.net);
    EXPECT_EQ(h.destNode, c.node);
    EXPECT_EQ(h.destPoint, c.point);
    EXPECT_EQ(console().PendingInput(), 0u);
  }
}

TEST_F(EntryTest, HeaderOptionsOpenThePgpMenuTheAddressBookAndTheEntryEditor) {
  constexpr uint8_t kAltB = 48, kAltG = 34, kAltU = 22;  // the hot letters of texts 280, 153 and 281
  Ext(kAltG);  // PGP
  Key(ui::kEsc);
  Ext(kAltU);  // address book lookup
  Key(ui::kEsc);
  Ext(kAltB);  // add the addressee to the address book, when the message is stored
  Ext(ui::scan::F10);
  EditorTypes("Hello");
  SaveFromMenu();
  Key(ui::kEsc);  // the entry editor after storing
  console().RecordScreens(true);
  EXPECT_TRUE(Enter(NewMessage("LOCAL")));
  EXPECT_EQ(console().PendingInput(), 0u);
  EXPECT_TRUE(console().SawText(config::GetLanguageText(184)));
  EXPECT_TRUE(console().SawText("Address book"));
  EXPECT_TRUE(console().SawText("Edit address book entry"));
  EXPECT_EQ(Packet().replies.count, 1u);
}

TEST_F(EntryTest, AnAreaThePacketDoesNotKnowIsWrittenWithEveryFlag) {
  Keys(" ");  // the warning
  Key(ui::kEsc);
  console().RecordScreens(true);
  EXPECT_FALSE(Enter(NewMessage("NOWHERE")));
  EXPECT_TRUE(console().SawText("Warning! Area not found!"));
  EXPECT_TRUE(console().SawText("Addr: 0:0/0.0")) << "taken as a netmail area";
}

TEST_F(EntryTest, ATextThatCannotBeStoredIsKeptAndTheUserIsTold) {
  Packet().CloseReplyStore();  // no record can be written
  Ext(ui::scan::F10);
  EditorTypes("Words worth keeping");
  SaveFromMenu();
  Keys(" ");  // the error window
  console().RecordScreens(true);
  EXPECT_FALSE(Enter(NewMessage("LOCAL")));

  const std::string kept = data + "unsent.000";
  EXPECT_TRUE(console().SawText("Its text is kept in"));
  EXPECT_EQ(ReadBytes(kept), "Words worth keeping\r\n");
  for (const auto& file : std::filesystem::directory_iterator(replyDir))
    EXPECT_NE(file.path().extension(), ".MSG") << "a text without its record: " << file.path();
}

TEST_F(EntryTest, AnotherAreaChosenOnTheHeaderScreenTakesTheReply) {
  entry::Templates().areaTitle = "Main Board";  // the area being read, as the reader sets it
  Show("1", 2);
  Ext(30);  // Alt-A: the area list starts on the area being read
  Ext(ui::scan::Down);
  Key(ui::kEnter);
  Ext(ui::scan::F10);
  Key(24);  // Ctrl-X: the quote as it was prepared, saved by the editor
  SaveFromMenu();
  console().RecordScreens(true);
  EXPECT_TRUE(Enter(ReplyToShown("MAIN")));

  EXPECT_TRUE(console().SawText("Reply in Local Chat"));
  ASSERT_EQ(Packet().replies.count, 1u);
  EXPECT_EQ(Stored(1).areaTag, "LOCAL");
  EXPECT_EQ(StoredText(1).rfind(" * Reply to a message in area Main Board\r\n", 0), 0u) << StoredText(1);
  EXPECT_FALSE(entry::ReplyInAnotherArea()) << "storing ends the reply in another area";
}

TEST_F(EntryTest, AnExternalEditorGetsTheTextFileAsItsLastArgument) {
  // A stand-in editor: it appends a line to the file it is given, which arrives as one word.
  const std::string script = tmp.file("editor.sh");
  WriteBytes(script, "printf 'typed outside\\n' >> \"$2\"\n");
  platform::SetFieldText(config::Cfg().messageEditor, "sh " + script + " first");
  tempFile = tmp.file("msg temp.txt");
  platform::SetFieldText(config::Cfg().tempMessageFile, tempFile);

  Ext(ui::scan::F10);
  SaveFromMenu();
  EXPECT_TRUE(Enter(NewMessage("LOCAL")));
  ASSERT_EQ(Packet().replies.count, 1u);
  EXPECT_EQ(StoredText(1), "typed outside\r\n");
}

TEST_F(EntryTest, AReplyFromTheReaderMarksTheAnsweredMessage) {
  Show("1", 2);
  reader::ReaderState& r = reader::Reader();
  r = reader::ReaderState{};
  r.areaIndex = 1;
  r.messageNumber = 2;
  r.header = model::CurrentHeader();
  r.flagWord = Packet().GetMessageFlags(2);
  ASSERT_FALSE(r.flagWord & model::kMsgReplied);

  Ext(ui::scan::F10);
  EditorTypes("Noted");
  SaveFromMenu();
  try {
    reader::ReplyCommand(ui::ReaderCommand::Reply);
  } catch (const platform::KeysExhausted&) {
    FAIL() << "the reply waited for more keys";
  }
  ASSERT_EQ(Packet().replies.count, 1u);
  EXPECT_EQ(Stored(1).to, "Olli Rantanen");
  EXPECT_TRUE(Packet().GetMessageFlags(2) & model::kMsgReplied);
}

TEST_F(EntryTest, TheNewMessageListComesBackAfterEachMessage) {
  Show("1", 1);
  // The list starts on area 1 and comes back on the area just written in.
  int highlighted = 1;
  for (int area : {2, 5}) {
    for (; highlighted < area; ++highlighted) Ext(ui::scan::Down);
    Key(ui::kEnter);
    Key(ui::kEnter);  // the addressee as it is; a subject
    Keys("Area news");
    Ext(ui::scan::F10);
    EditorTypes("In area " + std::to_string(area));
    SaveFromMenu();
  }
  Key(ui::kEsc);
  try {
    entry::PickNewMessageArea(true);
  } catch (const platform::KeysExhausted&) {
    FAIL() << "the list waited for more keys";
  }
  ASSERT_EQ(Packet().replies.count, 2u);
  EXPECT_EQ(Stored(1).areaTag, "LOCAL");
  EXPECT_EQ(Stored(2).areaTag, "SPARE");
  EXPECT_EQ(entry::AreaBeingRead(), 1u) << "the area being read is current again";
}

TEST_F(EntryTest, TheAreaListWritesANewMessageInTheHighlightedArea) {
  Key(ui::kEnter);
  Keys("Listed");
  Ext(ui::scan::F10);
  EditorTypes("From the list");
  SaveFromMenu();
  try {
    reader::EnterNewMessageFromAreaList(5, false);
  } catch (const platform::KeysExhausted&) {
    FAIL() << "the new message waited for more keys";
  }
  ASSERT_EQ(Packet().replies.count, 1u);
  EXPECT_EQ(Stored(1).areaTag, "SPARE");
  EXPECT_EQ(Stored(1).to, "All");
}

}  // namespace
