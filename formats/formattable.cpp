#include "formats/formattable.h"

#include <array>
#include <cctype>
#include <string>

#include "formats/bluewave/bluewave.h"
#include "formats/bluewave/records.h"
#include "formats/hippo/hippo.h"
#include "formats/jam/jam.h"
#include "formats/omen/omen.h"
#include "formats/qwk/qwk.h"
#include "formats/soup/soup.h"
#include "model/openpacket.h"
#include "platform/files.h"

namespace formats {
namespace {

using model::OfflineConfigKind;
using model::PacketFormat;
using model::PacketPlace;

// The first plain file of dir matching pattern; empty when none.
std::string FirstFile(const std::string& dir, const std::string& pattern) {
  for (const platform::DirEntry& entry : platform::FindFiles(dir, pattern))
    if (platform::IsPlainFileName(entry.name)) return entry.name;
  return {};
}

bool HasFile(const PacketPlace& place, const char* pattern) { return !FirstFile(place.workDir, pattern).empty(); }

// --- Recognising ---

bool IsLocalJamBase(const PacketPlace& place) { return place.localBase; }

bool IsHippoPacket(const PacketPlace& place) { return !hippo::FindCommandFile(place.workDir, place.baseName).empty(); }

bool IsSoupPacket(const PacketPlace& place) { return HasFile(place, "AREAS"); }
bool IsQwkPacket(const PacketPlace& place) { return HasFile(place, "CONTROL.DAT"); }
bool IsOmenPacket(const PacketPlace& place) { return HasFile(place, "NEWMSG??.TXT"); }
bool IsBlueWavePacket(const PacketPlace& place) { return HasFile(place, "*.inf"); }

// --- Path prefixes ---

std::optional<std::string> BlueWavePrefix(const PacketPlace& place, model::OpenPacketState&) {
  return FindBlueWavePrefix(place.workDir);
}

// The board's identification characters are the 7th and 8th of its NEWMSG file's name; the reply packet
// takes the archiver's extension.
std::optional<std::string> OmenPrefix(const PacketPlace& place, model::OpenPacketState& state) {
  const std::string name = FirstFile(place.workDir, "NEWMSG??.TXT");
  state.omenId.clear();
  for (size_t i = 6; i < 8 && i < name.size(); ++i)
    state.omenId += char(std::tolower(static_cast<unsigned char>(name[i])));
  state.replyExtension = "." + place.archiverExtension;
  return place.workDir + place.baseName + ".";
}

std::optional<std::string> JamPrefix(const PacketPlace& place, model::OpenPacketState&) { return place.filePath; }

constexpr std::array<const char*, 8> kHippoWorkFiles = {"newfiles.dat", "AREAS.DAT", ".dat", ".mix",
                                                        ".idx",         ".inf",      "*.bul", ".id$"};
constexpr std::array<const char*, 3> kOmenWorkFiles = {"msgs.idx", "msgs.dat", "msgs.mix"};
constexpr std::array<const char*, 1> kQwkWorkFiles = {".mix"};
constexpr std::array<const char*, 2> kSoupWorkFiles = {".inf", ".mix"};

constexpr PacketFormat JamRow() {
  PacketFormat f;
  f.typeCode = kJam;
  f.shortName = "JAM";
  f.macroName = "JAM";
  f.hostInfoVersion = 250;  // the set's information file in dataDir, which no board sends
  f.detect = IsLocalJamBase;
  f.create = CreateJamBase;
  f.openPrefix = JamPrefix;
  f.localBase = true;
  return f;
}

constexpr PacketFormat HippoRow() {
  PacketFormat f;
  f.typeCode = kHippo;
  f.displayName = f.shortName = f.macroName = f.listLabel = "Hippo";
  f.replyExtension = ".hra";
  f.hostInfoVersion = 254;
  f.detect = IsHippoPacket;
  f.create = CreateHippoPacket;
  f.workFiles = kHippoWorkFiles;
  f.offlineConfig = OfflineConfigKind::kAreaChanges;
  f.newFilesList = "newfiles.dat";
  f.subjectAddress = true;
  f.commonAreaKind = "Hippo";
  return f;
}

constexpr PacketFormat SoupRow() {
  PacketFormat f;
  f.typeCode = kSoup;
  f.displayName = f.shortName = f.macroName = "SOUP";
  f.listLabel = "SOUP ";
  f.replyExtension = ".rep";
  f.hostInfoVersion = 252;
  f.detect = IsSoupPacket;
  f.create = CreateSoupPacket;
  f.workFiles = kSoupWorkFiles;
  f.text.lfLineEnds = true;
  f.text.articleHeaders = true;
  f.text.separatorLine = soup::MessagesStartWithSeparator;
  f.internetAreas = true;
  return f;
}

constexpr PacketFormat QwkRow() {
  PacketFormat f;
  f.typeCode = kQwk;
  f.displayName = f.shortName = f.macroName = "QWK";
  f.listLabel = "QWK  ";
  f.replyExtension = ".rep";
  f.hostInfoVersion = 0;
  f.detect = IsQwkPacket;
  f.create = CreateQwkPacket;
  f.workFiles = kQwkWorkFiles;
  f.offlineConfig = OfflineConfigKind::kAreaChanges;
  f.newFilesList = "newfiles.dat";
  f.text.qwkBody = true;
  f.upperCaseNames = true;
  f.areaChangesAsReplies = true;
  f.netmailByTitle = true;
  f.commonAreaKind = "QWK";
  return f;
}

constexpr PacketFormat OmenRow() {
  PacketFormat f;
  f.typeCode = kOmen;
  f.displayName = f.macroName = "OMEN";
  f.shortName = "omen";
  f.listLabel = "OMEN ";
  f.hostInfoVersion = 253;
  f.detect = IsOmenPacket;
  f.create = CreateOmenPacket;
  f.openPrefix = OmenPrefix;
  f.workFiles = kOmenWorkFiles;
  f.offlineConfig = OfflineConfigKind::kOmenLists;
  f.newFilesList = "nfile%s.bbs";
  f.namedByBoardId = true;
  f.localAreaKind = "OMEN";
  return f;
}

constexpr PacketFormat BlueWaveRow() {
  PacketFormat f;
  f.typeCode = kBlueWave;
  f.displayName = "Blue Wave";
  f.shortName = f.macroName = "BW";
  f.listLabel = "Bwave";
  f.replyExtension = ".new";
  f.hostInfoVersion = PacketFormat::kAnyOtherVersion;
  f.detect = IsBlueWavePacket;
  f.create = CreateBlueWavePacket;
  f.openPrefix = BlueWavePrefix;
  f.readMarkFiles = "*.*";
  f.offlineConfig = OfflineConfigKind::kDoorMenu;
  f.newFilesList = "newfiles.*";
  f.purgeDeleted = PurgeDeletedMessages;
  f.text.leadingBlank = true;
  f.firstMessageRefUnit = bluewave::kFtiRecordSize;
  f.hostCapabilities = true;
  f.senderAddress = true;
  return f;
}

// A local base is known by its archiver code whatever files lie about; Blue Wave comes last, since the
// other formats may leave a .inf of their own in the work directory.
constexpr std::array<PacketFormat, 6> kTable = {JamRow(),  HippoRow(), SoupRow(),
                                            QwkRow(),  OmenRow(),  BlueWaveRow()};

}  // namespace

std::span<const PacketFormat> FormatTable() { return kTable; }

const PacketFormat* FindFormat(uint8_t typeCode) {
  for (const PacketFormat& row : kTable)
    if (row.typeCode == typeCode) return &row;
  return nullptr;
}

const PacketFormat& FormatOfHostInfo(uint8_t version) {
  const PacketFormat* other = nullptr;
  for (const PacketFormat& row : kTable) {
    if (row.hostInfoVersion == version) return row;
    if (row.hostInfoVersion == PacketFormat::kAnyOtherVersion) other = &row;
  }
  return *other;
}

const PacketFormat* RecogniseFormat(const PacketPlace& place) {
  for (const PacketFormat& row : kTable)
    if (row.detect && row.detect(place)) return &row;
  return nullptr;
}

void UsePacketFormat(uint8_t typeCode) { model::PacketState().format = FindFormat(typeCode); }

}  // namespace formats
