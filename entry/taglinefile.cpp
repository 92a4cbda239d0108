#include "entry/taglinefile.h"

#include <algorithm>
#include <string_view>

namespace entry {
namespace {

constexpr size_t kWindowSize = 4096;
// A line is read in pieces of at most this many characters.
constexpr size_t kLineLimit = 255;

constexpr std::string_view kComment = "[COMMENT]", kExternal = "[EXTERNAL]", kAltList = "[ALTLIST]";

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

TaglineKind KindOf(std::string_view line) {
  if (StartsWith(line, kComment)) return TaglineKind::Comment;
  if (StartsWith(line, kExternal)) return TaglineKind::External;
  if (StartsWith(line, kAltList)) return TaglineKind::AltList;
  return TaglineKind::Tagline;
}

}  // namespace

bool TaglineFile::Open(const std::string& name) {
  platform::File file;
  if (!file.Open(name, "rb")) return false;
  std::vector<Node> nodes;
  uint32_t selectable = 0;
  std::string line;
  uint32_t lineStart = 0, position = 0;
  bool commentLine = false;  // every piece of a ";" line is left out
  auto finish = [&] {
    if (!line.empty() && line[0] == ';') commentLine = true;
    if (!line.empty() && !commentLine) {
      const TaglineKind kind = KindOf(line);
      nodes.push_back({lineStart, uint8_t(line.size()), kind});
      if (kind != TaglineKind::Comment && kind != TaglineKind::External) ++selectable;
    }
    line.clear();
  };
  char buffer[kWindowSize];
  for (size_t got; (got = file.Read(buffer, sizeof buffer)) > 0;) {
    for (size_t k = 0; k < got; ++k, ++position) {
      const char c = buffer[k];
      if (c == '\r' || c == '\n') {
        finish();
        commentLine = false;
        lineStart = position + 1;
        continue;
      }
      if (line.size() == kLineLimit) {
        finish();
        lineStart = position;
      }
      line += c;
    }
  }
  finish();

  name_ = name;
  file_ = std::move(file);
  nodes_ = std::move(nodes);
  selectable_ = selectable;
  window_.clear();
  windowFirst_ = 0;
  return true;
}

std::string TaglineFile::ReadTaglineLine(uint32_t index) {
  if (index >= nodes_.size()) return "";
  const Node& node = nodes_[index];
  const bool inside = node.offset >= windowFirst_ && node.offset + node.length <= windowFirst_ + window_.size();
  if (!inside) {
    window_.assign(kWindowSize, 0);
    size_t got = 0;
    if (file_.Seek(node.offset)) got = file_.Read(window_.data(), window_.size());
    window_.resize(got);
    windowFirst_ = node.offset;
    if (node.length > got) return std::string(window_.data(), got);  // the file changed under us
  }
  return std::string(window_.data() + (node.offset - windowFirst_), node.length);
}

std::string TaglineFile::ShownText(uint32_t index) {
  std::string line = ReadTaglineLine(index);
  switch (index < nodes_.size() ? nodes_[index].kind : TaglineKind::Tagline) {
    case TaglineKind::Comment:
      return line.substr(std::min(line.size(), kComment.size()));
    case TaglineKind::External:
      return line.substr(std::min(line.size(), kExternal.size()));
    case TaglineKind::AltList:
      return line.substr(std::min(line.size(), kAltList.size()));
    case TaglineKind::Tagline:
      break;
  }
  return line;
}

std::optional<uint32_t> TaglineFile::SelectableLine(uint32_t r) const {
  for (uint32_t i = 0; i < nodes_.size(); ++i) {
    const TaglineKind kind = nodes_[i].kind;
    if (kind == TaglineKind::Comment || kind == TaglineKind::External) continue;
    if (r == 0) return i;
    --r;
  }
  return std::nullopt;
}

std::string TaglineFile::AltListName(const std::string& line) {
  std::string name = line.substr(std::min(line.size(), kAltList.size()));
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const size_t last = name.find_last_not_of(' ');
  return name.substr(first, last - first + 1);
}

}  // namespace entry
