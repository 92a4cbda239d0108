#include <gtest/gtest.h>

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
