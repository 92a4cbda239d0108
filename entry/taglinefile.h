// A tagline file in use: where each of its lines starts and what kind it is, with the text read back
// through a window of the file. Empty lines and lines starting with ";" are not part of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace entry {

enum class TaglineKind : uint8_t {
  Tagline,
  Comment,   // "[COMMENT]": a heading, never chosen
  External,  // "[EXTERNAL]": runs the tagline manager
  AltList,   // "[ALTLIST]name": switches to another tagline file
};

class TaglineFile {
 public:
  // Reads the whole file, building the line list; false when it cannot be opened.
  bool Open(const std::string& name);
  const std::string& Name() const { return name_; }
  uint32_t LineCount() const { return uint32_t(nodes_.size()); }
  // Lines that can be chosen: all but headings and manager lines.
  uint32_t SelectableCount() const { return selectable_; }
  TaglineKind Kind(uint32_t index) const { return nodes_[index].kind; }
  // The line (0-based) as the file holds it.
  std::string ReadTaglineLine(uint32_t index);
  // The line as the list shows it: a special line without its leading tag.
  std::string ShownText(uint32_t index);
  // The index of the r-th selectable line (from 0).
  std::optional<uint32_t> SelectableLine(uint32_t r) const;
  // The file an "[ALTLIST]" line names.
  static std::string AltListName(const std::string& line);

 private:
  struct Node {
    uint32_t offset = 0;
    uint8_t length = 0;
    TaglineKind kind = TaglineKind::Tagline;
  };

  std::string name_;
  platform::File file_;
  std::vector<Node> nodes_;
  uint32_t selectable_ = 0;
  std::vector<char> window_;
  uint32_t windowFirst_ = 0;
};

}  // namespace entry
