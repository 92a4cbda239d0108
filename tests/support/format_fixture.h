// A packet format under test: the work and data directories of a temporary installation, a clean packet
// state of the format's type and base name, and the packet object that each test opens.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "formats/formattable.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "tests/support/fixture.h"

namespace testsupport {

class FormatTest : public ScreenTest {
 protected:
  FormatTest(uint8_t packetType, const char* baseName) : packetType_(packetType), baseName_(baseName) {}

  void SetUp() override {
    ScreenTest::SetUp();
    work = tmp.dir() + "work/";
    data = tmp.dir() + "data/";
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(data);
    platform::SetFieldText(config::Cfg().workDir, work);
    platform::SetFieldText(config::Cfg().dataDir, data);
    formats::UsePacketFormat(packetType_);
    model::PacketState().packetBaseName = baseName_;
    model::PacketState().archiverCode = 1;
  }
  // The packet closes while its directories are still there.
  void TearDown() override {
    if (packet) packet->Close();
    packet.reset();
  }

  std::string Work(const std::string& name) const { return work + name; }

  TempDir tmp;
  std::string work, data;
  std::vector<std::string> files;
  std::unique_ptr<model::MailPacket> packet;

 private:
  uint8_t packetType_;
  std::string baseName_;
};

}  // namespace testsupport
