// The QWK records: header blocks as the builder writes them and the reader's struct reads them, the
// numbers of text fields, the block numbers of .NDX entries in the forms boards and readers write, and
// the lines of CONTROL.DAT and DOOR.ID.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "formats/qwk/control.h"
#include "formats/qwk/qwk.h"
#include "formats/qwk/records.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/fixture.h"
#include "tools/builders/qwk_builder.h"

namespace {

using namespace formats::qwk;

MessageBlock BlockOf(const std::string& bytes) {
  MessageBlock block;
  std::memcpy(&block, bytes.data(), sizeof block);
  return block;
}

TEST(QwkRecordsTest, BuilderHeaderReadsFieldByField) {
  builders::QwkMessage m;
  m.status = '*';
  m.number = 1234567;
  m.date = "03-10-24";
  m.time = "21:05";
  m.to = "DEMO USER";
  m.from = "A SENDER WITH A NAME OF 30 CHARS";
  m.subject = "Subject";
  m.reference = 99;
  m.conference = 1000;
  m.text = std::string(128, 'x') + "y";  // one byte into a third block
  const std::string bytes = builders::QwkMessageBlocks(m, 7);
  ASSERT_EQ(bytes.size(), 3 * kBlockSize);

  const MessageBlock h = BlockOf(bytes);
  EXPECT_EQ(h.status, '*');
  EXPECT_EQ(LeadingNumber(h.number), 1234567u);
  EXPECT_EQ(std::string(h.date, 8), "03-10-24");
  EXPECT_EQ(std::string(h.time, 5), "21:05");
  EXPECT_EQ(TrimField(h.to), "DEMO USER");
  EXPECT_EQ(TrimField(h.from), "A SENDER WITH A NAME OF 3");  // cut at 25
  EXPECT_EQ(TrimField(h.subject), "Subject");
  EXPECT_EQ(LeadingNumber(h.reference), 99u);
  EXPECT_EQ(BlockCount(h), 3u);
  EXPECT_EQ(h.active, kActive);
  EXPECT_EQ(uint16_t(h.conference), 1000);
  // The last block is padded with blanks.
  EXPECT_EQ(bytes.substr(2 * kBlockSize), "y" + std::string(127, ' '));
}

TEST(QwkRecordsTest, TextFieldNumbers) {
  struct Case {
    std::string field;
    std::optional<uint32_t> strict;
    uint32_t leading;
  } cases[] = {
      {"5     ", 5, 5},
      {"     5", 5, 5},  // not left-aligned
      {"  12  ", 12, 12},
      {std::string("3\0\0\0\0\0", 6), 3, 3},  // NUL padding
      {"0     ", 0, 0},
      {"      ", std::nullopt, 0},
      {"abc   ", std::nullopt, 0},
      {"12 3  ", std::nullopt, 12},
      {"7a    ", std::nullopt, 7},
      {"1234567", 1234567, 1234567},
      {"99999999999", UINT32_MAX, UINT32_MAX},  // saturates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(FieldNumber(c.field), c.strict);
    EXPECT_EQ(LeadingNumber(c.field), c.leading);
  }
}

uint32_t Raw(const std::string& bytes) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(bytes[i]);
  return v;
}

TEST(QwkRecordsTest, NdxEntriesHoldMbfBlockNumbers) {
  struct Case {
    uint32_t block;
    std::string mbf;
  } cases[] = {
      {2, std::string("\x00\x00\x00\x82", 4)},
      {3, std::string("\x00\x00\x40\x82", 4)},
      {5, std::string("\x00\x00\x20\x83", 4)},
      {128, std::string("\x00\x00\x00\x88", 4)},
      {1000, std::string("\x00\x00\x7A\x8A", 4)},
      {100000, std::string("\x00\x50\x43\x91", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    const NdxEntry entry = MakeNdxEntry(c.block, 1000);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.block.b), 4), c.mbf);
    EXPECT_EQ(entry.conference, 1000 & 0xFF);  // only the low byte
    EXPECT_EQ(builders::QwkNdxEntry(c.block, 1000), c.mbf + char(0xE8));
    EXPECT_EQ(NdxBlockNumber(Raw(c.mbf)), c.block);
  }
}

TEST(QwkRecordsTest, NdxBlockNumbersInOtherForms) {
  struct Case {
    const char* what;
    std::string bytes;
    uint32_t block;
  } cases[] = {
      {"long", std::string("\xE8\x03\x00\x00", 4), 1000},
      {"long 2", std::string("\x02\x00\x00\x00", 4), 2},
      {"IEEE float 2.0", std::string("\x00\x00\x00\x40", 4), 2},
      {"IEEE float 1000.0", std::string("\x00\x00\x7A\x44", 4), 1000},
      {"IEEE float 100000.0", std::string("\x00\x50\xC3\x47", 4), 100000},
      {"zero", std::string("\x00\x00\x00\x00", 4), 0},
      {"negative MBF", std::string("\x00\x00\x80\x82", 4), 0},
      {"all ones", std::string("\xFF\xFF\xFF\xFF", 4), 0},
      {"MBF fraction", std::string("\x00\x00\x00\x80", 4), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NdxBlockNumber(Raw(c.bytes)), c.block);
  }
  EXPECT_EQ(builders::QwkNdxEntry(1000, 3, builders::QwkNdxForm::kLong), std::string("\xE8\x03\x00\x00\x03", 5));
}

TEST(QwkRecordsTest, IndexFileNamesHaveAtLeastThreeDigits) {
  EXPECT_EQ(NdxFileName(0), "000.ndx");
  EXPECT_EQ(NdxFileName(42), "042.ndx");
  EXPECT_EQ(NdxFileName(1000), "1000.ndx");
  EXPECT_EQ(NdxFileName(65535), "65535.ndx");
}

class QwkTextFileTest : public testsupport::ProgramTest {
 protected:
  platform::File& FileWith(const std::string& bytes) {
    testsupport::WriteBytes(tmp.file("f"), bytes);
    file.Open(tmp.file("f"), "rb");
    return file;
  }
  testsupport::TempDir tmp;
  platform::File file;
};

TEST_F(QwkTextFileTest, ControlHeadLines) {
  // Lines 6 to 11 after the lines of a case.
  const std::string tail = "\n3/1/24\nJOHN DOE\n\n0\n5\n1\n";
  struct Case {
    const char* what;
    std::string lines;  // lines 1 to 5, each but the last ended by LF (CR LF in every case but one)
    ControlHead expected;
  } cases[] = {
      {"plain", "My BBS\r\nCity\r\n555\r\nSam Sysop, Sysop\r\n0,MYBBS",
       {"My BBS", "Sam Sysop", "MYBBS", "JOHN DOE", 2}},
      {"no suffix", "My BBS\r\nCity\r\n555\r\nSam Sysop\r\n0,MYBBS", {"My BBS", "Sam Sysop", "MYBBS", "JOHN DOE", 2}},
      {"suffix in capitals", "B\r\nC\r\nP\r\nJANE ROE, SYSOP\r\n0,ID", {"B", "JANE ROE", "ID", "JOHN DOE", 2}},
      {"blank before the comma", "B\r\nC\r\nP\r\nS\r\n0 ,BBSID  ", {"B", "S", "BBSID", "JOHN DOE", 2}},
      {"long id cut", "B\r\nC\r\nP\r\nS\r\n0,LONGBBSNAME", {"B", "S", "LONGBBSN", "JOHN DOE", 2}},
      {"no comma", "B\r\nC\r\nP\r\nS\r\n0", {"B", "S", "", "JOHN DOE", 2}},
      {"id with a path", "B\r\nC\r\nP\r\nS\r\n0,../x", {"B", "S", "", "JOHN DOE", 2}},
      // unzip would take a pattern in the reply packet's name and unpack other boards' packets with it
      {"id with a class", "B\r\nC\r\nP\r\nS\r\n0,[A-Z]BBS", {"B", "S", "", "JOHN DOE", 2}},
      {"id with a star", "B\r\nC\r\nP\r\nS\r\n0,A*", {"B", "S", "", "JOHN DOE", 2}},
      // the packet list's own file in the data directory
      {"id of our own file", "B\r\nC\r\nP\r\nS\r\n0,PACKETS", {"B", "S", "", "JOHN DOE", 2}},
      {"LF line ends", "B\nC\nP\nS\n0,ID", {"B", "S", "ID", "JOHN DOE", 2}},
      {"long system name", std::string(50, 'S') + "\r\nC\r\nP\r\nS\r\n0,ID",
       {std::string(40, 'S'), "S", "ID", "JOHN DOE", 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextLines lines(FileWith(c.lines + tail));
    const ControlHead head = ReadControlHead(lines);
    EXPECT_EQ(head.systemName, c.expected.systemName);
    EXPECT_EQ(head.sysopName, c.expected.sysopName);
    EXPECT_EQ(head.bbsId, c.expected.bbsId);
    EXPECT_EQ(head.userName, c.expected.userName);
    EXPECT_EQ(head.conferences, c.expected.conferences);
  }
}

TEST_F(QwkTextFileTest, LinesEndAtCrLfOrEitherAndAtTheEndOfFileMark) {
  TextLines lines(FileWith("a\r\nb\nc\r\r\nd\n" + std::string(300, 'x') + "\ne\r\n\x1Anot read"));
  std::vector<std::string> got;
  while (auto line = lines.Next()) got.push_back(*line);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", "", "d", std::string(254, 'x'), "e"}));
}

TEST_F(QwkTextFileTest, ConferenceListAndFileNames) {
  TextLines lines(FileWith("0\r\nMain\r\n1000\r\nA name longer than forty-nine characters, cut there!!\r\n"
                           "x\r\nNot a number\r\n100000\r\nToo big\r\nHELLO\r\n../EVIL\r\nGOODBYE\r\nEXTRA\r\n"));
  std::vector<Conference> list;
  for (int i = 0; i < 4; ++i) list.push_back(*ReadConference(lines));
  EXPECT_TRUE(list[0].valid);
  EXPECT_EQ(list[0].number, 0);
  EXPECT_EQ(list[0].name, "Main");
  EXPECT_EQ(list[1].number, 1000);
  EXPECT_EQ(list[1].name, "A name longer than forty-nine characters, cut the");
  EXPECT_FALSE(list[2].valid);
  EXPECT_FALSE(list[3].valid);
  EXPECT_EQ(ReadControlFiles(lines), (std::vector<std::string>{"HELLO", "GOODBYE"}));
}

TEST_F(QwkTextFileTest, DoorIdKeys) {
  struct Case {
    const char* what;
    std::string text;
    std::string controlName;
    bool add, drop, mixed;
  } cases[] = {
      {"uqwk", "DOOR = uqwk\nVERSION = 1.8\nSYSTEM = Unix\nCONTROLNAME = UQWK\nMIXEDCASE = YES\n", "UQWK", false, false,
       true},
      {"add and drop", "CONTROLNAME=MYQWK\r\nCONTROLTYPE = ADD\r\nCONTROLTYPE = DROP\r\n", "MYQWK", true, true, false},
      {"keys are upper case only", "controlname = X\r\nMixedCase = YES\r\n", "", false, false, false},
      {"lines without =", "CONTROLNAME\r\njunk\r\nMIXEDCASE = no\r\n", "", false, false, false},
      {"long control name", "CONTROLNAME = " + std::string(30, 'N') + "\r\n", std::string(25, 'N'), false, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DoorFacts facts = ReadDoorId(FileWith(c.text));
    EXPECT_EQ(facts.controlName, c.controlName);
    EXPECT_EQ(facts.acceptsAdd, c.add);
    EXPECT_EQ(facts.acceptsDrop, c.drop);
    EXPECT_EQ(facts.mixedCase, c.mixed);
  }
}

TEST(QwkRecordsTest, DisplayNamesInMixedCase) {
  struct Case {
    std::string name, shown;
  } cases[] = {
      {"DEMO USER", "Demo User"},
      {"JOHN O'NEIL", "John O'Neil"},
      {"ANNE-MARIE DE LA CRUZ", "Anne-Marie De La Cruz"},
      {"J.R.R. TOLKIEN", "J.R.R. Tolkien"},
      {"SYSOP_2:NODE;X", "Sysop_2:Node;X"},
      {"BJ\x99RN \x8f" "SA \x8eNGEL", "Bj\x94rn \x8f" "sa \x8engel"},  // BJÖRN ÅSA ÄNGEL
      {"M\x8e\x8f\x99", "M\x84\x86\x94"},
      {"McDonald", "McDonald"},  // already mixed: left alone
      {"jsmith@shell.example.com", "jsmith@shell.example.com"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(formats::QwkDisplayName(c.name), c.shown) << c.name;
}

}  // namespace
