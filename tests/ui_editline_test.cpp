#include <gtest/gtest.h>

#include "support/fixture.h"
#include "ui/editline.h"
#include "ui/input.h"

using namespace ui;

class EditLineTest : public testsupport::ScreenTest {
 protected:
  // Edits text in a field at column 10 of row 5 with the given keys already queued.
  EditLineResult Edit(std::string& text, int maxLength, int width, uint16_t flags = 0) {
    return EditLine(10, 5, maxLength, width, text, flags, 0x1F, 0x17, 0x1E);
  }
  std::string Field(int width) { return Row(5).substr(9, size_t(width)); }
};

TEST_F(EditLineTest, TypingInsertsAndEnterReturnsTheText) {
  std::string text = "world";
  Keys("Hello \r");
  EXPECT_EQ(Edit(text, 40, 20), kEditEnter);
  EXPECT_EQ(text, "Hello world");
  // Left on exit: the text in the fill attribute and blanks after it.
  EXPECT_EQ(Field(12), "Hello world ");
  EXPECT_EQ(CellAttr(10, 5), 0x17);
  EXPECT_EQ(GetCursorShape(), platform::CursorShape::Hidden);
}

TEST_F(EditLineTest, EscapeStillCopiesTheEditBack) {
  std::string text = "abc";
  Ext(scan::End);
  Keys("d\x1b");
  EXPECT_EQ(Edit(text, 10, 10), kEditEsc);
  EXPECT_EQ(text, "abcd");
}

TEST_F(EditLineTest, ScrollMarkersAndEnd) {
  std::string text(25, 'x');
  console().RecordScreens(true);
  Ext(scan::End);
  Keys("\r");
  Edit(text, 40, 10);
  const std::string& first = console().Screens().at(0);
  const std::string& second = console().Screens().at(1);
  auto row5 = [](const std::string& screen) {
    size_t start = 0;
    for (int i = 0; i < 4; ++i) start = screen.find('\n', start) + 1;
    return screen.substr(start, screen.find('\n', start) - start);
  };
  EXPECT_NE(row5(first).find("xxxxxxxxxx»"), std::string::npos) << row5(first);
  EXPECT_NE(row5(second).find("«"), std::string::npos) << row5(second);
  // After End the cursor sits on the field's last column, just after the text.
  EXPECT_EQ(console().Cursor().x, 19);
}

TEST_F(EditLineTest, FullFieldDropsTheLastCharacterInInsertMode) {
  std::string text = "abcde";
  Keys("X\r");
  Edit(text, 5, 5);
  EXPECT_EQ(text, "Xabcd");
}

TEST_F(EditLineTest, OverwriteOnTheLastPositionReplacesAndStays) {
  std::string text = "abcde";
  Ext(scan::Insert);
  for (int i = 0; i < 4; ++i) Ext(scan::Right);
  Keys("XY\r");
  Edit(text, 5, 5);
  EXPECT_EQ(text, "abcdY");
}

TEST_F(EditLineTest, BackspaceDeleteHomeAndCursorLimits) {
  std::string text = "abcdef";
  Ext(scan::End);
  Keys("\b\b");  // "abcd"
  Ext(scan::Home);
  Ext(scan::Delete);  // "bcd"
  Keys("\b");         // nothing left of the cursor
  Ext(scan::Right);
  Ext(scan::Right);
  Ext(scan::Right);
  Ext(scan::Right);  // stops after the last character
  Keys("!\r");
  Edit(text, 20, 20);
  EXPECT_EQ(text, "bcd!");
}

TEST_F(EditLineTest, FiltersOfDigitsHexAndUpperCase) {
  const struct {
    uint16_t flags;
    std::string initial, keys, expected;
    EditLineResult result;
  } cases[] = {
      {kEditDigitsOnly | kEditNavigation, "", "12a-3\t\r", "123", kEditEnter},
      {kEditDigitsOnly | kEditAllowMinus, "", "-12\r", "-12", kEditEnter},
      {kEditHex, "", "1fGz9a\r", "1F9A", kEditEnter},
      {kEditUpperCase, "mixed", "x\r", "XMIXED", kEditEnter},
      {kEditNavigation, "t", "\t", "t", kEditDown},
      {0, "t", "\tu\r", "ut", kEditEnter},  // Tab ignored without navigation exits
      {0, "", "\x10\r\r", "\r", kEditEnter},  // Ctrl-P takes Enter as a character
  };
  for (const auto& c : cases) {
    std::string text = c.initial;
    Keys(c.keys);
    EXPECT_EQ(Edit(text, 20, 20, c.flags), c.result) << c.keys;
    EXPECT_EQ(text, c.expected) << c.keys;
  }
}

TEST_F(EditLineTest, NavigationKeysLeaveOnlyWithTheFlag) {
  const struct {
    uint8_t scan;
    EditLineResult result;
  } cases[] = {{scan::Down, kEditDown}, {scan::Up, kEditUp}, {scan::F10, kEditF10}, {scan::F5, kEditF5}};
  for (const auto& c : cases) {
    std::string text;
    Ext(c.scan);
    EXPECT_EQ(Edit(text, 10, 10, kEditNavigation), c.result);
    Ext(c.scan);
    Keys("\r");
    EXPECT_EQ(Edit(text, 10, 10), kEditEnter);
  }
}

TEST_F(EditLineTest, PasswordShowsStars) {
  std::string text = "secret";
  console().RecordScreens(true);
  Keys("\r");
  Edit(text, 10, 10, kEditPassword);
  EXPECT_NE(console().Screens().at(0).find("******"), std::string::npos);
  EXPECT_EQ(console().Screens().at(0).find("secret"), std::string::npos);
  EXPECT_EQ(Field(6), "******");
}

TEST_F(EditLineTest, FormModeReplacesOnFirstKeyUnlessTheCursorMoved) {
  FormHotkeys().fieldCursor = 0;
  std::string text = "old";
  Keys("new\r");
  Edit(text, 10, 10, kEditFormMode);
  EXPECT_EQ(text, "new");

  FormHotkeys().fieldCursor = 0;
  text = "old";
  Ext(scan::Right);
  Keys("X\r");
  Edit(text, 10, 10, kEditFormMode);
  EXPECT_EQ(text, "oXld");

  FormHotkeys().fieldCursor = 0;
  text = "old";
  Keys("\bZ\r");  // Backspace does not disarm the replacement
  Edit(text, 10, 10, kEditFormMode);
  EXPECT_EQ(text, "Z");
}

TEST_F(EditLineTest, FormModeHotLetterLeavesAndRemembersTheCursor) {
  FormHotkeys().letters = {'S', 'T'};
  FormHotkeys().fieldCursor = 2;
  std::string text = "abc";
  Ext(30);  // Alt-A: not a letter of this form, ignored
  Ext(31);  // Alt-S
  EXPECT_EQ(Edit(text, 10, 10, kEditFormMode), kEditEnter);
  EXPECT_EQ(FormHotkeys().pendingLetter, uint32_t('S'));
  EXPECT_EQ(FormHotkeys().fieldCursor, 2);

  Keys("\r");
  Edit(text, 10, 10, kEditFormMode);
  EXPECT_EQ(FormHotkeys().pendingLetter, 0u);
  EXPECT_EQ(FormHotkeys().fieldCursor, 0);
}

TEST_F(EditLineTest, KeepTextFlagLeavesTheTextColours) {
  std::string text = "ab";
  Keys("\r");
  Edit(text, 10, 5, kEditKeepTextOnExit);
  EXPECT_EQ(CellAttr(10, 5), 0x1F);
  EXPECT_EQ(Field(5), "ab   ");
  EXPECT_EQ(CellAttr(12, 5), 0x17);
}
