#include "config/textfile.h"

#include <cstdio>

namespace config {

std::optional<std::string> ReadTextLine(platform::File& file, size_t maxLength) {
  std::FILE* f = file.Handle();
  if (!f) return std::nullopt;
  std::string line;
  int c;
  bool any = false;
  while ((c = std::fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line.size() < maxLength) line += char(c);
  }
  if (!any) return std::nullopt;
  if (size_t cut = line.find_first_of("\r\n"); cut != std::string::npos) line.resize(cut);
  return line;
}

namespace {
std::optional<std::string> ValueText(const std::string& line) {
  size_t eq = line.find('=');
  if (eq == std::string::npos) return std::nullopt;
  size_t start = line.find_first_not_of(" \t", eq + 1);
  return start == std::string::npos ? std::string() : line.substr(start);
}
}  // namespace

std::string KeyValueString(const std::string& line, size_t size) {
  auto value = ValueText(line);
  if (!value || size == 0) return {};
  if (value->size() > size - 1) value->resize(size - 1);
  return *value;
}

uint16_t KeyValueNumber(const std::string& line) {
  auto value = ValueText(line);
  if (!value) return 0;
  unsigned long n = 0;
  for (char c : *value) {
    if (c < '0' || c > '9') break;
    n = n * 10 + unsigned(c - '0');
    if (n > 0xFFFFFFFFul) break;
  }
  return uint16_t(n);
}

bool KeyValueYesNo(const std::string& line) {
  auto value = ValueText(line);
  if (!value || value->empty()) return false;
  char c = char(std::toupper(static_cast<unsigned char>((*value)[0])));
  return c == 'Y' || c == 'T' || c == '1';
}

}  // namespace config
