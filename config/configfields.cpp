#include "config/configfields.h"

#include <algorithm>
#include <cstdlib>

#include "platform/endian.h"

namespace config {
namespace {

using enum ConfigFieldKind;

constexpr int kDefaultMiscFlags = kShowDateTime | kAppendSaveFile | kAskAppendSaveFile | kReaderScrollBar;
constexpr int kDefaultPacketFlags = kAutoSaveBookmarks | kAutoRenamePacket | kKeepPackedPackets;

constexpr ConfigField kFields[] = {
    // field                  offset width  kind         default
    {"savedMarker",               0,    1, Number},
    {"userName",                  1,   36, Text},
    {"zipPackCommand",           37,  256, Text,        "zip -u -j -9"},
    {"zipUnpackCommand",        293,  256, Text,        kDefaultZipUnpackCommand},
    {"arjPackCommand",          549,  256, Text,        "arj u -jm -y"},
    {"arjUnpackCommand",        805,  256, Text,        "arj e -y"},
    {"rarPackCommand",         1061,  256, Text,        "rar u -m5 -y"},
    {"rarUnpackCommand",       1317,  256, Text,        "unrar-free -f --extract-no-paths"},
    {"uc2PackCommand",         1573,  256, Text,        "uc2 a !NEWER -tt"},
    {"uc2UnpackCommand",       1829,  256, Text,        "uc2 e"},
    {"lhaPackCommand",         2085,  256, Text,        "lha u"},
    {"lhaUnpackCommand",       2341,  256, Text,        "lhasa efi"},
    {"auxPackCommand",         2597,  256, Text},
    {"auxUnpackCommand",       2853,  256, Text},
    {"messageEditor",          3109,  256, Text,        "!"},
    {"spellChecker",           3365,  256, Text},
    {"taglineManager",         3621,  256, Text},
    {"pgpPath",                3877,  256, Environment, "PGPPATH"},
    {"externalPrograms[0]",    4133,  256, Text},
    {"externalPrograms[1]",    4389,  256, Text},
    {"externalPrograms[2]",    4645,  256, Text},
    {"externalPrograms[3]",    4901,  256, Text},
    {"externalPrograms[4]",    5157,  256, Text},
    {"externalPrograms[5]",    5413,  256, Text},
    {"externalPrograms[6]",    5669,  256, Text},
    {"externalPrograms[7]",    5925,  256, Text},
    {"externalPrograms[8]",    6181,  256, Text},
    {"dataDir",                6437,  256, Directory,   "data"},
    {"packetDir",              6693,  256, Directory,   "download"},
    {"replyPacketDir",         6949,  256, Directory,   "upload"},
    {"workDir",                7205,  256, Directory,   "work"},
    {"replyWorkDir",           7461,  256, Directory,   "reply"},
    {"unpackedDir",            7717,  256, Directory,   "packets"},
    {"oldPacketDir",           7973,  256, Directory,   "oldpkts"},
    {"miscFlags",              8229,    1, Number,      kDefaultMiscFlags},
    {"screenSaverSeconds",     8230,    2, Number,      300},
    {"packetSortKey",          8232,    1, Number,      1},
    {"packetFlags",            8233,    2, Number,      kDefaultPacketFlags},
    {"reserved1",              8235, 1791, Reserved},
    {"reserved2",             10026,   15, Reserved},
    {"videoModeNumber",       10041,    1, Number,      1},
    // The video modes: columns, rows and the two words the DOS video BIOS was given.
    {"videoModes[0].columns", 10042,    2, Number,      80},
    {"videoModes[0].rows",    10044,    2, Number,      25},
    {"videoModes[0].ax",      10046,    2, Number,      0x0003},
    {"videoModes[0].bx",      10048,    2, Number,      0x0000},
    {"videoModes[1].columns", 10050,    2, Number,      80},
    {"videoModes[1].rows",    10052,    2, Number,      50},
    {"videoModes[1].ax",      10054,    2, Number,      0x1112},
    {"videoModes[1].bx",      10056,    2, Number,      0x0000},
    {"videoModes[2].columns", 10058,    2, Number,      80},
    {"videoModes[2].rows",    10060,    2, Number,      60},
    {"videoModes[2].ax",      10062,    2, Number,      0x4F02},
    {"videoModes[2].bx",      10064,    2, Number,      0x0108},
    {"videoModes[3].columns", 10066,    2, Number,      132},
    {"videoModes[3].rows",    10068,    2, Number,      43},
    {"videoModes[3].ax",      10070,    2, Number,      0x4F02},
    {"videoModes[3].bx",      10072,    2, Number,      0x010A},
    {"videoModes[4].columns", 10074,    2, Number,      132},
    {"videoModes[4].rows",    10076,    2, Number,      60},
    {"videoModes[4].ax",      10078,    2, Number,      0x4F02},
    {"videoModes[4].bx",      10080,    2, Number,      0x010C},
    {"packetFilePatterns",    10082,  256, Text,        "*.QW? OMEN*.* *.MO? *.TU? *.WE? *.TH? *.FR? *.SA? *.SU? *.SOU *.ZIP"},
    {"pgpUserId",             10338,   51, Text},
    {"titleTemplate",         10389,   61, Text,        "Corvalind/@OS@ - @BBS@"},
    {"justifyMode",           10450,    1, Number},
    {"leftMargin",            10451,    1, Number,      1},
    {"rightMargin",           10452,    1, Number},
    {"reserved3",             10453,  129, Reserved},
    {"tempMessageFile",       10582,  256, Text,        "msgtemp.txt", true},  // refilled when empty
    {"bwTearLine",            10838,   16, Text,        kDefaultBwTearLine},
    {"bwVersionNumber",       10854,   20, Text,        "@VER@"},
    {"internetAddress",       10874,  129, Text},
    {"reserved4",             11003,  359, Reserved},
};

constexpr bool RowsTileTheRecord() {
  size_t next = 0;
  for (const ConfigField& f : kFields) {
    if (f.offset != next || f.width == 0) return false;
    if (f.kind == Number && f.width > 2) return false;
    next += f.width;
  }
  return next == kConfigRecordSize;
}
static_assert(RowsTileTheRecord(), "rows in record order, without gaps or overlaps, numbers of 1 or 2 bytes");

uint8_t* Bytes(ConfigRecord& record, const ConfigField& field) {
  return reinterpret_cast<uint8_t*>(&record) + field.offset;
}
const uint8_t* Bytes(const ConfigRecord& record, const ConfigField& field) {
  return reinterpret_cast<const uint8_t*>(&record) + field.offset;
}

}  // namespace

std::span<const ConfigField> ConfigFields() { return kFields; }

const ConfigField* FindConfigField(std::string_view name) {
  auto it = std::ranges::find(kFields, name, &ConfigField::name);
  return it == std::end(kFields) ? nullptr : &*it;
}

bool IsTextField(const ConfigField& field) {
  return field.kind == Text || field.kind == Directory || field.kind == Environment;
}

std::string ConfigFieldText(const ConfigRecord& record, const ConfigField& field) {
  return platform::FieldText(reinterpret_cast<const char*>(Bytes(record, field)), field.width);
}

void SetConfigFieldText(ConfigRecord& record, const ConfigField& field, std::string_view text) {
  platform::SetFieldText(reinterpret_cast<char*>(Bytes(record, field)), field.width, text);
}

uint16_t ConfigFieldNumber(const ConfigRecord& record, const ConfigField& field) {
  const uint8_t* p = Bytes(record, field);
  return field.width == 1 ? p[0] : platform::GetU16(p);
}

void SetConfigFieldNumber(ConfigRecord& record, const ConfigField& field, uint16_t value) {
  uint8_t* p = Bytes(record, field);
  if (field.width == 1)
    p[0] = uint8_t(value);
  else
    platform::PutU16(p, value);
}

void SetConfigFieldDefault(ConfigRecord& record, const ConfigField& field, const std::string& startDir) {
  const std::string text = field.value.text ? field.value.text : "";
  switch (field.kind) {
    case Number:
      SetConfigFieldNumber(record, field, field.value.number);
      break;
    case Text:
      SetConfigFieldText(record, field, text);
      break;
    case Directory:
      SetConfigFieldText(record, field, startDir + text);
      break;
    case Environment: {
      const char* value = std::getenv(text.c_str());
      SetConfigFieldText(record, field, value ? value : "");
      break;
    }
    case Reserved:
      std::fill_n(Bytes(record, field), field.width, uint8_t(0));
      break;
  }
}

}  // namespace config
