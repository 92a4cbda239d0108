// Message entry on an open Blue Wave packet: the packet is the current one, its reply store is open in a
// reply work directory of its own, and the working directory holds no tagline or signature file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/translation.h"
#include "entry/messageentry.h"
#include "entry/templates.h"
#include "model/mailpacket.h"
#include "model/replies.h"
#include "model/textoptions.h"
#include "platform/endian.h"
#include "platform/headless_console.h"
#include "tests/support/bluewave_fixture.h"

namespace testsupport {

// The sample packet with a fourth message in MAIN that carries an origin line, and five more areas: a
// netmail area with one message, a plain area, an alias area without private messages, an echo that takes
// messages and an area without taglines.
inline builders::BwPacket EntryBwPacket() {
  builders::BwPacket p = SampleBwPacket();
  p.areas[0].messages.push_back(
      BwMsg("Olli Rantanen", "All", "Write me", "Mail me directly.\n * Origin: Lighthouse Point (2:201/7.3)\n"));
  builders::BwArea netmail{"4", "NETMAIL", "Netmail",
                           builders::kBwAreaActive | builders::kBwAreaPost | builders::kBwAreaEcho |
                               builders::kBwAreaNetmail,
                           0, {}};
  netmail.messages = {BwMsg("Sven Netter", "Demo User", "Routing", "Which hub?\n")};
  netmail.messages[0].origZone = 2, netmail.messages[0].origNet = 250, netmail.messages[0].origNode = 12;
  builders::BwArea spare{"5", "SPARE", "Spare Room", builders::kBwAreaActive | builders::kBwAreaPost, 0, {}};
  builders::BwArea alias{"6", "ALIASES", "Alias Corner",
                         builders::kBwAreaActive | builders::kBwAreaPost | builders::kBwAreaAlias |
                             builders::kBwAreaNoPrivate,
                         0, {}};
  builders::BwArea chat{"7", "CHAT", "Open Chat",
                        builders::kBwAreaActive | builders::kBwAreaPost | builders::kBwAreaEcho, 0, {}};
  builders::BwArea quiet{"8", "QUIET", "No Taglines",
                         builders::kBwAreaActive | builders::kBwAreaPost | builders::kBwAreaNoTaglines, 0, {}};
  p.areas.push_back(netmail);
  p.areas.push_back(spare);
  p.areas.push_back(alias);
  p.areas.push_back(chat);
  p.areas.push_back(quiet);
  return p;
}

class EntryTest : public BlueWaveTest {
 protected:
  void SetUp() override {
    BlueWaveTest::SetUp();
    replyDir = tmp.dir() + "reply/";
    std::filesystem::create_directories(replyDir);
    platform::SetFieldText(config::Cfg().replyWorkDir, replyDir);
    tempFile = tmp.file("msgtemp.txt");
    platform::SetFieldText(config::Cfg().tempMessageFile, tempFile);
    cwd_ = std::make_unique<ScopedCwd>(tmp.path());

    ASSERT_EQ(Open(EntryBwPacket()), model::kOpenOk);
    model::CurrentPacket() = std::move(packet);
    ASSERT_EQ(Packet().OpenReplyStore(model::ReplyWorkFilePath(), model::ReplyFileHeader{}),
              model::ReplyStoreOpen::kCreated);
    model::PacketState().repliesLoaded = true;
  }
  void TearDown() override {
    if (model::CurrentPacket()) {
      model::CurrentPacket()->Close();
      model::CurrentPacket().reset();
    }
    cwd_.reset();
    BlueWaveTest::TearDown();
  }

  model::MailPacket& Packet() { return *model::CurrentPacket(); }

  // Makes message n of an area (by its number text) the shown message, text loaded.
  void Show(const char* areaNumber, uint32_t n) {
    ASSERT_TRUE(Packet().SelectArea(areaNumber));
    ASSERT_TRUE(Packet().SelectMessage(n));
    Packet().LoadText();
  }

  // Runs message entry with the keys queued; a screen that waits for more keys than given fails the test.
  bool Enter(const entry::EntryRequest& request) {
    try {
      return entry::EnterMessage(request);
    } catch (const platform::KeysExhausted&) {
      ADD_FAILURE() << "message entry waited for more keys";
      return false;
    }
  }

  // A new message whose subject is given already (the header takes none without one).
  static entry::EntryRequest NewMessage(const std::string& area, const std::string& to = "All",
                                        const std::string& subject = "Plans") {
    entry::EntryRequest r;
    r.areaTag = area;
    r.to = to;
    r.subject = subject;
    return r;
  }
  // A reply to the shown message in its own area.
  static entry::EntryRequest ReplyToShown(const std::string& area, uint8_t mode = entry::kEntryReply) {
    const model::MessageHeader& m = model::CurrentHeader();
    entry::EntryRequest r;
    r.replyTo = m.number;
    r.areaTag = area;
    r.to = platform::FieldText(m.from);
    r.subject = platform::FieldText(m.subject);
    r.isPrivate = (m.messageFlags & model::kMessagePrivate) != 0;
    r.mode = mode;
    return r;
  }

  // Editing stored reply r again, as the outbound mail manager asks for it, with a new subject.
  entry::EntryRequest EditStored(uint32_t r, const std::string& subject) {
    const model::ReplyHeader stored = Stored(r);
    entry::EntryRequest edit;
    edit.replyTo = r;
    edit.areaTag = stored.areaTag;
    edit.to = stored.to;
    edit.subject = subject;
    edit.mode = entry::kEntryEditStored;
    return edit;
  }

  // Stored reply r as ReadReply gives it, and its text.
  model::ReplyHeader Stored(uint32_t r) {
    EXPECT_TRUE(Packet().ReadReply(r));
    return model::CurrentReplyHeader();
  }
  std::string StoredText(uint32_t r) { return ReadBytes(replyDir + Stored(r).fileName); }

  // Keys: the internal editor's save and abort, the after-edit menu's save.
  void EditorTypes(const std::string& text) {
    Keys(text);
    Key(24);  // Ctrl-X
  }
  void SaveFromMenu() { Keys("m"); }

  std::string replyDir, tempFile;

 private:
  std::unique_ptr<ScopedCwd> cwd_;
};

}  // namespace testsupport
