// A set of QWK conference numbers: one bit for each of the 65536, 8 KB whatever the packet holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace formats::qwk {

class ConferenceSet {
 public:
  void Add(uint32_t c) { bits_[(c >> 3) & 0x1FFF] |= uint8_t(1u << (c & 7)); }
  bool Has(uint32_t c) const { return c <= 0xFFFF && ((bits_[c >> 3] >> (c & 7)) & 1u); }
  void Clear() { bits_.assign(bits_.size(), 0); }
  bool Empty() const {
    for (uint8_t b : bits_)
      if (b) return false;
    return true;
  }
  // Whether every conference of this set is in other.
  bool Within(const ConferenceSet& other) const {
    for (size_t i = 0; i < bits_.size(); ++i)
      if (bits_[i] & ~other.bits_[i]) return false;
    return true;
  }
  // Calls visit with each conference of the set, lowest first.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (uint32_t i = 0; i < bits_.size(); ++i)
      if (bits_[i])
        for (uint32_t bit = 0; bit < 8; ++bit)
          if ((bits_[i] >> bit) & 1u) visit(i * 8 + bit);
  }

 private:
  std::vector<uint8_t> bits_ = std::vector<uint8_t>(8192, 0);
};

// The conferences whose index file ("000.ndx", "1000.NDX") is in dir.
ConferenceSet IndexedConferences(const std::string& dir);

}  // namespace formats::qwk
