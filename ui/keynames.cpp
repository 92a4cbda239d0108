#include "ui/keynames.h"

#include <cctype>
#include <cstdio>

#include "ui/input.h"

namespace ui {
namespace {

// Scan codes in ranges that are named by a counted pattern.
struct NumberedRange {
  uint8_t first, last;
  const char* format;  // receives code - first + base
  int base;
};
constexpr NumberedRange kNumbered[] = {
    {59, 68, "F%i", 1},        {84, 93, "Shift-F%i", 1}, {94, 103, "Ctrl-F%i", 1},
    {104, 113, "Alt-F%i", 1},  {120, 128, "Alt-%i", 1},
};

struct NamedCode {
  uint8_t code;
  const char* name;
};
constexpr NamedCode kNamed[] = {
    {14, "Alt-Backspace"}, {15, "Shift-Tab"},   {28, "Alt-Enter"},     {71, "Home"},         {72, "Up"},
    {73, "PgUp"},          {75, "Left"},        {77, "Right"},         {79, "End"},          {80, "Down"},
    {81, "PgDn"},          {82, "Insert"},      {83, "Delete"},        {115, "Ctrl-Left"},   {116, "Ctrl-Right"},
    {117, "Ctrl-End"},     {118, "Ctrl-PgDn"},  {119, "Ctrl-Home"},    {129, "Alt-0"},       {132, "Ctrl-PgUp"},
    {133, "F11"},          {134, "F12"},        {135, "Shift-F11"},    {136, "Shift-F12"},   {137, "Ctrl-F11"},
    {138, "Ctrl-F12"},     {139, "Alt-F11"},    {140, "Alt-F12"},      {141, "Ctrl-Up"},     {145, "Ctrl-Down"},
    {146, "Ctrl-Insert"},  {147, "Ctrl-Delete"}, {148, "Ctrl-Tab"},    {152, "Alt-Up"},      {153, "Alt-PgUp"},
    {155, "Alt-Left"},     {157, "Alt-Right"},  {159, "Alt-End"},      {160, "Alt-Down"},    {161, "Alt-PgDn"},
    {162, "Alt-Insert"},   {163, "Alt-Delete"}, {165, "Alt-Tab"},      {166, "Alt-Enter"},
};

}  // namespace

std::string KeyName(uint8_t code) {
  char buffer[32];
  if (char letter = AltKeyCharacter(code); letter >= 'A' && letter <= 'Z') {
    std::snprintf(buffer, sizeof buffer, "Alt-%c", letter);
    return buffer;
  }
  for (const auto& range : kNumbered)
    if (code >= range.first && code <= range.last) {
      std::snprintf(buffer, sizeof buffer, range.format, code - range.first + range.base);
      return buffer;
    }
  for (const auto& named : kNamed)
    if (named.code == code) return named.name;
  std::snprintf(buffer, sizeof buffer, "#0#%i", code);
  return buffer;
}

std::string KeyDisplayName(uint8_t character, uint8_t code) {
  switch (character) {
    case 0:
      return KeyName(code);
    case 8:
      return "Backspace";
    case 9:
      return "Tab";
    case 13:
      return "Enter";
    case 27:
      return "ESC";
    default:
      break;
  }
  if (character <= 26) return std::string("Ctrl-") + char(character + 64);
  return std::string(1, char(std::toupper(character)));
}

std::string HelpKeyName(uint8_t character, uint8_t scanCode) {
  if (character == ' ') return "Space";
  if (character == 27) return "Esc";
  return KeyDisplayName(character, scanCode);
}

}  // namespace ui
