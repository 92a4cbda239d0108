// The blocks of MESSAGES.DAT whose addressee field names the user or the alias, and which of those are
// message headers: two bits a block, learnt in the one pass of opening; and beside them the blocks the
// board's index entries point at, which that pass has to look at.
#pragma once

#include <cstdint>
#include <vector>

namespace formats::qwk {

class AddressedBlocks {
 public:
  static constexpr uint8_t kAddressed = 1, kHeader = 2;

  // Room for blocks 1..blocks, none marked or wanted.
  void Reset(uint64_t blocks) {
    blocks_ = blocks;
    bits_.assign(blocks ? size_t(blocks / 4 + 1) : 0, 0);
    wanted_.assign(blocks ? size_t(blocks / 64 + 1) : 0, 0);
  }
  void Want(uint64_t block) {
    if (block >= 2 && block <= blocks_) wanted_[block / 64] |= uint64_t(1) << (block % 64);
  }
  // Calls visit(block) for every wanted block from first to last, in order.
  template <class Visit>
  void ForEachWanted(uint64_t first, uint64_t last, Visit&& visit) const {
    last = last < blocks_ ? last : blocks_;
    for (uint64_t word = first / 64; word <= last / 64 && word < wanted_.size(); ++word) {
      uint64_t bits = wanted_[word];
      while (bits) {
        const uint64_t block = word * 64 + uint64_t(__builtin_ctzll(bits));
        bits &= bits - 1;
        if (block >= first && block <= last) visit(block);
      }
    }
  }
  void Mark(uint64_t block, bool header) {
    if (block == 0 || block > blocks_) return;
    bits_[block / 4] |= uint8_t((kAddressed | (header ? kHeader : 0)) << (block % 4 * 2));
  }
  // The marks of a block; none for block 1 (the packet's notice) or past the end of the file.
  uint8_t At(uint64_t block) const {
    if (block < 2 || block > blocks_) return 0;
    return uint8_t((bits_[block / 4] >> (block % 4 * 2)) & 3u);
  }

 private:
  uint64_t blocks_ = 0;
  std::vector<uint8_t> bits_;
  std::vector<uint64_t> wanted_;
};

}  // namespace formats::qwk
