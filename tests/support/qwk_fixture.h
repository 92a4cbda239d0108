// QWK packets for tests: a work and a data directory, a packet written there by the builder and opened
// the way the packet manager opens it.
#pragma once

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "formats/formattable.h"
#include "formats/qwk/qwk.h"
#include "formats/qwk/qwkpacket.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/fixture.h"
#include "tests/support/format_fixture.h"
#include "tools/builders/qwk_builder.h"

namespace testsupport {

inline builders::QwkMessage QwkMsg(uint16_t conference, const std::string& from, const std::string& to,
                                   const std::string& subject, const std::string& text) {
  builders::QwkMessage m;
  m.conference = conference;
  m.from = from;
  m.to = to;
  m.subject = subject;
  m.text = text;
  return m;
}

// Four conferences: 0 Main Board with three messages (one private to the user), 1 Local Chat without
// messages, 2 E-Mail with one private message to the user in another letter case, 1000 Offline Readers
// (a number above 255) with two messages, one of them many blocks long.
inline builders::QwkPacket SampleQwkPacket() {
  builders::QwkPacket p;
  p.bbsId = "MYQWK";
  p.systemName = "Harbour Light BBS";
  p.sysopLine = "Marta Lindqvist, Sysop";
  p.userName = "DEMO USER";
  p.conferences = {{0, "Main Board"}, {1, "Local Chat"}, {2, "E-Mail"}, {1000, "Offline Readers"}};
  std::string faq;
  for (int i = 1; i <= 40; ++i) faq += "Line " + std::to_string(i) + " of the long answer, to fill a few blocks.\n";
  p.messages = {
      QwkMsg(0, "MARTA LINDQVIST", "DEMO USER", "Welcome", "Hello Demo User,\nwelcome!\n"),
      QwkMsg(0, "OLLI RANTANEN", "ALL", "Maintenance", "Down on Saturday.\n"),
      QwkMsg(0, "ANNA VIRTANEN", "OLLI RANTANEN", "Re: Maintenance", "Thanks.\n"),
      QwkMsg(2, "HENRIK SAND", "Demo User", "Your file request", "The files are on hold.\n"),
      QwkMsg(1000, "PETER HOLM", "ALL", "Offline Readers FAQ", faq),
      QwkMsg(1000, "JONAS BERG", "PETER HOLM", "Re: Offline Readers FAQ", "Thanks for the FAQ.\n"),
  };
  p.messages[0].status = '+';
  p.messages[0].number = 101;
  p.messages[0].date = "03-10-24";
  p.messages[0].time = "09:15";
  p.messages[2].reference = 102;
  p.messages[3].status = '*';
  p.messages[5].reference = 105;
  return p;
}

// The sample packet from a QWKE board: its messages with a long sender, addressee and subject carry them
// whole in HEADERS.DAT and in lines at the top of their texts; the header keeps 25 characters of each.
inline builders::QwkPacket QwkePacket() {
  builders::QwkPacket p = SampleQwkPacket();
  p.headersDat = true;
  p.qwkeHeaderLines = true;
  builders::QwkMessage& faq = p.messages[4];
  faq.from = "Peter Holm of the Offline Readers Guild";
  faq.to = "Everybody In The Whole Wide World";
  faq.subject = "Offline Readers FAQ: everything, with every answer so far";
  p.messages[3].subject = "Your file request of Tuesday, and where the files are now";
  return p;
}

class QwkTest : public FormatTest {
 protected:
  QwkTest() : FormatTest(formats::kQwk, "MYQWK") {}

  // Writes the packet into the work directory and opens it.
  int Open(const builders::QwkPacket& p) {
    files = builders::WriteQwkPacket(p, work);
    return OpenPrefix(work + model::PacketState().packetBaseName + ".");
  }
  int OpenPrefix(const std::string& prefix) {
    packet = formats::CreateQwkPacket();
    return packet->Open(prefix);
  }
  void Reopen() {
    packet->Close();
    packet.reset();
    model::PacketState().packetBaseName = "MYQWK";
  }
  formats::QwkPacket& qwk() { return static_cast<formats::QwkPacket&>(*packet); }

  // The area number of area a, as text.
  std::string AreaNumber(uint32_t a) {
    char number[7] = {};
    std::memcpy(number, packet->GetArea(a)->areaNumber, 6);
    return number;
  }
};

}  // namespace testsupport
