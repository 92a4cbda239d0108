// The index files the personal scan, the reply-marked list and the keyword search gather messages
// into; the reader reads them as views of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "model/records.h"
#include "platform/endian.h"
#include "platform/files.h"

namespace reader {

struct IndexRecord {
  platform::LeU32 area;     // area index, 1-based
  platform::LeU32 message;  // message number within that area
  uint8_t unread;           // personal scan: the Read flag was clear at scan time
  model::MessageHeader header;
};
static_assert(sizeof(IndexRecord) == 359);
static_assert(offsetof(IndexRecord, message) == 4);
static_assert(offsetof(IndexRecord, unread) == 8);
static_assert(offsetof(IndexRecord, header) == 9);

inline constexpr const char* kPersonalIndexName = "cor_pers.idx";
inline constexpr const char* kFindIndexName = "cor_find.idx";

// The open index file and its path (the reader deletes the search results when it leaves them).
struct IndexFileState {
  platform::File file;
  std::string path;
};
IndexFileState& IndexFile();

// Number of whole records in the open index file.
uint32_t IndexRecordCount();
// Record n (1-based) of the open index file; nothing when it cannot be read.
std::optional<IndexRecord> ReadIndexRecord(uint32_t n);

}  // namespace reader
