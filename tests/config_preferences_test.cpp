#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "config/startup.h"
#include "support/fixture.h"

using namespace config;
using platform::FieldText;
using platform::SetFieldText;
using testsupport::TempDir;
namespace fs = std::filesystem;

using testsupport::ReadBytes;

namespace {

enum class Pair { No, Yes, Default };

unsigned WithPair(unsigned flags, unsigned valueBit, Pair state) {
  flags &= ~(valueBit | valueBit << 1);
  if (state == Pair::Yes) flags |= valueBit;
  if (state == Pair::Default) flags |= valueBit << 1;
  return flags;
}
void SetReadPair(PreferenceRecord& r, uint16_t bit, Pair state) {
  r.readFlags = uint16_t(WithPair(r.readFlags, bit, state));
}
void SetEntryPair(PreferenceRecord& r, uint8_t bit, Pair state) {
  r.entryFlags = uint8_t(WithPair(r.entryFlags, bit, state));
}
void SetEntry2Pair(PreferenceRecord& r, uint16_t bit, Pair state) {
  r.entryFlags2 = uint16_t(WithPair(r.entryFlags2, bit, state));
}

// A record whose every setting defers, the subject-changed pair included.
PreferenceRecord Deferring() {
  PreferenceRecord r{};
  MakeAllDefault(r);
  r.entryFlags2 = 0x0002;
  return r;
}

// Sets a text field and says whether it is in force (its default bit clear) or deferring.
template <size_t N>
void SetText(PreferenceRecord& r, char (&field)[N], uint32_t bit, const char* text, bool inForce) {
  SetFieldText(field, text);
  r.defaultMask = inForce ? (r.defaultMask & ~bit) : (r.defaultMask | bit);
}

std::string Bytes(const PreferenceRecord& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

PreferenceRecord RecordOf(const std::string& bytes, size_t index) {
  PreferenceRecord r;
  platform::RecordFromBytes(r, bytes.data() + index * sizeof r);
  return r;
}

class PreferencesTest : public testsupport::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetFieldText(Cfg().dataDir, dir.dir());
  }

  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.file(name), std::ios::binary) << bytes;
  }
  void WriteRecords(const std::string& name, const std::vector<PreferenceRecord>& records) {
    std::string bytes;
    for (const PreferenceRecord& r : records) bytes += Bytes(r);
    WriteFile(name, bytes);
  }
  static PreferenceRecord Area(const char* key, PreferenceRecord r) {
    SetFieldText(r.key, key);
    return r;
  }

  TempDir dir;
};

}  // namespace

TEST(PreferenceRecords, BuiltInValuesAndAllDefaultForm) {
  PreferenceRecord b = BuiltInPreferences();
  EXPECT_EQ(uint32_t(b.defaultMask), 0u);
  EXPECT_EQ(uint16_t(b.readFlags), 0x1145);
  EXPECT_EQ(b.readSort, 1);
  EXPECT_EQ(b.entryFlags, 0x05);
  EXPECT_EQ(b.replySort, 2);
  EXPECT_EQ(b.taglineUsage, 2);
  EXPECT_EQ(b.quoteStyle, 2);
  EXPECT_EQ(uint16_t(b.autoSplitLines), 1000);
  EXPECT_EQ(uint16_t(b.entryFlags2), 0);
  EXPECT_EQ(FieldText(b.taglineFile), "default.tag");
  EXPECT_EQ(FieldText(b.taglineAdoptFile), "default.tag");
  EXPECT_EQ(FieldText(b.signatureFile), "corsig.txt");
  EXPECT_EQ(FieldText(b.saveFile), "@AT@.txt");
  EXPECT_EQ(FieldText(b.replySaveFile), "@AT@.txt");
  EXPECT_EQ(FieldText(b.quoteHeader), " * Original msg was to @TO@@CR@");
  for (const std::string& empty : {FieldText(b.key), FieldText(b.inboundTable), FieldText(b.outboundTable),
                                   FieldText(b.reservedText), FieldText(b.aliasName), FieldText(b.editorCommand)})
    EXPECT_EQ(empty, "");

  // The all-default form changes only the mask, the pairs and the choices.
  PreferenceRecord d = b;
  d.entryFlags2 = 0x0001;
  MakeAllDefault(d);
  EXPECT_EQ(uint32_t(d.defaultMask), 0xFFFFFFFFu);
  EXPECT_EQ(uint16_t(d.readFlags), 0x2AAA);
  EXPECT_EQ(d.entryFlags, 0xAA);
  EXPECT_EQ(d.readSort, 4);
  EXPECT_EQ(d.replySort, 4);
  EXPECT_EQ(d.taglineUsage, 5);
  EXPECT_EQ(d.quoteStyle, 4);
  EXPECT_EQ(uint16_t(d.entryFlags2), 0x0001);
  EXPECT_EQ(uint16_t(d.autoSplitLines), 1000);
  EXPECT_EQ(FieldText(d.signatureFile), "corsig.txt");
}

TEST(PreferenceRecords, ResolveKeepsADeferringBitOnlyWhileTheLowerLevelDefersToo) {
  PreferenceRecord upper{}, lower{};
  SetFieldText(upper.aliasName, "upper");
  SetFieldText(lower.aliasName, "lower");
  SetFieldText(upper.editorCommand, "joe");
  upper.defaultMask = 0x80000000u | 0x40000000u | 0x200 | 0x800;
  lower.defaultMask = 0x80000000u | 0x00000001u | 0x800;
  Resolve(upper, lower);
  // Bits without a field behave alike; a clear bit in the upper record stays clear.
  EXPECT_EQ(uint32_t(upper.defaultMask), 0x80000000u | 0x800u);
  EXPECT_EQ(FieldText(upper.aliasName), "lower");
  EXPECT_EQ(FieldText(upper.editorCommand), "");  // copied from below, and deferring still
}

// Area, packet and default records over the built-in values, one setting at a time.
TEST_F(PreferencesTest, ResolutionOverThreeLevels) {
  using Edit = void (*)(PreferenceRecord&);
  using Look = std::string (*)(const PreferenceRecord&);
  auto none = [](PreferenceRecord&) {};
  const Look personal = [](const PreferenceRecord& r) {
    return std::string(r.readFlags & kPrefPersonalScan ? "yes" : "no");
  };
  const Look beep = [](const PreferenceRecord& r) {
    return std::string(r.readFlags & kPrefBeepPersonal ? "yes" : "no");
  };
  const Look spaces = [](const PreferenceRecord& r) {
    return std::string(r.entryFlags & kPrefQuoteRemoveSpaces ? "yes" : "no");
  };
  const Look subjectHeader = [](const PreferenceRecord& r) {
    return std::string(r.entryFlags2 & kPrefSubjectChangedHeader ? "yes" : "no");
  };
  const Look readSort = [](const PreferenceRecord& r) { return std::to_string(r.readSort); };
  const Look replySort = [](const PreferenceRecord& r) { return std::to_string(r.replySort); };
  const Look quoteStyle = [](const PreferenceRecord& r) { return std::to_string(r.quoteStyle); };
  const Look tagline = [](const PreferenceRecord& r) { return std::to_string(r.taglineUsage); };
  const Look split = [](const PreferenceRecord& r) { return std::to_string(r.autoSplitLines); };
  const Look signature = [](const PreferenceRecord& r) { return FieldText(r.signatureFile); };
  const Look alias = [](const PreferenceRecord& r) { return FieldText(r.aliasName); };
  const Look editor = [](const PreferenceRecord& r) { return FieldText(r.editorCommand); };

  const struct {
    const char* what;
    Edit area, packet, defaults;
    Look look;
    std::string expected;
  } cases[] = {
      {"area pair wins", [](PreferenceRecord& r) { SetReadPair(r, kPrefPersonalScan, Pair::Yes); },
       [](PreferenceRecord& r) { SetReadPair(r, kPrefPersonalScan, Pair::No); },
       [](PreferenceRecord& r) { SetReadPair(r, kPrefPersonalScan, Pair::No); }, personal, "yes"},
      {"area pair defers to packet", none, [](PreferenceRecord& r) { SetReadPair(r, kPrefPersonalScan, Pair::No); },
       [](PreferenceRecord& r) { SetReadPair(r, kPrefPersonalScan, Pair::Yes); }, personal, "no"},
      {"packet pair defers to default.ini", none, none,
       [](PreferenceRecord& r) { SetReadPair(r, kPrefPersonalScan, Pair::No); }, personal, "no"},
      {"all defer: built-in yes", none, none, none, personal, "yes"},
      {"all defer: built-in no", none, none, none, beep, "no"},
      {"area pair no over default yes", [](PreferenceRecord& r) { SetReadPair(r, kPrefBeepPersonal, Pair::No); },
       none, [](PreferenceRecord& r) { SetReadPair(r, kPrefBeepPersonal, Pair::Yes); }, beep, "no"},
      {"entry pair from packet", none, [](PreferenceRecord& r) { SetEntryPair(r, kPrefQuoteRemoveSpaces, Pair::Yes); },
       none, spaces, "yes"},
      {"entry pair from default.ini", none, none,
       [](PreferenceRecord& r) { SetEntryPair(r, kPrefQuoteRemoveSpaces, Pair::Yes); }, spaces, "yes"},
      {"second entry pair from default.ini", none, none,
       [](PreferenceRecord& r) { SetEntry2Pair(r, kPrefSubjectChangedHeader, Pair::Yes); }, subjectHeader, "yes"},
      {"second entry pair built-in", none, none, none, subjectHeader, "no"},
      {"read sort from area", [](PreferenceRecord& r) { r.readSort = 0; }, [](PreferenceRecord& r) { r.readSort = 3; },
       none, readSort, "0"},
      {"read sort from packet", none, [](PreferenceRecord& r) { r.readSort = 3; }, none, readSort, "3"},
      {"read sort built-in", none, none, none, readSort, "1"},
      {"reply sort from default.ini", none, none, [](PreferenceRecord& r) { r.replySort = 3; }, replySort, "3"},
      {"reply sort built-in", none, none, none, replySort, "2"},
      {"quote style from packet", none, [](PreferenceRecord& r) { r.quoteStyle = 0; }, none, quoteStyle, "0"},
      {"quote style built-in", none, none, none, quoteStyle, "2"},
      {"tagline usage 4 is a choice of its own", [](PreferenceRecord& r) { r.taglineUsage = 4; },
       [](PreferenceRecord& r) { r.taglineUsage = 1; }, none, tagline, "4"},
      {"tagline usage from packet", none, [](PreferenceRecord& r) { r.taglineUsage = 1; }, none, tagline, "1"},
      {"tagline usage built-in", none, none, none, tagline, "2"},
      {"text in force in the area",
       [](PreferenceRecord& r) { SetText(r, r.signatureFile, 0x20, "area.sig", true); },
       [](PreferenceRecord& r) { SetText(r, r.signatureFile, 0x20, "packet.sig", true); }, none, signature,
       "area.sig"},
      {"deferring text ignores its own value",
       [](PreferenceRecord& r) { SetText(r, r.signatureFile, 0x20, "ignored.sig", false); },
       [](PreferenceRecord& r) { SetText(r, r.signatureFile, 0x20, "packet.sig", true); }, none, signature,
       "packet.sig"},
      {"text from default.ini", none, none,
       [](PreferenceRecord& r) { SetText(r, r.signatureFile, 0x20, "home.sig", true); }, signature, "home.sig"},
      {"text built-in", none, none, none, signature, "corsig.txt"},
      {"number from packet", none, [](PreferenceRecord& r) {
         r.autoSplitLines = 250;
         r.defaultMask = r.defaultMask & ~1u;
       },
       none, split, "250"},
      {"number built-in", none, none, none, split, "1000"},
      {"an empty alias in force stays empty", [](PreferenceRecord& r) { SetText(r, r.aliasName, 0x200, "", true); },
       none, [](PreferenceRecord& r) { SetText(r, r.aliasName, 0x200, "Home Alias", true); }, alias, ""},
      {"alias from default.ini", none, none,
       [](PreferenceRecord& r) { SetText(r, r.aliasName, 0x200, "Home Alias", true); }, alias, "Home Alias"},
      {"an empty editor command in force still defers",
       [](PreferenceRecord& r) { SetText(r, r.editorCommand, 0x800, "", true); },
       [](PreferenceRecord& r) { SetText(r, r.editorCommand, 0x800, "", true); },
       [](PreferenceRecord& r) { SetText(r, r.editorCommand, 0x800, "vi", true); }, editor, "vi"},
      {"editor command in the area", [](PreferenceRecord& r) { SetText(r, r.editorCommand, 0x800, "joe", true); },
       none, [](PreferenceRecord& r) { SetText(r, r.editorCommand, 0x800, "vi", true); }, editor, "joe"},
      {"editor command built-in", none, none, none, editor, ""},
  };
  for (const auto& c : cases) {
    PreferenceRecord area = Area("AREA", Deferring()), packet = Deferring(), defaults = Deferring();
    c.area(area);
    c.packet(packet);
    c.defaults(defaults);
    WriteRecords("default.ini", {defaults});
    WriteRecords("MYBBS.ini", {packet, area});
    ResetPreferences();
    ApplyPreferences("MYBBS", "AREA");
    EXPECT_EQ(c.look(Preferences()), c.expected) << c.what;
    EXPECT_EQ(uint32_t(Preferences().defaultMask), 0u) << c.what;
  }
}

TEST_F(PreferencesTest, WithoutAnyFileTheResolvedRecordIsTheBuiltInOne) {
  const std::string builtIn = Bytes(BuiltInPreferences());
  ApplyDefaultPreferences();
  EXPECT_EQ(Bytes(Preferences()), builtIn);
  ApplyPreferences("MYBBS", nullptr);
  EXPECT_EQ(Bytes(Preferences()), builtIn);
  ApplyPreferences("MYBBS", "SOME.AREA");
  EXPECT_EQ(Bytes(Preferences()), builtIn);
  EXPECT_TRUE(ReadPreference(kPrefPersonalScan));
  EXPECT_FALSE(ReadPreference(kPrefBeepPersonal));
  EXPECT_TRUE(EntryPreference(kPrefQuoteHeaderOnlyNotToYou));
  EXPECT_FALSE(EntryPreference(kPrefAutoSaveNew));
}

TEST_F(PreferencesTest, DefaultsAloneAndThePacketWithoutAnArea) {
  PreferenceRecord defaults = BuiltInPreferences();
  SetReadPair(defaults, kPrefStripRe, Pair::No);
  SetFieldText(defaults.aliasName, "Home Alias");
  WriteRecords("default.ini", {defaults});
  PreferenceRecord packet = Deferring();
  SetText(packet, packet.aliasName, 0x200, "Board Alias", true);
  PreferenceRecord area = Area("AREA", Deferring());
  SetText(area, area.aliasName, 0x200, "Area Alias", true);
  WriteRecords("MYBBS.ini", {packet, area});

  ApplyDefaultPreferences();
  EXPECT_FALSE(ReadPreference(kPrefStripRe));
  EXPECT_EQ(FieldText(Preferences().aliasName), "Home Alias");
  ApplyPreferences("MYBBS", nullptr);
  EXPECT_EQ(FieldText(Preferences().aliasName), "Board Alias");
  ApplyPreferences("MYBBS", "AREA");
  EXPECT_EQ(FieldText(Preferences().aliasName), "Area Alias");
  ApplyPreferences("MYBBS", "OTHER");
  EXPECT_EQ(FieldText(Preferences().aliasName), "Board Alias");
  EXPECT_FALSE(ReadPreference(kPrefStripRe));
}

TEST_F(PreferencesTest, LevelFallbacks) {
  PreferenceRecord defaults = BuiltInPreferences();
  SetFieldText(defaults.signatureFile, "home.sig");
  defaults.entryFlags2 = 0x0001;
  const std::string defaultsBytes = Bytes(defaults);
  PreferenceRecord allDefaultDefaults = defaults;
  MakeAllDefault(allDefaultDefaults);
  PreferenceRecord allDefaultBuiltIn = BuiltInPreferences();
  MakeAllDefault(allDefaultBuiltIn);

  // No default.ini: the built-in values, deferring.
  EXPECT_EQ(Bytes(LoadPreferenceLevel(1, "", "")), Bytes(allDefaultBuiltIn));
  EXPECT_EQ(Bytes(LoadPreferenceLevel(2, "MYBBS", "")), Bytes(allDefaultBuiltIn));
  EXPECT_EQ(Bytes(LoadPreferenceLevel(3, "MYBBS", "AREA")), Bytes(allDefaultBuiltIn));

  WriteRecords("default.ini", {defaults});
  EXPECT_EQ(Bytes(LoadPreferenceLevel(1, "MYBBS", "")), defaultsBytes);
  // No packet .ini, or an empty one: default.ini; standing in for an area it defers.
  for (bool emptyFile : {false, true}) {
    if (emptyFile) WriteFile("MYBBS.ini", "");
    EXPECT_EQ(Bytes(LoadPreferenceLevel(2, "MYBBS", "")), defaultsBytes) << emptyFile;
    EXPECT_EQ(Bytes(LoadPreferenceLevel(3, "MYBBS", "AREA")), Bytes(allDefaultDefaults)) << emptyFile;
  }

  // An area without a record: record 1 in the all-default form.
  PreferenceRecord packet = BuiltInPreferences();
  SetFieldText(packet.signatureFile, "board.sig");
  packet.entryFlags2 = 0x0001;
  PreferenceRecord area = Area("AREA", Deferring());
  SetText(area, area.signatureFile, 0x20, "area.sig", true);
  WriteRecords("MYBBS.ini", {packet, area});
  EXPECT_EQ(Bytes(LoadPreferenceLevel(2, "MYBBS", "")), Bytes(packet));
  EXPECT_EQ(Bytes(LoadPreferenceLevel(3, "MYBBS", "AREA")), Bytes(area));
  PreferenceRecord standIn = LoadPreferenceLevel(3, "MYBBS", "area");  // keys are exact
  PreferenceRecord expected = packet;
  MakeAllDefault(expected);
  EXPECT_EQ(Bytes(standIn), Bytes(expected));
  EXPECT_EQ(uint16_t(standIn.entryFlags2), 0x0001);
  // The packet record is never taken for an area, even when the key is empty like its own.
  EXPECT_EQ(Bytes(LoadPreferenceLevel(3, "MYBBS", "")), Bytes(expected));
}

TEST_F(PreferencesTest, PacketNamesThatAreNotPlainNamesCountAsMissing) {
  PreferenceRecord defaults = BuiltInPreferences();
  SetFieldText(defaults.signatureFile, "home.sig");
  PreferenceRecord outside = BuiltInPreferences();
  SetFieldText(outside.signatureFile, "outside.sig");
  // The data directory is a subdirectory; a board file sits next to it and one below it.
  fs::create_directories(dir.file("data/sub"));
  SetFieldText(Cfg().dataDir, dir.file("data") + "/");
  WriteRecords("data/default.ini", {defaults});
  WriteRecords("EVIL.ini", {outside});
  WriteRecords("data/sub/EVIL.ini", {outside});

  for (const char* name : {"../EVIL", "sub/EVIL", "..", ""}) {
    EXPECT_EQ(FieldText(LoadPreferenceLevel(2, name, "").signatureFile), "home.sig") << name;
    ResetPreferences();
    ApplyPreferences(name, "AREA");
    EXPECT_EQ(FieldText(Preferences().signatureFile), "home.sig") << name;
  }
  const std::string before = ReadBytes(dir.file("EVIL.ini"));
  EXPECT_FALSE(SavePreferences(2, "../EVIL", "", defaults));
  EXPECT_FALSE(SavePreferences(3, "../NEW", "AREA", defaults));
  EXPECT_EQ(ReadBytes(dir.file("EVIL.ini")), before);
  EXPECT_FALSE(fs::exists(dir.file("NEW.ini")));
}

TEST_F(PreferencesTest, SavingEachLevelReadsBack) {
  PreferenceRecord defaults = BuiltInPreferences();
  SetFieldText(defaults.signatureFile, "home.sig");
  ASSERT_TRUE(SavePreferences(1, "", "", defaults));
  EXPECT_EQ(fs::file_size(dir.file("default.ini")), 1024u);
  EXPECT_EQ(Bytes(LoadPreferenceLevel(1, "", "")), Bytes(defaults));

  // An area override for a packet without a .ini: record 1 copies the defaults, deferring.
  PreferenceRecord area = Deferring();
  SetText(area, area.signatureFile, 0x20, "echo.sig", true);
  ASSERT_TRUE(SavePreferences(3, "MYBBS", "ECHO", area));
  std::string bytes = ReadBytes(dir.file("MYBBS.ini"));
  ASSERT_EQ(bytes.size(), 2048u);
  PreferenceRecord first = defaults;
  MakeAllDefault(first);
  EXPECT_EQ(Bytes(RecordOf(bytes, 0)), Bytes(first));
  EXPECT_EQ(FieldText(RecordOf(bytes, 1).key), "ECHO");
  EXPECT_EQ(FieldText(LoadPreferenceLevel(3, "MYBBS", "ECHO").signatureFile), "echo.sig");

  // Another key is appended, the same key replaced.
  SetFieldText(area.signatureFile, "net.sig");
  ASSERT_TRUE(SavePreferences(3, "MYBBS", "NETMAIL", area));
  SetFieldText(area.signatureFile, "echo2.sig");
  ASSERT_TRUE(SavePreferences(3, "MYBBS", "ECHO", area));
  EXPECT_EQ(fs::file_size(dir.file("MYBBS.ini")), 3072u);
  EXPECT_EQ(FieldText(LoadPreferenceLevel(3, "MYBBS", "ECHO").signatureFile), "echo2.sig");
  EXPECT_EQ(FieldText(LoadPreferenceLevel(3, "MYBBS", "NETMAIL").signatureFile), "net.sig");

  // The packet level rewrites record 1 only.
  PreferenceRecord packet = Deferring();
  SetText(packet, packet.signatureFile, 0x20, "board.sig", true);
  ASSERT_TRUE(SavePreferences(2, "MYBBS", "", packet));
  EXPECT_EQ(fs::file_size(dir.file("MYBBS.ini")), 3072u);
  EXPECT_EQ(Bytes(LoadPreferenceLevel(2, "MYBBS", "")), Bytes(packet));
  EXPECT_EQ(FieldText(LoadPreferenceLevel(3, "MYBBS", "NETMAIL").signatureFile), "net.sig");

  // Several selected areas get the same settings, each under its own key.
  SetFieldText(area.signatureFile, "many.sig");
  ASSERT_TRUE(SavePreferences(3, "MYBBS", std::vector<std::string>{"A1", "ECHO", "A2"}, area));
  EXPECT_EQ(fs::file_size(dir.file("MYBBS.ini")), 5120u);
  for (const char* key : {"A1", "ECHO", "A2"})
    EXPECT_EQ(FieldText(LoadPreferenceLevel(3, "MYBBS", key).signatureFile), "many.sig") << key;
  EXPECT_EQ(FieldText(LoadPreferenceLevel(3, "MYBBS", "NETMAIL").signatureFile), "net.sig");

  // A key longer than the field is found again by the part that was stored.
  const std::string longKey(70, 'K');
  ASSERT_TRUE(SavePreferences(3, "MYBBS", longKey, area));
  ASSERT_TRUE(SavePreferences(3, "MYBBS", longKey, area));
  EXPECT_EQ(fs::file_size(dir.file("MYBBS.ini")), 6144u);
  EXPECT_EQ(FieldText(LoadPreferenceLevel(3, "MYBBS", longKey).key), std::string(50, 'K'));

  // An empty key is an area's key like any other; the packet record is not it.
  ASSERT_TRUE(SavePreferences(3, "MYBBS", "", area));
  EXPECT_EQ(fs::file_size(dir.file("MYBBS.ini")), 7168u);
  EXPECT_EQ(Bytes(LoadPreferenceLevel(2, "MYBBS", "")), Bytes(packet));

  // A packet level saved into a missing file makes a one-record file.
  ASSERT_TRUE(SavePreferences(2, "OTHER", "", packet));
  EXPECT_EQ(fs::file_size(dir.file("OTHER.ini")), 1024u);
  ResetPreferences();
  ApplyPreferences("OTHER", nullptr);
  EXPECT_EQ(FieldText(Preferences().signatureFile), "board.sig");
}

TEST_F(PreferencesTest, TheSamePacketAndKeyAreNotResolvedAgain) {
  auto writeArea = [&](const char* signature) {
    PreferenceRecord area = Area("AREA", Deferring());
    SetText(area, area.signatureFile, 0x20, signature, true);
    WriteRecords("MYBBS.ini", {Deferring(), area});
  };
  writeArea("one.sig");
  ApplyPreferences("MYBBS", "AREA");
  EXPECT_EQ(FieldText(Preferences().signatureFile), "one.sig");

  writeArea("two.sig");
  ApplyPreferences("MYBBS", "AREA");
  EXPECT_EQ(FieldText(Preferences().signatureFile), "one.sig") << "nothing read again";
  ApplyPreferences("MYBBS", "OTHER");
  ApplyPreferences("MYBBS", "AREA");
  EXPECT_EQ(FieldText(Preferences().signatureFile), "two.sig") << "another key in between";

  writeArea("three.sig");
  ApplyPreferences("MYBBS", nullptr);
  ApplyPreferences("MYBBS", "AREA");
  EXPECT_EQ(FieldText(Preferences().signatureFile), "three.sig") << "no key in between";

  writeArea("four.sig");
  ResetPreferences();
  EXPECT_EQ(Bytes(Preferences()), Bytes(BuiltInPreferences()));
  ApplyPreferences("MYBBS", "AREA");
  EXPECT_EQ(FieldText(Preferences().signatureFile), "four.sig") << "after ResetPreferences";

  // The same key of another packet is another resolution.
  PreferenceRecord other = Area("AREA", Deferring());
  SetText(other, other.signatureFile, 0x20, "other.sig", true);
  WriteRecords("OTHERBBS.ini", {Deferring(), other});
  ApplyPreferences("OTHERBBS", "AREA");
  EXPECT_EQ(FieldText(Preferences().signatureFile), "other.sig");
}

TEST_F(PreferencesTest, DamagedFilesCountOnlyTheirWholeRecords) {
  PreferenceRecord allDefaultBuiltIn = BuiltInPreferences();
  MakeAllDefault(allDefaultBuiltIn);

  // A default.ini too short for a record is missing.
  WriteFile("default.ini", std::string(500, '\x55'));
  EXPECT_EQ(Bytes(LoadPreferenceLevel(1, "", "")), Bytes(allDefaultBuiltIn));
  ApplyDefaultPreferences();
  EXPECT_EQ(Bytes(Preferences()), Bytes(BuiltInPreferences()));

  // A packet file cut inside its area record: the area falls back to record 1.
  PreferenceRecord packet = Deferring();
  SetText(packet, packet.signatureFile, 0x20, "board.sig", true);
  PreferenceRecord area = Area("AREA", Deferring());
  SetText(area, area.signatureFile, 0x20, "area.sig", true);
  WriteFile("MYBBS.ini", Bytes(packet) + Bytes(area).substr(0, 700));
  EXPECT_EQ(FieldText(LoadPreferenceLevel(3, "MYBBS", "AREA").signatureFile), "board.sig");
  ApplyPreferences("MYBBS", "AREA");
  EXPECT_EQ(FieldText(Preferences().signatureFile), "board.sig");

  // A packet file with less than one record stands for a missing one.
  WriteFile("MYBBS.ini", Bytes(packet).substr(0, 1023));
  EXPECT_EQ(Bytes(LoadPreferenceLevel(2, "MYBBS", "")), Bytes(allDefaultBuiltIn));

  // Saving over a cut-off record replaces it with whole records.
  WriteFile("MYBBS.ini", Bytes(packet) + Bytes(area) + std::string(333, 'x'));
  PreferenceRecord net = Deferring();
  ASSERT_TRUE(SavePreferences(3, "MYBBS", "NET", net));
  EXPECT_EQ(fs::file_size(dir.file("MYBBS.ini")), 3072u);
  EXPECT_EQ(FieldText(LoadPreferenceLevel(3, "MYBBS", "AREA").signatureFile), "area.sig");
  EXPECT_EQ(FieldText(LoadPreferenceLevel(3, "MYBBS", "NET").key), "NET");

  // A short file counts as new when saving: record 1 is written in front of the area.
  WriteFile("SHORT.ini", std::string(10, 'x'));
  ASSERT_TRUE(SavePreferences(3, "SHORT", "AREA", area));
  EXPECT_EQ(fs::file_size(dir.file("SHORT.ini")), 2048u);
  EXPECT_EQ(uint32_t(LoadPreferenceLevel(2, "SHORT", "").defaultMask), 0xFFFFFFFFu);

  // Records full of bytes that no level writes: keys without their zero, choices out of range.
  WriteFile("NOISE.ini", std::string(2048 + 17, '\xFF'));
  ResetPreferences();
  ApplyPreferences("NOISE", std::string(51, '\xFF').c_str());
  EXPECT_EQ(uint32_t(Preferences().defaultMask), 0u);
  EXPECT_EQ(Preferences().readSort, 0xFF);
  EXPECT_EQ(FieldText(Preferences().key).size(), 51u);
  EXPECT_EQ(FieldText(Preferences().signatureFile), "corsig.txt");
}

// Start-up resolves the user's defaults before anything else reads them.
class PreferencesStartupTest : public testsupport::ScreenTest {
 protected:
  TempDir home;
};

TEST_F(PreferencesStartupTest, StartUpAppliesTheDefaultPreferences) {
  fs::copy_file(testsupport::SourcePath("data/language.eng"), home.file("language.dat"));
  fs::copy_file(testsupport::SourcePath("data/colors.cfg"), home.file("colors.cfg"));
  for (const char* d : {"data", "download", "upload", "work", "reply", "packets", "oldpkts"})
    fs::create_directory(home.file(d));
  PreferenceRecord defaults = BuiltInPreferences();
  SetFieldText(defaults.aliasName, "Start Alias");
  std::ofstream(home.file("data/default.ini"), std::ios::binary) << Bytes(defaults);
  ResetPreferences();

  Keys(" ");  // the "created new" message
  Key(27);    // main menu: Esc asks whether to quit
  Keys("\r");
  {
    testsupport::ScopedCwd cwd(home.path());
    config::RunCorvalind({});
  }
  EXPECT_EQ(FieldText(Preferences().aliasName), "Start Alias");
  ResetPreferences();
}
