#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <string>

#include "config/configfields.h"
#include "support/fixture.h"

using namespace config;
using platform::SetFieldText;

namespace {

// The default record as it was built member by member before the table.
ConfigRecord MemberByMemberDefaults(const std::string& startDir) {
  ConfigRecord r{};
  SetFieldText(r.zipPackCommand, "zip -u -j -9");
  SetFieldText(r.zipUnpackCommand, "unzip -o -j");
  SetFieldText(r.arjPackCommand, "arj u -jm -y");
  SetFieldText(r.arjUnpackCommand, "arj e -y");
  SetFieldText(r.rarPackCommand, "rar u -m5 -y");
  SetFieldText(r.rarUnpackCommand, "unrar-free -f --extract-no-paths");
  SetFieldText(r.uc2PackCommand, "uc2 a !NEWER -tt");
  SetFieldText(r.uc2UnpackCommand, "uc2 e");
  SetFieldText(r.lhaPackCommand, "lha u");
  SetFieldText(r.lhaUnpackCommand, "lhasa efi");
  SetFieldText(r.messageEditor, "!");
  const uint16_t modes[5][4] = {{80, 25, 0x0003, 0x0000},
                                {80, 50, 0x1112, 0x0000},
                                {80, 60, 0x4F02, 0x0108},
                                {132, 43, 0x4F02, 0x010A},
                                {132, 60, 0x4F02, 0x010C}};
  for (int i = 0; i < 5; ++i) {
    r.videoModes[i].columns = modes[i][0];
    r.videoModes[i].rows = modes[i][1];
    r.videoModes[i].ax = modes[i][2];
    r.videoModes[i].bx = modes[i][3];
  }
  r.videoModeNumber = 1;
  SetFieldText(r.dataDir, startDir + "data");
  SetFieldText(r.workDir, startDir + "work");
  SetFieldText(r.replyWorkDir, startDir + "reply");
  SetFieldText(r.replyPacketDir, startDir + "upload");
  SetFieldText(r.packetDir, startDir + "download");
  SetFieldText(r.unpackedDir, startDir + "packets");
  SetFieldText(r.oldPacketDir, startDir + "oldpkts");
  if (const char* pgp = std::getenv("PGPPATH")) SetFieldText(r.pgpPath, pgp);
  r.leftMargin = 1;
  SetFieldText(r.packetFilePatterns, "*.QW? OMEN*.* *.MO? *.TU? *.WE? *.TH? *.FR? *.SA? *.SU? *.SOU *.ZIP");
  r.miscFlags = 0x1B;
  r.screenSaverSeconds = 300;
  r.packetSortKey = 1;
  r.packetFlags = 0x000B;
  SetFieldText(r.bwVersionNumber, "@VER@");
  SetFieldText(r.tempMessageFile, "msgtemp.txt");
  SetFieldText(r.titleTemplate, "Corvalind/@OS@ - @BBS@");
  SetFieldText(r.bwTearLine, "Corvalind/@OS@");
  return r;
}

std::string Bytes(const ConfigRecord& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

}  // namespace

TEST(ConfigFields, TableDefaultsAreTheRecordBuiltMemberByMember) {
  const struct {
    const char* pgpPath;
    std::string startDir;
  } cases[] = {
      {"/home/u/pgp", "/home/u/cor/"},
      {nullptr, ""},
      {"", std::string(300, 'd') + "/"},  // directories cut at their field
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startDir.substr(0, 20));
    testsupport::ScopedEnv pgp("PGPPATH", c.pgpPath);
    ConfigRecord fromTable;
    std::memset(static_cast<void*>(&fromTable), 0xA5, sizeof fromTable);  // every byte is set
    SetConfigDefaults(fromTable, c.startDir);
    const std::string expected = Bytes(MemberByMemberDefaults(c.startDir)), got = Bytes(fromTable);
    ASSERT_EQ(got.size(), kConfigRecordSize);
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(uint8_t(got[i]), uint8_t(expected[i])) << "offset " << i;
  }
}

#define COR_MEMBER(member) {#member, offsetof(ConfigRecord, member), sizeof(ConfigRecord{}.member)}

TEST(ConfigFields, EveryRowIsWhereItsMemberIs) {
  const struct {
    std::string name;
    size_t offset, width;
  } members[] = {
      COR_MEMBER(savedMarker), COR_MEMBER(userName), COR_MEMBER(zipPackCommand), COR_MEMBER(zipUnpackCommand),
      COR_MEMBER(arjPackCommand), COR_MEMBER(arjUnpackCommand), COR_MEMBER(rarPackCommand),
      COR_MEMBER(rarUnpackCommand), COR_MEMBER(uc2PackCommand), COR_MEMBER(uc2UnpackCommand),
      COR_MEMBER(lhaPackCommand), COR_MEMBER(lhaUnpackCommand), COR_MEMBER(auxPackCommand),
      COR_MEMBER(auxUnpackCommand), COR_MEMBER(messageEditor), COR_MEMBER(spellChecker), COR_MEMBER(taglineManager),
      COR_MEMBER(pgpPath), COR_MEMBER(externalPrograms[0]), COR_MEMBER(externalPrograms[1]),
      COR_MEMBER(externalPrograms[2]), COR_MEMBER(externalPrograms[3]), COR_MEMBER(externalPrograms[4]),
      COR_MEMBER(externalPrograms[5]), COR_MEMBER(externalPrograms[6]), COR_MEMBER(externalPrograms[7]),
      COR_MEMBER(externalPrograms[8]), COR_MEMBER(dataDir), COR_MEMBER(packetDir), COR_MEMBER(replyPacketDir),
      COR_MEMBER(workDir), COR_MEMBER(replyWorkDir), COR_MEMBER(unpackedDir), COR_MEMBER(oldPacketDir),
      COR_MEMBER(miscFlags), COR_MEMBER(screenSaverSeconds), COR_MEMBER(packetSortKey), COR_MEMBER(packetFlags),
      COR_MEMBER(reserved1), COR_MEMBER(reserved2), COR_MEMBER(videoModeNumber),
      COR_MEMBER(videoModes[0].columns), COR_MEMBER(videoModes[0].rows), COR_MEMBER(videoModes[0].ax),
      COR_MEMBER(videoModes[0].bx), COR_MEMBER(videoModes[1].columns), COR_MEMBER(videoModes[1].rows),
      COR_MEMBER(videoModes[1].ax), COR_MEMBER(videoModes[1].bx), COR_MEMBER(videoModes[2].columns),
      COR_MEMBER(videoModes[2].rows), COR_MEMBER(videoModes[2].ax), COR_MEMBER(videoModes[2].bx),
      COR_MEMBER(videoModes[3].columns), COR_MEMBER(videoModes[3].rows), COR_MEMBER(videoModes[3].ax),
      COR_MEMBER(videoModes[3].bx), COR_MEMBER(videoModes[4].columns), COR_MEMBER(videoModes[4].rows),
      COR_MEMBER(videoModes[4].ax), COR_MEMBER(videoModes[4].bx), COR_MEMBER(packetFilePatterns),
      COR_MEMBER(pgpUserId), COR_MEMBER(titleTemplate), COR_MEMBER(justifyMode), COR_MEMBER(leftMargin),
      COR_MEMBER(rightMargin), COR_MEMBER(reserved3), COR_MEMBER(tempMessageFile), COR_MEMBER(bwTearLine),
      COR_MEMBER(bwVersionNumber), COR_MEMBER(internetAddress), COR_MEMBER(reserved4),
  };
  std::set<std::string> rows;
  for (const ConfigField& field : ConfigFields()) rows.insert(field.name);
  EXPECT_EQ(rows.size(), std::size(members));
  for (const auto& m : members) {
    SCOPED_TRACE(m.name);
    const ConfigField* field = FindConfigField(m.name);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->offset, m.offset);
    EXPECT_EQ(field->width, m.width);
  }
}

#undef COR_MEMBER

TEST(ConfigFields, FieldsReadAndWriteThroughTheirRows) {
  ConfigRecord r;
  SetConfigDefaults(r, "/cor/");
  const ConfigField& saver = *FindConfigField("screenSaverSeconds");
  const ConfigField& mode = *FindConfigField("videoModes[3].bx");
  const ConfigField& name = *FindConfigField("userName");
  EXPECT_EQ(ConfigFieldNumber(r, saver), 300);
  EXPECT_EQ(ConfigFieldNumber(r, mode), 0x010A);
  EXPECT_EQ(ConfigFieldText(r, *FindConfigField("workDir")), "/cor/work");

  SetConfigFieldNumber(r, saver, 0x1234);
  SetConfigFieldNumber(r, *FindConfigField("leftMargin"), 0x0105);  // one byte: the low one
  SetConfigFieldText(r, name, std::string(40, 'n'));
  EXPECT_EQ(r.screenSaverSeconds, 0x1234);
  EXPECT_EQ(r.leftMargin, 0x05);
  EXPECT_EQ(r.justifyMode, 0);
  EXPECT_EQ(r.rightMargin, 0);
  EXPECT_EQ(platform::FieldText(r.userName), std::string(35, 'n'));
  EXPECT_EQ(r.zipPackCommand[0], 'z');  // the next field is untouched
  EXPECT_EQ(FindConfigField("noSuchField"), nullptr);
}
