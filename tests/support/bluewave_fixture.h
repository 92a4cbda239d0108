// Blue Wave packets for tests: a work and a data directory, a packet written there by the builder and
// opened the way the packet manager opens it.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "formats/bluewave/bluewave.h"
#include "formats/bluewave/bluewavepacket.h"
#include "formats/formattable.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "tests/support/fixture.h"
#include "tests/support/format_fixture.h"
#include "tools/builders/bluewave_builder.h"

namespace testsupport {

inline builders::BwMessage BwMsg(const std::string& from, const std::string& to, const std::string& subject,
                                 const std::string& text) {
  builders::BwMessage m;
  m.from = from;
  m.to = to;
  m.subject = subject;
  m.text = text;
  return m;
}

// Three areas: MAIN with three messages (one to the user), LOCAL without messages, ECHO with two messages
// (one to the user's alias in another letter case).
inline builders::BwPacket SampleBwPacket() {
  builders::BwPacket p;
  p.loginName = "Demo User";
  p.aliasName = "Demo";
  p.sysopName = "Marta Lindqvist";
  p.systemName = "Lighthouse Point BBS";
  builders::BwArea main{"1", "MAIN", "Main Board", builders::kBwAreaActive | builders::kBwAreaPost, 0, {}};
  main.messages = {BwMsg("Marta Lindqvist", "Demo User", "Welcome", "Hello Demo User,\nwelcome!\n"),
                   BwMsg("Olli Rantanen", "All", "Maintenance", "Down on Saturday.\n"),
                   BwMsg("Anna Virtanen", "Olli Rantanen", "Re: Maintenance", "Thanks.\n")};
  main.messages[0].attributes = 0x0001;
  main.messages[0].date = "10 Mar 24 09:15:00";
  main.messages[0].number = 101;
  main.messages[0].replyAt = 103;
  main.messages[0].origZone = 2, main.messages[0].origNet = 201, main.messages[0].origNode = 7;
  main.messages[2].replyTo = 102;
  builders::BwArea local{"2", "LOCAL", "Local Chat", builders::kBwAreaPost, 0, {}};
  builders::BwArea echo{"3", "C_ECHO", "C Programming", builders::kBwAreaActive | builders::kBwAreaEcho, 0, {}};
  echo.messages = {BwMsg("Jonas Berg", "All", "Records", "How do I read records?\n"),
                   BwMsg("Anna Virtanen", "DEMO", "Re: Records", "Byte by byte.\n")};
  p.areas = {main, local, echo};
  return p;
}

// The sample packet as some boards write it: texts without the leading blank, dates such as
// "24-Dec-2026 16:19", a .MIX record of 0 messages for the empty area LOCAL, and index records of 24 bytes.
inline builders::BwPacket QuirkyBwPacket() {
  builders::BwPacket p = SampleBwPacket();
  p.indexRecordLength = 24;
  const char* dates[] = {"24-Dec-2026 16:19", "25-Dec-2026 08:05", "26-Dec-2026 23:59"};
  int i = 0;
  for (builders::BwArea& area : p.areas)
    for (builders::BwMessage& m : area.messages) {
      m.leadingBlank = false;
      m.date = dates[i++ % 3];
    }
  p.areas[1].indexedWhenEmpty = true;
  return p;
}

class BlueWaveTest : public FormatTest {
 protected:
  BlueWaveTest() : FormatTest(formats::kBlueWave, "MYBBS") {}

  // Writes the packet into the work directory and opens it.
  int Open(const builders::BwPacket& p) {
    files = builders::WriteBlueWavePacket(p, work);
    return OpenPrefix(work + p.baseName + ".");
  }
  int OpenPrefix(const std::string& prefix) {
    packet = formats::CreateBlueWavePacket();
    return packet->Open(prefix);
  }
  // The open packet as the Blue Wave class it is, for what only that class holds.
  formats::BlueWavePacket& BlueWave() { return static_cast<formats::BlueWavePacket&>(*packet); }
  void SetStripRe(bool on) {
    config::PreferenceRecord r = config::BuiltInPreferences();
    r.readFlags = on ? (r.readFlags | config::kPrefStripRe) : (r.readFlags & ~config::kPrefStripRe);
    config::SavePreferences(1, "", "", r);
    config::ResetPreferences();
  }
};

}  // namespace testsupport
