// OMEN packets for tests: a work, data and reply work directory, a packet written there by the builder
// and opened the way the packet manager opens it (board id "ab").
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "config/configrecord.h"
#include "formats/formattable.h"
#include "formats/omen/omen.h"
#include "formats/omen/omenpacket.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/format_fixture.h"
#include "tools/builders/omen_builder.h"

namespace testsupport {

inline builders::OmenMessage OmenMsg(uint16_t board, const std::string& from, const std::string& to,
                                     const std::string& subject, const std::string& text) {
  builders::OmenMessage m;
  m.board = board;
  m.boardName = "Board " + std::to_string(board);
  m.from = from;
  m.to = to;
  m.subject = subject;
  m.text = text;
  return m;
}

// Boards 1 General (two messages, one private to the user), 2 Netmail without messages, 300 Offline
// Readers (a number above 255, read only) with one message; a bulletin.
inline builders::OmenPacket SampleOmenPacket() {
  builders::OmenPacket p;
  p.systemName = "Northern Lights BBS";
  p.sysop = "Kaisa Laine";
  p.boards = {{1, 0x01 | 0x40, "General", "General discussion"},
              {2, 0x01 | 0x10 | 0x40, "Netmail", "Netmail"},
              {300, 0x40, "Readers", "Offline Readers"}};
  p.messages = {OmenMsg(1, "Kaisa Laine", "Demo User", "Welcome", "Hello Demo,\nwelcome aboard!\n"),
                OmenMsg(1, "Olli Rantanen", "All", "Maintenance", "Down on Saturday.\n"),
                OmenMsg(300, "Peter Holm", "All", "Readers FAQ", "Read offline.\n")};
  p.messages[0].number = 12340;
  p.messages[0].isPrivate = true;
  p.messages[1].number = 12352;
  p.messages[1].replyTo = 12340;
  p.messages[2].number = 70000;
  p.bulletin = "\x1b[2J\x1b[1;33mNews\x1b[0m\r\nAll is well.\r\n";
  return p;
}

class OmenTest : public FormatTest {
 protected:
  OmenTest() : FormatTest(formats::kOmen, "omenab") {}

  void SetUp() override {
    FormatTest::SetUp();
    reply = tmp.dir() + "reply/";
    std::filesystem::create_directories(reply);
    platform::SetFieldText(config::Cfg().replyWorkDir, reply);
    platform::SetFieldText(config::Cfg().userName, "Demo User");
    model::PacketState().omenId = "ab";
  }

  // Writes the packet into the work directory and opens it.
  int Open(const builders::OmenPacket& p) {
    files = builders::WriteOmenPacket(p, work);
    return OpenWritten();
  }
  // Opens what the work directory holds.
  int OpenWritten() {
    model::PacketState().packetBaseName = "omenab";
    packet = formats::CreateOmenPacket();
    return packet->Open(work + "omenab.");
  }
  void Reopen() {
    packet->Close();
    packet.reset();
  }
  formats::OmenPacket& omen() { return static_cast<formats::OmenPacket&>(*packet); }

  std::string reply;
};

}  // namespace testsupport
