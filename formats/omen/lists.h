// The board's three lists of the OMEN offline configuration: the skip list (boards' message numbers or
// names to skip, as the board reads them), the word skip list and the trash list. Each travels in the
// reply packet as a .pst file of the reply work directory; the board's .dat file in the data directory
// remembers all three between packets: 100 skip slots, 100 word skip slots, 50 trash slots of 73 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace formats::omen {

enum class ListKind : uint8_t { kSkip, kWordSkip, kTrash };

struct ListShape {
  int title;          // language text of the editor's title
  size_t length;      // longest entry
  size_t count;       // entries
  int64_t datOffset;  // where the list's block lies in the .dat file
};
const ListShape& ShapeOf(ListKind kind);

inline constexpr size_t kSlotSize = 73;
inline constexpr int64_t kDatSize = 250 * int64_t(kSlotSize);  // 18250

// The list's file in the reply work directory and the board's remembered lists.
std::string PstPath(ListKind kind);
std::string DatPath();

// The list with ShapeOf(kind).count entries (empty ones included): from its .pst when the reply work
// directory holds one, else from the .dat block.
std::vector<std::string> LoadList(ListKind kind);

// Writes the non-empty entries, packed to the front, to the .pst (deleted when there is none) and the
// .dat block (created with the other blocks when missing). The number of entries written; -1 when a file
// could not be written.
int SaveList(ListKind kind, const std::vector<std::string>& entries);

// The board applies the lists only from the packet that carries them: every remembered list that the
// reply work directory does not hold yet is written there.
void SendRememberedLists();

}  // namespace formats::omen
