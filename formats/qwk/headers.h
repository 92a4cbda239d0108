// HEADERS.DAT of QWKE boards: for every message a section headed by the byte offset of its header block
// in MESSAGES.DAT, in hex ("[80]", "[200]"), with "Key: value" lines. Its "Subject:", "Sender:" and
// "To:" lines give the whole fields, of which the 25-character header fields are cut copies.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/files.h"

namespace formats::qwk {

// The whole fields of one message; empty where the section gives none.
struct LongFields {
  std::string subject, sender, to;
};

class LongHeaders {
 public:
  // Takes in the file's sections; what it held before is dropped.
  void Read(platform::File& file);
  void Clear() { fields_.clear(); }
  // The fields of the message whose header block starts at offset, null when the file has none.
  const LongFields* Find(uint64_t headerOffset) const;

 private:
  std::unordered_map<uint64_t, LongFields> fields_;
};

}  // namespace formats::qwk
