#include "tests/fuzz/container.h"

#include <cstdio>

#include "platform/files.h"

namespace fuzz {
namespace {

constexpr std::string_view kMarker = "\n@@";

// Where the next marker starts at or after from (npos when none). A marker at the very start has no
// newline before it.
size_t NextMarker(std::string_view input, size_t from) {
  if (from == 0 && input.starts_with(kMarker.substr(1))) return 0;
  return input.find(kMarker, from);
}

}  // namespace

std::vector<FuzzFile> ParseContainer(std::string_view input, std::span<const std::string> defaultNames) {
  std::vector<FuzzFile> files;
  size_t position = 0;  // how many parts came so far
  auto add = [&](std::string name, std::string_view bytes) {
    const size_t index = position++;
    if (!platform::IsPlainFileName(name)) {
      if (index >= defaultNames.size()) return;
      name = defaultNames[index];
    }
    if (files.size() < kMostFiles) files.push_back({std::move(name), std::string(bytes)});
  };

  size_t at = NextMarker(input, 0);
  if (at != 0) add("", input.substr(0, at));
  while (at != std::string_view::npos) {
    const size_t nameStart = at + (input[at] == '\n' ? kMarker.size() : kMarker.size() - 1);
    const size_t lineEnd = input.find('\n', nameStart);
    if (lineEnd == std::string_view::npos) {
      add(std::string(input.substr(nameStart)), {});
      break;
    }
    // The name line's own line end may start the next marker: the part is then empty.
    const size_t next = input.find(kMarker, lineEnd);
    const size_t bodyEnd = next == std::string_view::npos ? input.size() : next;
    add(std::string(input.substr(nameStart, lineEnd - nameStart)),
        input.substr(lineEnd + 1, bodyEnd > lineEnd ? bodyEnd - lineEnd - 1 : 0));
    at = next;
  }
  return files;
}

std::string EncodeContainer(const std::vector<FuzzFile>& files) {
  std::string out;
  for (size_t i = 0; i < files.size(); ++i) {
    if (i > 0) out += '\n';
    out += "@@" + files[i].name + "\n" + files[i].bytes;
  }
  return out;
}

bool LayOut(const std::vector<FuzzFile>& files, const std::string& dir) {
  bool ok = true;
  for (const FuzzFile& f : files) {
    std::FILE* out = std::fopen((dir + f.name).c_str(), "wb");
    if (!out) {
      ok = false;
      continue;
    }
    if (!f.bytes.empty() && std::fwrite(f.bytes.data(), 1, f.bytes.size(), out) != f.bytes.size()) ok = false;
    if (std::fclose(out) != 0) ok = false;
  }
  return ok;
}

}  // namespace fuzz
