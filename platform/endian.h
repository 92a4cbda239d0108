// Little-endian numbers inside on-disk records. Every record of the program is a plain struct of bytes,
// chars and these wrappers, so it has no padding, can be checked with static_assert and is read and written
// as the bytes of the file, never by casting a buffer into wider integers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

inline uint16_t GetU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void PutU16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

// A 16-bit little-endian field of a record; alignment 1.
struct LeU16 {
  uint8_t b[2] = {0, 0};
  operator uint16_t() const { return GetU16(b); }
  LeU16& operator=(uint16_t v) {
    PutU16(b, v);
    return *this;
  }
};
// A 32-bit little-endian field of a record; alignment 1.
struct LeU32 {
  uint8_t b[4] = {0, 0, 0, 0};
  operator uint32_t() const { return GetU32(b); }
  LeU32& operator=(uint32_t v) {
    PutU32(b, v);
    return *this;
  }
};
static_assert(sizeof(LeU16) == 2 && alignof(LeU16) == 1);
static_assert(sizeof(LeU32) == 4 && alignof(LeU32) == 1);

// Fixed-size, zero-terminated text fields, as arrays or as size bytes (size at least 1).
inline std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return FieldText(field, N);
}
// Stores at most size-1 characters and zero-fills the rest, so records built here compare byte for byte.
inline void SetFieldText(char* field, size_t size, std::string_view text) {
  size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), n);
}
template <size_t N>
void SetFieldText(char (&field)[N], std::string_view text) {
  SetFieldText(field, N, text);
}

// Whole records to and from bytes.
template <class Record>
void RecordFromBytes(Record& record, const void* bytes) {
  std::memcpy(&record, bytes, sizeof(Record));
}
template <class Record>
void RecordToBytes(const Record& record, void* bytes) {
  std::memcpy(bytes, &record, sizeof(Record));
}

}  // namespace platform
