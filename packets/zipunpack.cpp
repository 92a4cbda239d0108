#include "packets/zipunpack.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "config/configrecord.h"
#include "packets/archivers.h"
#include "platform/endian.h"
#include "platform/files.h"

namespace packets {

namespace {

using platform::LeU16;
using platform::LeU32;

constexpr uint32_t kEndSignature = 0x06054b50, kCentralSignature = 0x02014b50, kLocalSignature = 0x04034b50,
                   kZip64LocatorSignature = 0x07064b50;

struct EndRecord {
  LeU32 signature;
  LeU16 disk, centralDisk, diskEntries, entries;
  LeU32 centralSize, centralOffset;
  LeU16 commentLength;
};
static_assert(sizeof(EndRecord) == 22);
static_assert(offsetof(EndRecord, entries) == 10);
static_assert(offsetof(EndRecord, centralOffset) == 16);

struct CentralHeader {
  LeU32 signature;
  LeU16 madeBy, needed, flags, method, time, date;
  LeU32 crc, compressedSize, size;
  LeU16 nameLength, extraLength, commentLength, diskStart, internalAttributes;
  LeU32 externalAttributes, localOffset;
};
static_assert(sizeof(CentralHeader) == 46);
static_assert(offsetof(CentralHeader, crc) == 16);
static_assert(offsetof(CentralHeader, nameLength) == 28);
static_assert(offsetof(CentralHeader, externalAttributes) == 38);

struct LocalHeader {
  LeU32 signature;
  LeU16 needed, flags, method, time, date;
  LeU32 crc, compressedSize, size;
  LeU16 nameLength, extraLength;
};
static_assert(sizeof(LocalHeader) == 30);
static_assert(offsetof(LocalHeader, nameLength) == 26);

// Hosts of the "made by" field whose permissions unzip derives in a way known here.
constexpr uint8_t kHostDos = 0, kHostUnix = 3, kHostNtfs = 11, kHostVfat = 14;
constexpr uint16_t kEncrypted = 0x0001, kStrongEncryption = 0x0040;
constexpr uint16_t kStored = 0, kDeflated = 8;

struct Member {
  std::string name;  // without the archive's folders
  uint32_t permissions = 0;
  uint16_t method = 0, time = 0, date = 0;
  uint32_t crc = 0, compressedSize = 0, size = 0, localOffset = 0;
};

template <class Record>
bool ReadRecord(platform::File& file, int64_t offset, Record& record) {
  uint8_t bytes[sizeof(Record)];
  if (!file.Seek(offset) || !file.ReadExact(bytes, sizeof bytes)) return false;
  platform::RecordFromBytes(record, bytes);
  return true;
}

// The end record: the last one in the file whose comment reaches exactly to the end.
std::optional<EndRecord> FindEnd(platform::File& file, int64_t size) {
  const int64_t tail = std::min<int64_t>(size, int64_t(sizeof(EndRecord)) + 0xFFFF);
  std::vector<uint8_t> bytes(static_cast<size_t>(tail));
  if (tail < int64_t(sizeof(EndRecord)) || !file.Seek(size - tail) || !file.ReadExact(bytes.data(), bytes.size()))
    return std::nullopt;
  for (int64_t at = tail - int64_t(sizeof(EndRecord)); at >= 0; --at) {
    if (platform::GetU32(&bytes[size_t(at)]) != kEndSignature) continue;
    EndRecord end;
    platform::RecordFromBytes(end, &bytes[size_t(at)]);
    if (at + int64_t(sizeof end) + end.commentLength != tail) continue;
    // An archive of ZIP64 records says so just before its end record.
    if (at >= 20 && platform::GetU32(&bytes[size_t(at - 20)]) == kZip64LocatorSignature) return std::nullopt;
    return end;
  }
  return std::nullopt;
}

// The permissions unzip gives a member, or nothing when it is no plain file it makes in a way known here.
std::optional<uint32_t> Permissions(const CentralHeader& h, uint32_t newFileMask) {
  const uint8_t host = uint8_t(h.madeBy >> 8);
  const uint32_t attributes = h.externalAttributes;
  if (host == kHostUnix) {
    const uint32_t mode = attributes >> 16;
    if ((mode & 0170000) != 0100000) return std::nullopt;  // links and whatever has no file type
    return mode & 0777;  // without set-user-id and the like
  }
  if (host == kHostDos || host == kHostNtfs || host == kHostVfat) {
    if (attributes & 0x10) return std::nullopt;  // a folder
    return ((attributes & 0x01) ? 0444u : 0666u) & newFileMask;
  }
  return std::nullopt;
}

// The central directory as members to write; nothing when any of it is beyond what is done here.
std::optional<std::vector<Member>> ReadDirectory(platform::File& file) {
  const int64_t size = file.Size();
  const std::optional<EndRecord> end = FindEnd(file, size);
  if (!end || end->disk != 0 || end->centralDisk != 0 || end->diskEntries != end->entries ||
      end->entries == 0xFFFF || end->centralOffset == 0xFFFFFFFFu ||
      int64_t(end->centralOffset) + end->centralSize > size)
    return std::nullopt;
  std::vector<uint8_t> directory(end->centralSize);
  if (!file.Seek(end->centralOffset) || !file.ReadExact(directory.data(), directory.size())) return std::nullopt;

  const uint32_t newFileMask = platform::NewFilePermissionMask();
  std::vector<Member> members;
  size_t at = 0;
  for (uint32_t i = 0; i < end->entries; ++i) {
    if (at + sizeof(CentralHeader) > directory.size()) return std::nullopt;
    CentralHeader h;
    platform::RecordFromBytes(h, &directory[at]);
    const size_t nameAt = at + sizeof h;
    at = nameAt + h.nameLength + h.extraLength + h.commentLength;
    if (h.signature != kCentralSignature || at > directory.size()) return std::nullopt;
    if ((h.flags & (kEncrypted | kStrongEncryption)) || (h.method != kStored && h.method != kDeflated) ||
        h.diskStart != 0 || h.compressedSize == 0xFFFFFFFFu || h.size == 0xFFFFFFFFu ||
        h.localOffset == 0xFFFFFFFFu)
      return std::nullopt;
    const std::string path(reinterpret_cast<const char*>(&directory[nameAt]), h.nameLength);
    if (path.empty() || std::any_of(path.begin(), path.end(), [](char c) { return uint8_t(c) >= 0x80 || c == '\\' || c == 0; }))
      return std::nullopt;
    if (path.back() == '/') continue;  // a folder: unzip -j makes none
    const std::optional<uint32_t> permissions = Permissions(h, newFileMask);
    if (!permissions) return std::nullopt;
    Member m;
    m.name = path.substr(path.rfind('/') + 1);
    if (!platform::IsPlainFileName(m.name)) return std::nullopt;
    m.permissions = *permissions;
    m.method = h.method;
    m.time = h.time;
    m.date = h.date;
    m.crc = h.crc;
    m.compressedSize = h.compressedSize;
    m.size = h.size;
    m.localOffset = h.localOffset;
    members.push_back(std::move(m));
  }
  return members;
}

// Where a member's data starts, and its times from the extended timestamp of its local header when it
// has one (as unzip takes them), else from its DOS date and time in the local time zone.
struct Placement {
  int64_t dataOffset = 0;
  int64_t modified = 0, accessed = 0;
};

std::optional<Placement> PlaceMember(platform::File& file, const Member& m) {
  LocalHeader local;
  if (!ReadRecord(file, m.localOffset, local) || local.signature != kLocalSignature) return std::nullopt;
  Placement place;
  place.dataOffset = int64_t(m.localOffset) + int64_t(sizeof local) + local.nameLength + local.extraLength;
  place.modified = platform::LocalTimeToSystemSeconds(1980 + (m.date >> 9), (m.date >> 5) & 15, m.date & 31,
                                                      m.time >> 11, (m.time >> 5) & 63, (m.time & 31) * 2);
  place.accessed = place.modified;
  std::vector<uint8_t> extra(local.extraLength);
  if (!extra.empty() && (!file.Seek(place.dataOffset - int64_t(extra.size())) ||
                         !file.ReadExact(extra.data(), extra.size())))
    return std::nullopt;
  for (size_t at = 0; at + 4 <= extra.size();) {
    const uint16_t id = platform::GetU16(&extra[at]), length = platform::GetU16(&extra[at + 2]);
    const size_t data = at + 4;
    if (data + length > extra.size()) break;
    if (id == 0x5455 && length >= 1) {
      const uint8_t flags = extra[data];
      size_t next = data + 1;
      if ((flags & 1) && next + 4 <= data + length) {
        place.modified = int32_t(platform::GetU32(&extra[next]));
        place.accessed = place.modified;
        next += 4;
      }
      if ((flags & 2) && next + 4 <= data + length) place.accessed = int32_t(platform::GetU32(&extra[next]));
    }
    at = data + length;
  }
  return place;
}

// Writes one member; false when its data is not what the directory says.
bool WriteMember(platform::File& archive, const Member& m, const Placement& place, const std::string& path) {
  platform::File out;
  if (!out.Open(path, "wb") || !archive.Seek(place.dataOffset)) return false;
  // Written in whole pieces, one write each.
  std::setvbuf(out.Handle(), nullptr, _IONBF, 0);
  constexpr size_t kPiece = 1 << 16;
  std::vector<uint8_t> in(std::min<size_t>(kPiece, std::max<uint32_t>(m.compressedSize, 1)));
  std::vector<uint8_t> piece(m.method == kDeflated ? kPiece : 0);
  uLong crc = crc32(0, nullptr, 0);
  uint64_t written = 0;
  uint32_t left = m.compressedSize;
  auto put = [&](const uint8_t* bytes, size_t n) {
    // More than the directory says is damage, or a bomb: never written.
    if (written + n > m.size) return false;
    crc = crc32(crc, bytes, uInt(n));
    written += n;
    return out.Write(bytes, n);
  };
  if (m.method == kStored) {
    while (left > 0) {
      const size_t n = archive.Read(in.data(), std::min<size_t>(in.size(), left));
      if (n == 0 || !put(in.data(), n)) return false;
      left -= uint32_t(n);
    }
  } else {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
      if (z.avail_in == 0) {
        const size_t n = left ? archive.Read(in.data(), std::min<size_t>(in.size(), left)) : 0;
        if (n == 0) break;
        left -= uint32_t(n);
        z.next_in = in.data();
        z.avail_in = uInt(n);
      }
      z.next_out = piece.data();
      z.avail_out = uInt(piece.size());
      result = inflate(&z, Z_NO_FLUSH);
      if ((result != Z_OK && result != Z_STREAM_END) || !put(piece.data(), piece.size() - z.avail_out)) break;
    }
    inflateEnd(&z);
    if (result != Z_STREAM_END) return false;
  }
  return out.Flush() && written == m.size && crc == m.crc;
}

}  // namespace

bool UnpacksZipItself(uint8_t archiverCode) {
  const config::ConfigRecord& c = config::Cfg();
  return archiverCode == kArchiverZip && platform::FieldText(c.zipUnpackCommand) == config::kDefaultZipUnpackCommand &&
         !(c.miscFlags & config::kShowArchiverOutput);
}

bool UnpackZip(const std::string& archivePath, const std::string& dir, int64_t limit) {
  platform::File archive;
  if (!archive.Open(archivePath, "rb")) return false;
  const std::optional<std::vector<Member>> members = ReadDirectory(archive);
  if (!members) return false;
  int64_t total = 0;
  for (const Member& m : *members) total += m.size;
  if (total > limit) return false;
  for (const Member& m : *members) {
    const std::optional<Placement> place = PlaceMember(archive, m);
    const std::string path = dir + m.name;
    if (!place || !WriteMember(archive, m, *place, path) ||
        !platform::SetUnpackedFileFacts(path, m.permissions, place->accessed, place->modified))
      return false;
  }
  return true;
}

}  // namespace packets
