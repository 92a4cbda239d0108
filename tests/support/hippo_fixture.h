// Hippo packets for tests: a work and a data directory, a packet's .hd written there by the builder and
// opened the way the packet manager opens it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "formats/formattable.h"
#include "formats/hippo/hippo.h"
#include "formats/hippo/hippopacket.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "tests/support/format_fixture.h"
#include "tools/builders/hippo_builder.h"

namespace testsupport {

inline builders::HippoMessage HippoMsg(const std::string& area, const std::string& from, const std::string& to,
                                       const std::string& subject, const std::string& text) {
  builders::HippoMessage m;
  m.area = area;
  m.from = from;
  m.to = to;
  m.subject = subject;
  m.text = text;
  return m;
}

// A board with its area list: Main Board (joined), Netmail (MAIL), Offline Readers (NOTAGLINE), Chatter
// (not joined); messages in three of them, one private to the user.
inline builders::HippoPacket SampleHippoPacket() {
  builders::HippoPacket p;
  builders::HippoInfo info;
  info.system = "Sunrise BBS";
  info.sysop = "Aino Lehtonen";
  info.address = "2:222/151.3 2:222/0";
  info.areas = {{"Main Board", "", "MEMBER, WRITE"},
                {"Netmail", "NET, MAIL, PRIVATE", "MEMBER, WRITE"},
                {"Offline Readers", "NET, NOTAGLINE", "MEMBER, WRITE"},
                {"Chatter", "", "WRITE"}};
  p.info = info;
  p.messages = {HippoMsg("Main Board", "Aino Lehtonen", "Demo User", "Welcome", "Hello Demo User,\nwelcome!\n"),
                HippoMsg("Main Board", "Olli Rantanen", "All", "Maintenance", "Down on Saturday.\n"),
                HippoMsg("Netmail", "Henrik Sand", "DEMO USER", "Your files", "On hold.\n"),
                HippoMsg("Offline Readers", "Peter Holm", "All", "FAQ", "Line one\nLine two\n")};
  p.messages[0].number = 101;
  p.messages[1].number = 102;
  p.messages[1].next = 103;
  p.messages[2].status = "Private, Read";
  p.messages[2].date = "20231224183000";
  return p;
}

class HippoTest : public FormatTest {
 protected:
  HippoTest() : FormatTest(formats::kHippo, "SUNRISE") {}

  void SetUp() override {
    FormatTest::SetUp();
    reply = tmp.dir() + "reply/";
    std::filesystem::create_directories(reply);
    platform::SetFieldText(config::Cfg().replyWorkDir, reply);
    platform::SetFieldText(config::Cfg().userName, "Demo User");
  }

  // Writes the packet's .hd into the work directory and opens it.
  int Open(const builders::HippoPacket& p) {
    builders::WriteHippoPacket(p, work);
    return OpenPacket();
  }
  int OpenPacket() {
    packet = formats::CreateHippoPacket();
    return packet->Open(work + model::PacketState().packetBaseName + ".");
  }
  // Closes the packet and clears the work directory, as closing does (the data directory stays).
  void CloseAndClear() {
    packet->Close();
    packet.reset();
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    model::PacketState().packetBaseName = "SUNRISE";
  }
  formats::HippoPacket& hippo() { return static_cast<formats::HippoPacket&>(*packet); }

  std::string reply;
};

}  // namespace testsupport
