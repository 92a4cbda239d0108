// SOUP packets for tests: a work and a data directory, a packet written there by the builder and opened
// the way the packet manager opens it.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "formats/formattable.h"
#include "formats/soup/soup.h"
#include "formats/soup/souppacket.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/fixture.h"
#include "tests/support/format_fixture.h"
#include "tools/builders/soup_builder.h"

namespace testsupport {

inline builders::SoupMessage SoupArticleOf(const std::string& from, const std::string& subject,
                                           const std::string& body) {
  builders::SoupMessage m;
  m.from = from;
  m.subject = subject;
  m.body = body;
  return m;
}

// Three areas: a news batch of two articles (the second answers the first), a mailbox of two mails to
// the user, and binary news of one article.
inline builders::SoupPacket SampleSoupPacket() {
  builders::SoupArea news = builders::SoupAreaOf("0000001", "comp.mail.offline", "un");
  builders::SoupMessage first = SoupArticleOf("Peter Holm <peter@example.org>", "Readers compared",
                                              "Which reader do you use?\n");
  first.newsgroups = "comp.mail.offline";
  first.messageId = "<first@example.org>";
  first.lines = 1;
  builders::SoupMessage second = SoupArticleOf("anna@example.net (Anna Virtanen)", "Re: Readers compared",
                                               "> Which reader do you use?\nThis one.\n");
  second.newsgroups = "comp.mail.offline";
  second.messageId = "<second@example.net>";
  second.references = "<first@example.org>";
  news.messages = {first, second};

  builders::SoupArea mail = builders::SoupAreaOf("0000002", "Email", "mn");
  builders::SoupMessage hello = SoupArticleOf("Kaisa Nieminen <kaisa@example.fi>", "Hello",
                                              "Hello Demo,\nFrom here on it is mail.\n");
  hello.to = "demo@example.com";
  builders::SoupMessage again = SoupArticleOf("henrik@example.se", "Again", "A second mail.\n");
  again.to = "demo@example.com";
  mail.messages = {hello, again};

  builders::SoupArea binary = builders::SoupAreaOf("0000003", "alt.test", "Bn");
  builders::SoupMessage test = SoupArticleOf("tomas@example.org", "Test", "Binary news.\n");
  test.newsgroups = "alt.test";
  binary.messages = {test};

  builders::SoupPacket p;
  p.areas = {news, mail, binary};
  return p;
}

class SoupTest : public FormatTest {
 protected:
  SoupTest() : FormatTest(formats::kSoup, "MYSOUP") {}

  void SetUp() override {
    FormatTest::SetUp();
    platform::SetFieldText(config::Cfg().userName, "Demo User");
    platform::SetFieldText(config::Cfg().internetAddress, "demo@example.com");
  }

  // Writes the packet into the work directory and opens it.
  int Open(const builders::SoupPacket& p) {
    files = builders::WriteSoupPacket(p, work);
    return OpenPrefix();
  }
  int OpenPrefix() {
    packet = formats::CreateSoupPacket();
    return packet->Open(work + model::PacketState().packetBaseName + ".");
  }
  formats::SoupPacket& soup() { return static_cast<formats::SoupPacket&>(*packet); }

  // Selects area a (1-based, in area order) and its message n; false when either cannot be.
  bool Select(uint32_t a, uint32_t n) {
    char number[7] = {};
    std::memcpy(number, packet->GetArea(a)->areaNumber, 6);
    return packet->SelectArea(number) && packet->SelectMessage(n);
  }
  // The shown lines of the selected message's text.
  std::vector<std::string> TextLines() {
    std::vector<std::string> lines;
    packet->LoadText();
    char buffer[256];
    for (uint32_t i = 1; i <= packet->message.lineCount; ++i) lines.push_back(packet->GetTextLine(buffer, i));
    return lines;
  }
};

}  // namespace testsupport
