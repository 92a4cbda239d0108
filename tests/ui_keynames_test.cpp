#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/keydecode.h"
#include "ui/input.h"
#include "ui/keynames.h"

using ui::KeyDisplayName;

TEST(KeyNames, NamesEveryKindOfKey) {
  const struct {
    uint8_t character, scan;
    const char* name;
  } cases[] = {
      {0, 59, "F1"},          {0, 68, "F10"},          {0, 84, "Shift-F1"},     {0, 93, "Shift-F10"},
      {0, 94, "Ctrl-F1"},     {0, 113, "Alt-F10"},     {0, 16, "Alt-Q"},        {0, 25, "Alt-P"},
      {0, 30, "Alt-A"},       {0, 38, "Alt-L"},        {0, 44, "Alt-Z"},        {0, 50, "Alt-M"},
      {0, 120, "Alt-1"},      {0, 128, "Alt-9"},       {0, 129, "Alt-0"},       {0, 14, "Alt-Backspace"},
      {0, 15, "Shift-Tab"},   {0, 28, "Alt-Enter"},    {0, 166, "Alt-Enter"},   {0, 72, "Up"},
      {0, 83, "Delete"},      {0, 119, "Ctrl-Home"},   {0, 132, "Ctrl-PgUp"},   {0, 133, "F11"},
      {0, 140, "Alt-F12"},    {0, 141, "Ctrl-Up"},     {0, 148, "Ctrl-Tab"},    {0, 165, "Alt-Tab"},
      {0, 200, "#0#200"},     {0, 26, "#0#26"},        {8, 0, "Backspace"},     {9, 0, "Tab"},
      {13, 0, "Enter"},       {27, 0, "ESC"},          {1, 0, "Ctrl-A"},        {0x12, 0, "Ctrl-R"},
      {'r', 0, "R"},          {'+', 0, "+"},           {28, 0, "\x1c"},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyDisplayName(c.character, c.scan), c.name) << int(c.scan);
}

// A key pressed in the keyboard configuration is shown under the name of the key pressed: the decoder,
// the names and the hot letters read one table.
TEST(KeyNames, DecodedKeysShowTheirNames) {
  const struct {
    std::string bytes;
    const char* name;
  } cases[] = {
      {"\x1b[A", "Up"},          {"\x1b[1;2A", "Up"},          {"\x1b[1;5A", "Ctrl-Up"},
      {"\x1b[1;3B", "Alt-Down"}, {"\x1b[5;5~", "Ctrl-PgUp"},   {"\x1b[3;3~", "Alt-Delete"},
      {"\x1bOP", "F1"},          {"\x1b[21;2~", "Shift-F10"},  {"\x1b[24;7~", "Alt-F12"},
      {"\x1b[Z", "Shift-Tab"},   {"\x1b[9;5u", "Ctrl-Tab"},    {"\x1b\t", "Alt-Tab"},
      {"\x1b\r", "Alt-Enter"},   {"\x1b\x7f", "Alt-Backspace"},
      // Not in the list of names: shown as their numbers.
      {"\x1b[1;3H", "#0#151"},   {"\x1b[27;3u", "#0#1"},        {std::string(1, '\0'), "#0#3"},
  };
  for (const auto& c : cases) {
    auto keys = platform::DecodeKeys(c.bytes);
    ASSERT_EQ(keys.size(), 1u) << c.name;
    EXPECT_EQ(KeyDisplayName(keys[0].ch, keys[0].scan), c.name);
  }
  for (char c : std::string("QWERTYUIOPASDFGHJKLZXCVBNM1234567890")) {
    auto keys = platform::DecodeKeys(std::string("\x1b") + char(std::tolower(c)));
    ASSERT_EQ(keys.size(), 1u) << c;
    EXPECT_EQ(keys[0].ch, 0) << c;
    EXPECT_EQ(ui::AltKeyCharacter(keys[0].scan), c);
    EXPECT_EQ(KeyDisplayName(0, keys[0].scan), std::string("Alt-") + c);
  }
}
