// The reader's table of all headers of the current area; while valid, the formats answer header
// questions from it instead of reading the packet. The texts of every entry (sender, addressee, subject,
// date) share one buffer, so an entry costs its numbers and the bytes of its texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace model {

struct MessageHeader;

class HeaderTableState {
 public:
  bool valid = false;

  uint32_t size() const { return uint32_t(entries_.size()); }
  // Whether message n is answered from the table.
  bool Holds(uint32_t n) const { return valid && n >= 1 && n <= entries_.size(); }
  // count entries, each an empty header (every field zero); the table stays invalid. Throws
  // std::bad_alloc when there is no memory for them.
  void Reset(uint32_t count, size_t textBytesPerEntry = 48);
  // Entry n (1..size) becomes the header; texts past a field's 99th character are not kept.
  void Set(uint32_t n, const MessageHeader& header);
  // The header entry n holds.
  void Get(uint32_t n, MessageHeader& header) const;
  uint32_t Number(uint32_t n) const { return entries_[n - 1].number; }
  // Heap bytes the table holds.
  size_t HeapBytes() const { return entries_.capacity() * sizeof(Entry) + texts_.capacity(); }

 private:
  struct Entry {
    uint32_t number, replyTo, nextReply, textOffset, textLength;
    uint32_t texts;  // where the entry's texts start in texts_: sender, addressee, subject, date
    uint16_t area, messageFlags, origZone, origNet, origNode;
    uint8_t fromLength, toLength, subjectLength, dateLength;
  };
  std::vector<Entry> entries_;
  std::string texts_;
};

}  // namespace model
