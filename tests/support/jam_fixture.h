// Local JAM bases for tests: bases written by the builder into a folder of the temporary installation,
// a configuration file naming them, and the JamBase opened on it the way the packet manager opens it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "formats/formattable.h"
#include "formats/jam/jam.h"
#include "formats/jam/jambase.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/replies.h"
#include "packets/archivers.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/fixture.h"
#include "tests/support/format_fixture.h"
#include "tools/builders/jam_builder.h"

namespace testsupport {

inline builders::JamMessage JamMsg(const std::string& from, const std::string& to, const std::string& subject,
                                   const std::string& text) {
  builders::JamMessage m;
  m.from = from;
  m.to = to;
  m.subject = subject;
  m.text = text;
  return m;
}

// Three messages of an echo area, the second of them to the user, with kludge subfields beyond 0-7.
inline builders::JamBaseFiles SampleEchoBase() {
  builders::JamBaseFiles b;
  b.messages = {JamMsg("Ann Berg", "All", "Welcome", "Hello all.\rSecond line.\r"),
                JamMsg("Olli Rantanen", "Demo User", "Re: Welcome", "Thanks, Ann.\r"),
                JamMsg("Ann Berg", "Olli Rantanen", "Re: Welcome", "You are welcome.\r")};
  b.messages[0].msgId = "2:221/7 65ee0a00";
  b.messages[0].extra = {{2000, "PID: GED+W32 1.1.5"}, {2001, "221/1 7"}, {2002, "221/7"}, {2004, "TZUTC: 0100"}};
  b.messages[1].msgId = "2:221/9 65ee0b00";
  b.messages[1].reply = "2:221/7 65ee0a00";
  return b;
}

class JamTest : public FormatTest {
 protected:
  JamTest() : FormatTest(formats::kJam, "MYJAM") {}

  void SetUp() override {
    FormatTest::SetUp();
    model::PacketState().archiverCode = packets::kArchiverLocalJam;
    bases = tmp.dir() + "bases/";
    replyWork = tmp.dir() + "reply/";
    std::filesystem::create_directories(bases);
    std::filesystem::create_directories(replyWork);
    platform::SetFieldText(config::Cfg().userName, "Demo User");
    platform::SetFieldText(config::Cfg().replyWorkDir, replyWork);
    configPath = tmp.dir() + "MYJAM.COR";
    console().RecordScreens(true);
  }

  // Writes the base as bases/<name>; its path without extension.
  std::string Base(const std::string& name, const builders::JamBaseFiles& files) {
    const std::string path = bases + name;
    EXPECT_TRUE(builders::WriteJamBase(files, path));
    return path;
  }
  builders::JamConfigArea Area(const std::string& name, char type, uint32_t address = 0) {
    return {name, bases + name, type, address};
  }
  int Open(const builders::JamConfigFile& config) {
    EXPECT_TRUE(builders::WriteJamConfig(config, configPath));
    return Reopen();
  }
  int Reopen() {
    if (packet) packet->Close();
    packet = formats::CreateJamBase();
    return packet->Open(configPath);
  }
  formats::JamBase& jam() { return static_cast<formats::JamBase&>(*packet); }

  // A reply text in the reply work directory and the reply header that names it.
  model::ReplyHeader& Reply(const std::string& area, const std::string& to, const std::string& subject,
                            const std::string& text, const std::string& file = "00001.MSG") {
    WriteBytes(replyWork + file, text);
    model::ReplyHeader& h = model::CurrentReplyHeader();
    h = model::ReplyHeader{};
    h.from = "Demo User";
    h.to = to;
    h.subject = subject;
    h.areaTag = area;
    h.fileName = file;
    return h;
  }

  std::string bases, replyWork, configPath;
};

}  // namespace testsupport
