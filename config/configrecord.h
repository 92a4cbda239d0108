// The settings record: 11362 bytes, stored in the configuration file byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/endian.h"

namespace config {

using platform::LeU16;

struct VideoModeEntry {
  LeU16 columns;
  LeU16 rows;
  LeU16 ax;  // the value the DOS video BIOS was given; only "usable or not" matters here
  LeU16 bx;
};
static_assert(sizeof(VideoModeEntry) == 8);

struct ConfigRecord {
  uint8_t savedMarker;
  char userName[36];
  char zipPackCommand[256];
  char zipUnpackCommand[256];
  char arjPackCommand[256];
  char arjUnpackCommand[256];
  char rarPackCommand[256];
  char rarUnpackCommand[256];
  char uc2PackCommand[256];
  char uc2UnpackCommand[256];
  char lhaPackCommand[256];
  char lhaUnpackCommand[256];
  char auxPackCommand[256];
  char auxUnpackCommand[256];
  char messageEditor[256];
  char spellChecker[256];
  char taglineManager[256];
  char pgpPath[256];
  char externalPrograms[9][256];
  char dataDir[256];
  char packetDir[256];
  char replyPacketDir[256];
  char workDir[256];
  char replyWorkDir[256];
  char unpackedDir[256];
  char oldPacketDir[256];
  uint8_t miscFlags;
  LeU16 screenSaverSeconds;
  uint8_t packetSortKey;
  LeU16 packetFlags;
  uint8_t reserved1[1791];
  uint8_t reserved2[15];
  uint8_t videoModeNumber;
  VideoModeEntry videoModes[5];
  char packetFilePatterns[256];
  char pgpUserId[51];
  char titleTemplate[61];
  uint8_t justifyMode;
  uint8_t leftMargin;
  uint8_t rightMargin;
  uint8_t reserved3[129];
  char tempMessageFile[256];
  char bwTearLine[16];
  char bwVersionNumber[20];
  char internetAddress[129];
  uint8_t reserved4[359];
};

inline constexpr size_t kConfigRecordSize = 11362;
static_assert(sizeof(ConfigRecord) == kConfigRecordSize);
static_assert(offsetof(ConfigRecord, userName) == 1);
static_assert(offsetof(ConfigRecord, zipPackCommand) == 37);
static_assert(offsetof(ConfigRecord, zipUnpackCommand) == 293);
static_assert(offsetof(ConfigRecord, arjPackCommand) == 549);
static_assert(offsetof(ConfigRecord, arjUnpackCommand) == 805);
static_assert(offsetof(ConfigRecord, rarPackCommand) == 1061);
static_assert(offsetof(ConfigRecord, rarUnpackCommand) == 1317);
static_assert(offsetof(ConfigRecord, uc2PackCommand) == 1573);
static_assert(offsetof(ConfigRecord, uc2UnpackCommand) == 1829);
static_assert(offsetof(ConfigRecord, lhaPackCommand) == 2085);
static_assert(offsetof(ConfigRecord, lhaUnpackCommand) == 2341);
static_assert(offsetof(ConfigRecord, auxPackCommand) == 2597);
static_assert(offsetof(ConfigRecord, auxUnpackCommand) == 2853);
static_assert(offsetof(ConfigRecord, messageEditor) == 3109);
static_assert(offsetof(ConfigRecord, spellChecker) == 3365);
static_assert(offsetof(ConfigRecord, taglineManager) == 3621);
static_assert(offsetof(ConfigRecord, pgpPath) == 3877);
static_assert(offsetof(ConfigRecord, externalPrograms) == 4133);
static_assert(offsetof(ConfigRecord, dataDir) == 6437);
static_assert(offsetof(ConfigRecord, packetDir) == 6693);
static_assert(offsetof(ConfigRecord, replyPacketDir) == 6949);
static_assert(offsetof(ConfigRecord, workDir) == 7205);
static_assert(offsetof(ConfigRecord, replyWorkDir) == 7461);
static_assert(offsetof(ConfigRecord, unpackedDir) == 7717);
static_assert(offsetof(ConfigRecord, oldPacketDir) == 7973);
static_assert(offsetof(ConfigRecord, miscFlags) == 8229);
static_assert(offsetof(ConfigRecord, screenSaverSeconds) == 8230);
static_assert(offsetof(ConfigRecord, packetSortKey) == 8232);
static_assert(offsetof(ConfigRecord, packetFlags) == 8233);
static_assert(offsetof(ConfigRecord, reserved1) == 8235);
static_assert(offsetof(ConfigRecord, reserved2) == 10026);
static_assert(offsetof(ConfigRecord, videoModeNumber) == 10041);
static_assert(offsetof(ConfigRecord, videoModes) == 10042);
static_assert(offsetof(ConfigRecord, packetFilePatterns) == 10082);
static_assert(offsetof(ConfigRecord, pgpUserId) == 10338);
static_assert(offsetof(ConfigRecord, titleTemplate) == 10389);
static_assert(offsetof(ConfigRecord, justifyMode) == 10450);
static_assert(offsetof(ConfigRecord, leftMargin) == 10451);
static_assert(offsetof(ConfigRecord, rightMargin) == 10452);
static_assert(offsetof(ConfigRecord, reserved3) == 10453);
static_assert(offsetof(ConfigRecord, tempMessageFile) == 10582);
static_assert(offsetof(ConfigRecord, bwTearLine) == 10838);
static_assert(offsetof(ConfigRecord, bwVersionNumber) == 10854);
static_assert(offsetof(ConfigRecord, internetAddress) == 10874);
static_assert(offsetof(ConfigRecord, reserved4) == 11003);

// The ZIP unpack command of the defaults; with it the program unpacks ZIP packets itself.
inline constexpr const char* kDefaultZipUnpackCommand = "unzip -o -j";

// miscFlags
inline constexpr uint8_t kShowDateTime = 0x01;
inline constexpr uint8_t kAppendSaveFile = 0x02;
inline constexpr uint8_t kShowArchiverOutput = 0x04;
inline constexpr uint8_t kAskAppendSaveFile = 0x08;
inline constexpr uint8_t kReaderScrollBar = 0x10;
inline constexpr uint8_t kTaglineAfterSignature = 0x20;
inline constexpr uint8_t kScrollMoreDown = 0x40;

// packetFlags
inline constexpr uint16_t kAutoSaveBookmarks = 0x0001;
inline constexpr uint16_t kAutoRenamePacket = 0x0002;
inline constexpr uint16_t kKeepPacketsUnpacked = 0x0004;
inline constexpr uint16_t kKeepPackedPackets = 0x0008;
inline constexpr uint16_t kAlwaysCreateQwkIndexes = 0x0010;
inline constexpr uint16_t kQwkAlwaysMixedCase = 0x0020;
inline constexpr uint16_t kAutoMovePacket = 0x0040;
inline constexpr uint16_t kListDirectories = 0x0080;

// The tear line template must fit 15 characters; "@OS@" expands to the same "386" as the longer
// "@LONGOS@", so this is the full tear line in a shorter template.
inline constexpr const char* kDefaultBwTearLine = "Corvalind/@OS@";

// The configuration state of the run: the record and the name of its file.
struct ConfigState {
  ConfigRecord record{};
  std::string configFileName = "CorDOS.CFG";
  // Directories changed in the setup program while a packet was open: they take effect once it is closed.
  bool directoriesPending = false;
  ConfigRecord pendingDirectories{};
};

ConfigState& Config();
inline ConfigRecord& Cfg() { return Config().record; }

// Zeroes the record and sets every default; directories are startDir + their names (startDir must end
// with the separator or be empty).
void SetConfigDefaults(ConfigRecord& record, const std::string& startDir);
// Reads the configuration file; when it is missing or short, builds the defaults and writes a new file.
// Returns true when the file had to be created (the caller shows the message).
bool LoadConfig();
// Writes the record (setup program only); the saved marker becomes 1. False when the file could not be
// written whole.
bool SaveConfig();
// Reads the record back from the file over the edited one (setup program, when not saving), normalised as
// after loading. False when the file could not be read (the edited values stay).
bool RevertConfig();
// A leading "~/" (or a lone "~") stands for the home directory ($HOME); other paths are returned as given.
std::string ExpandHomeDirectory(const std::string& path);
// Appends the separator ("/") to a non-empty path that does not end in one.
void EnsureTrailingSeparator(char (&path)[256]);
std::string EnsureTrailingSeparator(std::string path);
// The same for each of the seven directories.
void EnsureDirectorySeparators(ConfigRecord& record);
// The in-memory normalisation after loading: keep-unpacked cleared, directories with separators,
// the message temp file name filled in.
void NormaliseConfig(ConfigRecord& record);

// Puts directories set aside while a packet was open into the record (when the packet has been closed).
void ApplyPendingDirectories();

// The text width and margins as the reader uses them.
int LeftMargin(const ConfigRecord& record);
int RightMargin(const ConfigRecord& record, int columns);

}  // namespace config
