// The skip, word skip and trash lists as files. The skip list goes to the board as strings of a length
// byte and up to 72 characters; the word skip and trash lists as CR LF lines; the .dat file keeps each
// list as zero-terminated 73-byte slots.
#include "formats/omen/lists.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "config/configrecord.h"
#include "formats/omen/omen.h"
#include "model/openpacket.h"
#include "platform/files.h"
#include "platform/fileutil.h"

namespace formats::omen {

namespace {

constexpr std::array<ListShape, 3> kShapes = {{
    {233, 72, 100, 0},
    {234, 72, 100, 100 * int64_t(kSlotSize)},
    {235, 40, 50, 200 * int64_t(kSlotSize)},
}};

using Slot = std::array<char, kSlotSize>;

Slot SlotOf(const std::string& text) {
  Slot slot{};
  std::memcpy(slot.data(), text.data(), std::min(text.size(), kSlotSize - 1));
  return slot;
}

// A slot read from disk may fill all its bytes: it is cut at its last one.
std::string TextOfSlot(const char* slot, size_t longest) {
  return std::string(slot, strnlen(slot, std::min(kSlotSize - 1, longest)));
}

// The skip file's form: a length byte and the characters, in 73 bytes.
Slot CountedSlot(const std::string& text) {
  Slot slot{};
  const size_t n = std::min(text.size(), kSlotSize - 1);
  slot[0] = char(n);
  std::memcpy(slot.data() + 1, text.data(), n);
  return slot;
}

std::vector<std::string> ReadDatBlock(const ListShape& shape) {
  std::vector<std::string> entries(shape.count);
  platform::File dat;
  if (!dat.Open(DatPath(), "rb") || !dat.Seek(shape.datOffset)) return entries;
  std::vector<char> bytes(shape.count * kSlotSize, 0);
  const size_t got = dat.Read(bytes.data(), bytes.size()) / kSlotSize;
  for (size_t i = 0; i < got; ++i) entries[i] = TextOfSlot(bytes.data() + i * kSlotSize, shape.length);
  return entries;
}

// The .pst of the list, or nothing when the reply work directory has none.
std::optional<std::vector<std::string>> ReadPst(ListKind kind) {
  const ListShape& shape = ShapeOf(kind);
  platform::File in;
  if (!in.Open(PstPath(kind), "rb")) return std::nullopt;
  std::vector<std::string> entries(shape.count);
  if (kind == ListKind::kSkip) {
    Slot slot;
    for (size_t i = 0; i < shape.count && in.ReadExact(slot.data(), slot.size()); ++i)
      entries[i] = std::string(slot.data() + 1, std::min<size_t>(uint8_t(slot[0]), shape.length));
    return entries;
  }
  for (size_t i = 0; i < shape.count; ++i) {
    std::optional<std::string> line = platform::ReadLine(in, 256);
    if (!line) break;
    entries[i] = line->substr(0, shape.length);
  }
  return entries;
}

bool WriteBlock(platform::File& dat, const ListShape& shape, const std::vector<std::string>& entries) {
  if (!dat.Seek(shape.datOffset)) return false;
  size_t k = 0;
  for (const std::string& entry : entries)
    if (!entry.empty() && k < shape.count) {
      if (!dat.Write(SlotOf(entry).data(), kSlotSize)) return false;
      ++k;
    }
  const std::vector<char> zeros((shape.count - k) * kSlotSize, 0);
  return zeros.empty() || dat.Write(zeros.data(), zeros.size());
}

bool WritePst(ListKind kind, const std::vector<std::string>& entries) {
  const std::string path = PstPath(kind);
  // One file only: an older one in another letter case would travel beside it.
  const std::string older = platform::ResolvePath(path);
  if (older != path) platform::RemoveFile(older);
  platform::File out;
  if (!out.Open(path, "wb")) return false;
  for (const std::string& entry : entries) {
    if (entry.empty()) continue;
    const bool ok = kind == ListKind::kSkip ? out.Write(CountedSlot(entry).data(), kSlotSize)
                                            : out.Write(entry + "\r\n");
    if (!ok) return false;
  }
  return out.Flush();
}

}  // namespace

const ListShape& ShapeOf(ListKind kind) { return kShapes[size_t(kind)]; }

std::string PstPath(ListKind kind) {
  const std::string dir = platform::FieldText(config::Cfg().replyWorkDir);
  switch (kind) {
    case ListKind::kSkip: return dir + BoardFileName("SKIP", ".PST");
    case ListKind::kWordSkip: return dir + "WORDSKIP.PST";
    case ListKind::kTrash: return dir + BoardFileName("TRASH", ".PST");
  }
  return {};
}

std::string DatPath() { return platform::FieldText(config::Cfg().dataDir) + model::PacketState().omenId + ".dat"; }

std::vector<std::string> LoadList(ListKind kind) {
  if (std::optional<std::vector<std::string>> pst = ReadPst(kind)) return *pst;
  return ReadDatBlock(ShapeOf(kind));
}

int SaveList(ListKind kind, const std::vector<std::string>& entries) {
  const ListShape& shape = ShapeOf(kind);
  platform::File dat;
  if (!dat.Open(DatPath(), "r+b")) {
    // A new .dat gets the blocks before the edited one from what the reply work directory holds.
    if (!dat.Open(DatPath(), "w+b")) return -1;
    for (ListKind before : {ListKind::kSkip, ListKind::kWordSkip}) {
      if (before == kind) break;
      const std::optional<std::vector<std::string>> pst = ReadPst(before);
      if (!WriteBlock(dat, ShapeOf(before), pst ? *pst : std::vector<std::string>(ShapeOf(before).count)))
        return -1;
    }
  }
  if (!WriteBlock(dat, shape, entries) || !dat.Flush()) return -1;
  const int k = int(std::count_if(entries.begin(), entries.end(), [](const std::string& e) { return !e.empty(); }));
  if (k == 0) {
    platform::RemoveFile(platform::ResolvePath(PstPath(kind)));
    return 0;
  }
  return WritePst(kind, entries) ? std::min<int>(k, int(shape.count)) : -1;
}

void SendRememberedLists() {
  for (ListKind kind : {ListKind::kSkip, ListKind::kWordSkip, ListKind::kTrash}) {
    if (platform::FileSize(platform::ResolvePath(PstPath(kind))) >= 0) continue;
    const std::vector<std::string> entries = ReadDatBlock(ShapeOf(kind));
    if (std::any_of(entries.begin(), entries.end(), [](const std::string& e) { return !e.empty(); }))
      WritePst(kind, entries);
  }
}

}  // namespace formats::omen
