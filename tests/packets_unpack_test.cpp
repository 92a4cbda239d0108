// Unpacking a packet that cannot be unpacked whole (the archiver fails, is killed, or the archive grows
// past all reason), and packet names that archivers could read as patterns: the packet file is never
// written, and only the packet's own files are unpacked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "packets/closing.h"
#include "packets/opening.h"
#include "packets/restartfile.h"
#include "packets/runarchiver.h"
#include "packets/unpacking.h"
#include "platform/process.h"
#include "tests/support/packet_home.h"

namespace fs = std::filesystem;
using testsupport::PacketHomeTest;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

class UnpackTest : public PacketHomeTest {
 protected:
  void SetUp() override {
    PacketHomeTest::SetUp();
    config::Cfg().packetFlags = config::kAutoSaveBookmarks;
  }
  void TearDown() override {
    packets::UnpackLimits() = packets::UnpackLimit{};
    PacketHomeTest::TearDown();
  }
  // The packet's archive, as unzip lists it (given the name so that it takes no pattern from it).
  static std::string Listing(const std::string& archive) {
    std::string listing = ZipListing(*packets::ArchiveNameArgument("unzip", archive));
    // The listing names the archive itself on its first line.
    return listing.substr(listing.find('\n') + 1);
  }
};

TEST_F(UnpackTest, AnUnpackingThatFailsOpensNothingAndLeavesThePacketAsItWas) {
  const std::string killed = "sh -c \"kill -9 $$\"";
  const struct {
    const char* what;
    const char* unpackCommand;  // empty: the default
    bool damaged;
    bool huge;
  } cases[] = {
      {"a damaged archive", "", true, false},
      {"an archiver that reports an error", "false", false, false},
      {"an archiver that is killed", killed.c_str(), false, false},
      {"an archive that grows past the limit", "", false, true},
  };
  const std::string unzip = platform::FieldText(config::Cfg().zipUnpackCommand);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string packet = ZipPacket(testsupport::SampleBwPacket(), "MYBBS.SU1");
    if (c.damaged) {
      // Bytes in the middle of the archive: a member whose check fails, the others unpack.
      std::string bytes = ReadBytes(packet);
      bytes.replace(bytes.size() / 2, 8, "DAMAGED!");
      WriteBytes(packet, bytes);
    }
    if (c.huge) {
      fs::remove(packet);
      ZipLooseFiles(packet, {{"MYBBS.INF", std::string(1230, '\0')}, {"ZEROS.DAT", std::string(4 << 20, '\0')}});
      packets::UnpackLimits().floor = 64 << 10;
    }
    platform::SetFieldText(config::Cfg().zipUnpackCommand, *c.unpackCommand ? c.unpackCommand : unzip.c_str());
    const std::string before = ReadBytes(packet);
    console().RecordScreens(true);
    Key(' ');
    OpenAndStayInMenu("MYBBS.SU1");
    EXPECT_TRUE(console().SawText("Could not unpack MYBBS.SU1"));
    EXPECT_FALSE(console().SawText("Corrupted mail packet"));
    if (c.huge) {
      // The reason stands inside the window's frame.
      bool inside = false;
      for (const std::string& screen : console().Screens()) {
        const size_t at = screen.find("it unpacks to more than");
        if (at == std::string::npos) continue;
        const size_t end = screen.find('\n', at), start = screen.rfind('\n', at) + 1;
        const std::string row = screen.substr(start, end - start);
        inside = row.find("\u2502 ") < row.find("it unpacks") && row.rfind(" \u2502") > row.find("holds");
      }
      EXPECT_TRUE(inside);
    }
    EXPECT_FALSE(model::CurrentPacket());
    EXPECT_TRUE(FilesIn(Dir(config::Cfg().workDir)).empty());
    EXPECT_FALSE(fs::exists(packets::RestartFilePath()));
    EXPECT_EQ(ReadBytes(packet), before);
    EXPECT_EQ(console().PendingInput(), 0u);
    packets::UnpackLimits() = packets::UnpackLimit{};
  }
}

TEST_F(UnpackTest, APacketWithinTheLimitOpens) {
  // Generous for real packets: the limit never falls below its floor, whatever the packet's size.
  EXPECT_EQ(packets::UnpackLimitFor(1000), packets::UnpackLimit{}.floor);
  EXPECT_EQ(packets::UnpackLimitFor(1 << 20), int64_t(packets::UnpackLimit{}.factor) << 20);
  EXPECT_EQ(packets::UnpackLimitFor(int64_t(1) << 40), packets::UnpackLimit{}.cap);
  ZipPacket(testsupport::SampleBwPacket(), "MYBBS.SU1");
  packets::UnpackLimits().floor = 64 << 10;
  OpenAndStayInMenu("MYBBS.SU1");
  EXPECT_TRUE(model::CurrentPacket());
}

TEST_F(UnpackTest, AWatchedProgramIsStoppedWhenTheWatchSaysSo) {
  int looks = 0;
  EXPECT_EQ(platform::RunArgvWatched({"sleep", "30"}, true, [&] { return ++looks < 3; }), platform::kProgramStopped);
  EXPECT_EQ(looks, 3);
  EXPECT_EQ(platform::RunArgvWatched({"true"}, true, [] { return true; }), 0);
  EXPECT_EQ(platform::RunArgvWatched({"false"}, true, [] { return true; }), 1);
}

TEST_F(UnpackTest, PatternCharactersInAPacketNameMatchNoOtherPacket) {
  builders::BwPacket mine = testsupport::SampleBwPacket();
  builders::BwPacket other = testsupport::SampleBwPacket();
  other.baseName = "OTHER";
  for (const char* name : {"A[1].SU1", "A*.SU1", "A?.SU1"}) {
    SCOPED_TRACE(name);
    for (const std::string& file : FilesIn(Dir(config::Cfg().packetDir))) fs::remove(Download(file));
    ZipPacket(mine, name);
    // The packets the name would match as a pattern.
    const std::string neighbour = ZipPacket(other, "A1.SU1");
    const std::string neighbourBytes = ReadBytes(neighbour);

    OpenAndStayInMenu(name);
    ASSERT_TRUE(model::CurrentPacket());
    for (const std::string& file : FilesIn(Dir(config::Cfg().workDir)))
      EXPECT_EQ(file.find("OTHER"), std::string::npos) << file;
    EXPECT_TRUE(fs::exists(Work("MYBBS.INF")));
    model::MailPacket& packet = *model::CurrentPacket();
    ASSERT_TRUE(packet.SelectArea("1"));
    packet.SetMessageFlags(1, model::kMsgRead);
    packet.FlushMessageFlags();
    packets::ClosePacket();

    // The read marks went into this packet, and nothing of the other came in or went there.
    const std::string listing = Listing(Download(name));
    EXPECT_NE(listing.find("MYBBS.xti"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("OTHER"), std::string::npos) << listing;
    EXPECT_EQ(ReadBytes(neighbour), neighbourBytes);
    ResetPacketState();
    packets::Session().browsedDir = Dir(config::Cfg().packetDir);
  }
}

TEST_F(UnpackTest, ArchiversThatReadNamesAsPatternsNeverSeeSuchANameOfAPacket) {
  // arj takes "A[1].ARJ" as a pattern that A1.ARJ matches.
  const std::string scratch = home.file("scratch") + "/";
  std::vector<std::string> files = builders::WriteBlueWavePacket(testsupport::SampleBwPacket(), scratch);
  ASSERT_FALSE(files.empty());
  std::string names;
  for (const std::string& f : files) names += " " + ShellQuoted(f);
  testsupport::CommandOutput("arj a -e -y " + ShellQuoted(Download("A[1].ARJ")) + names + " >/dev/null 2>&1");
  ASSERT_TRUE(fs::exists(Download("A[1].ARJ")));
  const std::string before = ReadBytes(Download("A[1].ARJ"));
  WriteBytes(ReplyWork("00001.MSG"), "a reply of the last packet");

  console().RecordScreens(true);
  Key(' ');
  OpenAndStayInMenu("A[1].ARJ");
  EXPECT_TRUE(console().SawText("as a pattern"));
  EXPECT_FALSE(model::CurrentPacket());
  EXPECT_TRUE(FilesIn(Dir(config::Cfg().workDir)).empty());
  EXPECT_EQ(ReadBytes(ReplyWork("00001.MSG")), "a reply of the last packet");
  EXPECT_EQ(ReadBytes(Download("A[1].ARJ")), before);
}

}  // namespace
