// A packet manager installation in a temporary directory: every configured directory created, the open
// packet state reset, and Blue Wave packets zipped into the download directory by the builder.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "config/language.h"
#include "config/preferences.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "packets/factory.h"
#include "packets/opening.h"
#include "packets/packetinfo.h"
#include "packets/restartfile.h"
#include "packets/workdirs.h"
#include "packets/session.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/fixture.h"
#include "tools/builders/archive.h"
#include "tools/builders/bluewave_builder.h"
#include "ui/screen.h"

namespace testsupport {

// The output of a command, run through popen (tests only; the program itself never uses a shell).
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// The records of a packets.inf, read as the program reads them; none when it cannot be opened.
inline std::vector<packets::PacketInfo> PacketsInfRecords(const std::string& path = packets::PacketsInfPath()) {
  std::vector<packets::PacketInfo> records;
  packets::PacketsInf inf;
  if (!inf.Open(path)) return records;
  packets::PacketInfo record{};
  for (uint32_t n = 1; inf.Read(n, record); ++n) records.push_back(record);
  return records;
}

class PacketHomeTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    config::SetConfigDefaults(config::Cfg(), home.dir());
    config::NormaliseConfig(config::Cfg());
    for (const char* dir : {"data", "download", "upload", "work", "reply", "packets", "oldpkts", "scratch"})
      std::filesystem::create_directories(home.file(dir));
    packets::Session().browsedDir = Dir(config::Cfg().packetDir);
  }
  void TearDown() override {
    packets::DestroyPacketObject();
    packets::DeleteRestartFile();
  }
  // The open packet's state as at the start of a run, between the cases of one test.
  static void ResetPacketState() {
    model::PacketState() = model::OpenPacketState{};
    model::HeaderTable() = model::HeaderTableState{};
    model::CurrentHeader() = model::MessageHeader{};
    packets::Session() = packets::PacketSession{};
    packets::CurrentPacketInfo() = packets::PacketInfo{};
    config::ResetPreferences();
  }

  // Opens the packet and leaves it open in the packet menu (the menu stops when the keys run out).
  static void OpenAndStayInMenu(const std::string& name) {
    try {
      packets::OpenPacket(name);
    } catch (const platform::KeysExhausted&) {
    }
  }
  static std::string Plain(int text) { return ui::HotTextPlain(config::GetLanguageText(text)); }

  static std::string Dir(const char (&field)[256]) { return platform::FieldText(field); }
  std::string Download(const std::string& name) const { return Dir(config::Cfg().packetDir) + name; }
  std::string Upload(const std::string& name) const { return Dir(config::Cfg().replyPacketDir) + name; }
  std::string Work(const std::string& name) const { return Dir(config::Cfg().workDir) + name; }
  std::string ReplyWork(const std::string& name) const { return Dir(config::Cfg().replyWorkDir) + name; }
  std::string Data(const std::string& name) const { return Dir(config::Cfg().dataDir) + name; }
  std::string OldPackets(const std::string& name) const { return Dir(config::Cfg().oldPacketDir) + name; }

  // Zips the packet into the download directory under fileName; its path.
  std::string ZipPacket(const builders::BwPacket& packet, const std::string& fileName) {
    std::filesystem::path scratch = home.file("scratch");
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    std::string path = Download(fileName);
    EXPECT_TRUE(builders::ZipBlueWavePacket(packet, scratch.string() + "/", path));
    return path;
  }
  // Zips loose files (name, content) into an archive at path.
  void ZipLooseFiles(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files) {
    std::filesystem::path scratch = home.file("loose");
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    std::vector<std::string> paths;
    for (const auto& [name, content] : files) {
      paths.push_back((scratch / name).string());
      WriteBytes(paths.back(), content);
    }
    EXPECT_TRUE(builders::ZipFiles(path, paths));
  }
  // The names inside a zip archive, as unzip lists them.
  static std::string ZipListing(const std::string& archive) {
    return CommandOutput("unzip -l " + ShellQuoted(archive) + " 2>&1");
  }
  static std::string ShellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }
  static std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir home;
};

}  // namespace testsupport
