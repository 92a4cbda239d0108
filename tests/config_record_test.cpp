#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>

#include "config/configrecord.h"
#include "config/startup.h"
#include "support/fixture.h"

using namespace config;
using testsupport::ScopedCwd;
using testsupport::TempDir;

using testsupport::ReadBytes;

namespace {

std::string Field(const std::string& bytes, size_t offset, size_t width) {
  std::string field = bytes.substr(offset, width);
  return field.substr(0, field.find('\0'));
}

class ConfigFileTest : public testsupport::ProgramTest {
 protected:
  TempDir dir;
};

}  // namespace

TEST_F(ConfigFileTest, MissingFileIsCreatedWithDefaultsAtTheirOffsets) {
  ScopedCwd cwd(dir.path());
  EXPECT_TRUE(LoadConfig());
  std::string bytes = ReadBytes(dir.file("CorDOS.CFG"));
  ASSERT_EQ(bytes.size(), 11362u);

  const std::string start = dir.dir();
  const struct {
    size_t offset, width;
    std::string value;
  } fields[] = {
      {37, 256, "zip -u -j -9"},          {293, 256, "unzip -o -j"},
      {549, 256, "arj u -jm -y"},         {805, 256, "arj e -y"},
      {1317, 256, "unrar-free -f --extract-no-paths"},
      {2085, 256, "lha u"},               {2341, 256, "lhasa efi"},
      {3109, 256, "!"},                   {6437, 256, start + "data"},
      {6693, 256, start + "download"},    {6949, 256, start + "upload"},
      {7205, 256, start + "work"},        {7461, 256, start + "reply"},
      {7717, 256, start + "packets"},     {7973, 256, start + "oldpkts"},
      {10082, 256, "*.QW? OMEN*.* *.MO? *.TU? *.WE? *.TH? *.FR? *.SA? *.SU? *.SOU *.ZIP"},
      {10389, 61, "Corvalind/@OS@ - @BBS@"},
      {10582, 256, "msgtemp.txt"},        {10838, 16, "Corvalind/@OS@"},
      {10854, 20, "@VER@"},
  };
  for (const auto& f : fields) EXPECT_EQ(Field(bytes, f.offset, f.width), f.value) << "offset " << f.offset;

  EXPECT_EQ(uint8_t(bytes[0]), 0);
  EXPECT_EQ(uint8_t(bytes[8229]), 0x1B);
  EXPECT_EQ(platform::GetU16(reinterpret_cast<const uint8_t*>(bytes.data()) + 8230), 300);
  EXPECT_EQ(uint8_t(bytes[8232]), 1);
  EXPECT_EQ(platform::GetU16(reinterpret_cast<const uint8_t*>(bytes.data()) + 8233), 0x000B);
  EXPECT_EQ(uint8_t(bytes[10041]), 1);
  // Video mode 4: 132 x 43, AX 4F02h, BX 010Ah.
  const uint8_t* mode4 = reinterpret_cast<const uint8_t*>(bytes.data()) + 10042 + 3 * 8;
  EXPECT_EQ(platform::GetU16(mode4), 132);
  EXPECT_EQ(platform::GetU16(mode4 + 2), 43);
  EXPECT_EQ(platform::GetU16(mode4 + 4), 0x4F02);
  EXPECT_EQ(platform::GetU16(mode4 + 6), 0x010A);
  EXPECT_EQ(uint8_t(bytes[10451]), 1);
  // Bytes after each terminator are zero in a record built from defaults.
  EXPECT_EQ(bytes.substr(37 + 12, 256 - 12), std::string(256 - 12, '\0'));
}

TEST_F(ConfigFileTest, ShortFileIsReplacedAndLongFileIsCut) {
  ScopedCwd cwd(dir.path());
  std::ofstream(dir.file("CorDOS.CFG"), std::ios::binary) << std::string(11361, 'x');
  EXPECT_TRUE(LoadConfig());
  EXPECT_EQ(std::filesystem::file_size(dir.file("CorDOS.CFG")), 11362u);

  std::string record = ReadBytes(dir.file("CorDOS.CFG"));
  record[1] = 'Q';  // user name
  std::ofstream(dir.file("CorDOS.CFG"), std::ios::binary) << record << "trailing bytes";
  EXPECT_FALSE(LoadConfig());
  EXPECT_EQ(Cfg().userName[0], 'Q');
  EXPECT_EQ(std::filesystem::file_size(dir.file("CorDOS.CFG")), 11362u + 14);
}

TEST_F(ConfigFileTest, OtherFileNameIsReadAndSaved) {
  ScopedCwd cwd(dir.path());
  ASSERT_EQ(ParseCommandLine({"/cother.cfg"}), CommandLineResult::Run);
  EXPECT_EQ(Config().configFileName, "other.cfg");
  EXPECT_TRUE(LoadConfig());
  platform::SetFieldText(Cfg().userName, "Sysop Sam");
  SaveConfig();
  EXPECT_FALSE(std::filesystem::exists(dir.file("CorDOS.CFG")));
  std::string bytes = ReadBytes(dir.file("other.cfg"));
  EXPECT_EQ(uint8_t(bytes[0]), 1);  // saved marker
  EXPECT_EQ(Field(bytes, 1, 36), "Sysop Sam");

  platform::SetFieldText(Cfg().userName, "Changed");
  RevertConfig();
  EXPECT_EQ(platform::FieldText(Cfg().userName), "Sysop Sam");
}

TEST_F(ConfigFileTest, EmptyNameUsesDefaultsWithoutAFile) {
  ScopedCwd cwd(dir.path());
  ASSERT_EQ(ParseCommandLine({"-V", "-c"}), CommandLineResult::Run);
  EXPECT_TRUE(Startup().keepStartupVideoMode);
  EXPECT_EQ(Config().configFileName, "");
  EXPECT_TRUE(LoadConfig());
  EXPECT_EQ(platform::FieldText(Cfg().messageEditor), "!");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(ConfigNormalise, DirectoriesGetSeparatorsAndKeepUnpackedIsCleared) {
  ConfigRecord r;
  SetConfigDefaults(r, "/home/u/");
  r.packetFlags = uint16_t(r.packetFlags | kKeepPacketsUnpacked);
  r.tempMessageFile[0] = 0;
  platform::SetFieldText(r.workDir, "/already/");
  platform::SetFieldText(r.oldPacketDir, "");
  NormaliseConfig(r);
  EXPECT_EQ(r.packetFlags & kKeepPacketsUnpacked, 0);
  EXPECT_EQ(platform::FieldText(r.dataDir), "/home/u/data/");
  EXPECT_EQ(platform::FieldText(r.workDir), "/already/");
  EXPECT_EQ(platform::FieldText(r.oldPacketDir), "");
  EXPECT_EQ(platform::FieldText(r.tempMessageFile), "msgtemp.txt");
  EXPECT_EQ(platform::FieldText(r.pgpPath), platform::FieldText(r.pgpPath));  // untouched
}

TEST_F(ConfigFileTest, OldLhaExtractDefaultBecomesTheNewOne) {
  // "lha e" (jlha) was the first default: it keeps the paths stored in an archive. A command of the
  // user's own stays as it is.
  ScopedCwd cwd(dir.path());
  for (const auto& [stored, loaded] : {std::pair<std::string, std::string>{"lha e", "lhasa efi"},
                                       {"lha x -w=here", "lha x -w=here"},
                                       {"lhasa efi", "lhasa efi"}}) {
    ConfigRecord old;
    SetConfigDefaults(old, dir.dir());
    platform::SetFieldText(old.lhaUnpackCommand, stored);
    std::ofstream(dir.file("CorDOS.CFG"), std::ios::binary).write(reinterpret_cast<const char*>(&old), sizeof old);
    Config() = ConfigState{};
    Config().configFileName = "CorDOS.CFG";
    ASSERT_FALSE(LoadConfig());
    NormaliseConfig(Cfg());
    EXPECT_EQ(platform::FieldText(Cfg().lhaUnpackCommand), loaded) << stored;
  }
}

TEST(ConfigNormalise, MarginsGiveTheTextWidth) {
  ConfigRecord r;
  SetConfigDefaults(r, "");
  EXPECT_EQ(RightMargin(r, 80) - LeftMargin(r) + 1, 79);
  r.leftMargin = 0;
  r.rightMargin = 200;
  EXPECT_EQ(LeftMargin(r), 1);
  EXPECT_EQ(RightMargin(r, 80), 79);
  r.rightMargin = 70;
  EXPECT_EQ(RightMargin(r, 80), 70);
}

TEST(CommandLine, BadArgumentsAskForHelp) {
  const struct {
    std::vector<std::string> args;
    CommandLineResult result;
  } cases[] = {
      {{"/x"}, CommandLineResult::Help},
      {{"-"}, CommandLineResult::Help},
      {{"UQWKTEST-NOHDR.QWK"}, CommandLineResult::Run},  // longer than 8.3, as Linux names may be
      {{"ABCDEFGH.123"}, CommandLineResult::Run},
      {{std::string(256, 'A')}, CommandLineResult::Help},  // longer than any file name
      {{"/t", "/M", "/v"}, CommandLineResult::Run},
  };
  for (const auto& c : cases) {
    Startup() = StartupState{};
    EXPECT_EQ(ParseCommandLine(c.args), c.result) << c.args[0];
  }
  Startup() = StartupState{};
  ParseCommandLine({"FIRST.QWK", "SECOND.QWK"});
  EXPECT_EQ(Startup().commandLinePacket, "SECOND.QWK");
}

TEST(ConfigNormalise, DamagedRecordGetsTerminatedTextFields) {
  ConfigRecord r;
  std::memset(static_cast<void*>(&r), 'A', sizeof r);
  NormaliseConfig(r);
  EXPECT_EQ(platform::FieldText(r.userName).size(), 35u);
  EXPECT_EQ(std::strlen(r.bwTearLine), 15u);
  EXPECT_EQ(std::strlen(r.internetAddress), 128u);
  EXPECT_EQ(std::strlen(r.workDir), 255u);
}
