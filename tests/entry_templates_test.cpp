#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <vector>

#include "entry/templates.h"
#include "formats/formattable.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "model/replies.h"
#include "platform/endian.h"
#include "support/fixture.h"

using entry::ExpandTemplate;

namespace {

// A packet that knows one area by its tag.
class AreaPacket : public model::MailPacket {
 public:
  uint32_t FindAreaByTag(const char* tag) override { return std::string(tag) == "FIDO.TEST" ? 3 : 0; }
  std::string GetAreaTitle(uint32_t area) override { return area == 3 ? "Fido test area" : "?"; }
};

class TemplatesTest : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();  // language texts and the clock at 14 Nov 2023 22:13:20
    model::MessageHeader& h = model::CurrentHeader();
    h = model::MessageHeader{};
    h.number = 1234;
    platform::SetFieldText(h.from, "John Ronald Smith");
    platform::SetFieldText(h.to, "Ann Lee");
    platform::SetFieldText(h.subject, "Hello there");
    platform::SetFieldText(h.dateText, "01 Jan 24  10:00");
    model::ReplyHeader& reply = model::CurrentReplyHeader();
    reply = model::ReplyHeader{};
    reply.from = "Pia Virtanen";
    reply.to = "Bob von Builder";
    reply.subject = "Re: plans";
    reply.dateText = "02 Feb 24 11:00:00";
    reply.areaTag = "FIDO.TEST";
    entry::TemplateContext& c = entry::Templates();
    c = entry::TemplateContext{};
    c.areaTag = "comp.os.linux misc";
    c.areaTitle = "Linux talk";
    c.flagWord = model::kMsgRead | model::kMsgSaved | model::kMarkReply | model::kMarkDelete;
    c.lastTagline = "Taglines are fun";
    model::PacketState() = model::OpenPacketState{};
    formats::UsePacketFormat(formats::kQwk);
    auto packet = std::make_unique<AreaPacket>();
    platform::SetFieldText(packet->facts.systemName, "Dark Star BBS");
    platform::SetFieldText(packet->facts.sysopName, "Sam Sysop");
    model::CurrentPacket() = std::move(packet);
  }
  void TearDown() override {
    model::CurrentPacket().reset();
    model::PacketState() = model::OpenPacketState{};
    entry::Templates() = entry::TemplateContext{};
    model::CurrentReplyHeader() = model::ReplyHeader{};
    ScreenTest::TearDown();
  }
};

TEST_F(TemplatesTest, EveryMacroFamily) {
  const struct {
    const char* text;
    std::string expected;
  } cases[] = {
      {"@AT@.txt", "COMP_OS_.txt"},
      {"@LAT@", "comp_os_linux_misc"},
      {"@AREA@|@RAREA@", "Linux talk|Fido test area"},
      {"@FROM@|@FFROM@|@LFROM@", "John Ronald Smith|John| Smith"},
      {"@TO@|@FTO@|@LTO@", "Ann Lee|Ann| Lee"},
      {"@FLAG_READ@ @FLAG_SAVED@ @FLAG_REPLIED@ @FLAG_PRINTED@", "Yes Yes No No"},
      {"[@MARK_SAVE@][@MARK_REPLY@][@MARK_PRINT@][@MARK_DEL@]", "[][Reply][][Del]"},
      {"#@MSGNUM@ @SUBJ@ (@DATE@)", "#1234 Hello there (01 Jan 24  10:00)"},
      {"@RFROM@|@RFFROM@|@RLFROM@", "Pia Virtanen|Pia| Virtanen"},
      {"@RTO@|@N@|@RFTO@|@FN@|@RLTO@|@LN@", "Bob von Builder|Bob von Builder|Bob|Bob|Builder|Builder"},
      {"@RSUBJ@|@RDATE@", "Re: plans|02 Feb 24 11:00:00"},
      {"@D@|@d@|@DD@|@DM@|@DY@|@T@", "14 Nov 23|14 Nov 23|14|Nov|23|22:13:20"},
      {"@FORMAT@ @VER@ @OS@ @LONGOS@", "QWK 1.00b 386 386"},
      {"@BBS@ / @SYSOP@", "Dark Star BBS / Sam Sysop"},
      {"a@CR@b@cr@", "a\r\nb\r\n"},
      {"... @TAG@", "... Taglines are fun"},
      {"@PID@", std::to_string(::getpid())},
      {"@Sysop@ wrote", "Sam Sysop wrote"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandTemplate(c.text), c.expected) << c.text;
}

// An Internet board's encoded names and subject go into the text as the cells they stand for.
TEST_F(TemplatesTest, EncodedWordsAreQuotedDecoded) {
  model::MessageHeader& h = model::CurrentHeader();
  platform::SetFieldText(h.from, "=?ISO-8859-1?Q?J=F6rg?= Smith");
  platform::SetFieldText(h.to, "=?UTF-8?B?QW5u?=");
  platform::SetFieldText(h.subject, "=?UTF-8?Q?P=C3=A4iv=C3=A4?=");
  EXPECT_EQ(ExpandTemplate("@FROM@|@FFROM@|@TO@|@SUBJ@"), "J\x94rg Smith|J\x94rg|Ann|P\x84iv\x84");
}

// Signature and tagline file names are made with the tag macros, and the tag comes from the packet.
TEST_F(TemplatesTest, TagMacrosNeverLeadIntoAnotherDirectory) {
  const struct {
    const char* tag;
    const char* text;
    const char* expected;
  } cases[] = {
      {"/etc/passwd", "@LAT@", "_etc_passwd"},
      {"../../x", "sigs/@AT@.txt", "sigs/______X.txt"},
      {"a\\b/c", "@LAT@", "a_b_c"},
  };
  for (const auto& c : cases) {
    entry::Templates().areaTag = c.tag;
    EXPECT_EQ(ExpandTemplate(c.text), c.expected) << c.tag;
  }
}

TEST_F(TemplatesTest, UnknownAndUnfinishedMacrosStayAsWritten) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"@NOSUCH@", "@NOSUCH@"},
      {"x @NoSuch.10C'*@ y", "x @NoSuch.10C'*@ y"},
      {"end @TO", "end @TO"},
      {"@TO and @FROM@", "@TO and John Ronald Smith"},
      {"mail me@host.com today", "mail me@host.com today"},
      {"@TO\r\n@TO@", "@TO\r\nAnn Lee"},
      {"@TO\n@TO@", "@TO\nAnn Lee"},
      {"@@", "@@"},
      {"x@", "x@"},
      {"@", "@"},
      {"", ""},
      {"plain text", "plain text"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandTemplate(c.text), c.expected) << c.text;
}

TEST_F(TemplatesTest, Formats) {
  const struct {
    const char* from;
    const char* text;
    const char* expected;
  } cases[] = {
      {"Johnny Smith", "@FROM.5@", "Johnn"},
      {"Jo", "@FROM:8@|", "Jo      |"},  // ":" fills to the width
      {"Jo", "@FROM.8@|", "Jo|"},         // "." does not
      {"Jo", "@FROM:8'-@|", "Jo -----|"},
      {"Jo", "@FROM:8'.@|", "@FROM:8'.@|"},  // the first "." separates, even a fill character's
      {"", "@FROM:4@|", "    |"},
      {"Ann", "@FROM.10C'*@", "** Ann ***"},
      {"Ann", "@FROM.10C@|", "   Ann    |"},
      {"Annabel", "@FROM.8C'*@|", "Annabel |"},
      {"Johnny Smith", "@FROM.6C@", "Johnny"},
      {"Ann", "@FROM.6R@", "   Ann"},
      {"Ann", "@FROM.6R'-@", "-- Ann"},
      {"Ann", "@from.6r@", "   Ann"},
      {"Johnny Smith", "@FROM.6R@", "Johnny"},
      {"Johnny Smith", "@FROM.5:2@|", "hnny |"},         // start offset 2, kind before the ":"
      {"Johnny Smith", "@FROM:10:7@|", "Smith     |"},  // ":" separator, then the offset
      {"Johnny Smith", "@FROM.12C:7@|", "   Smith    |"},
      {"Johnny Smith", "@FROM.12R:7'#@|", "###### Smith|"},
      {"Johnny", "@FROM.:3@", "nny"},
      {"Johnny", "@FROM.:9@|", "|"},
      {"Johnny", "@FROM.C@", "Johnny"},  // no width: nothing to centre in
      {"Johnny", "@FROM.x@", "Johnny"},
  };
  for (const auto& c : cases) {
    platform::SetFieldText(model::CurrentHeader().from, c.from);
    EXPECT_EQ(ExpandTemplate(c.text), c.expected) << c.text << " with " << c.from;
  }
  // Widths are limited to the 255 characters of a value.
  platform::SetFieldText(model::CurrentHeader().from, "Ann");
  EXPECT_EQ(ExpandTemplate("@FROM:999@"), "Ann " + std::string(251, ' '));
  EXPECT_EQ(ExpandTemplate("@FROM.999C@").size(), 255u);
  EXPECT_EQ(ExpandTemplate("@DD.3R'0@"), " 14");
}

TEST_F(TemplatesTest, PacketValuesWithoutAPacketAndFormatNames) {
  const struct {
    uint8_t type;
    const char* name;
  } types[] = {{formats::kBlueWave, "BW"}, {formats::kHippo, "Hippo"}, {formats::kOmen, "OMEN"},
               {formats::kQwk, "QWK"},     {formats::kSoup, "SOUP"},   {formats::kJam, "JAM"},
               {formats::kNoPacket, ""}};
  for (const auto& t : types) {
    formats::UsePacketFormat(t.type);
    EXPECT_EQ(ExpandTemplate("@FORMAT@"), t.name);
  }
  model::CurrentReplyHeader().areaTag = "ELSEWHERE";
  EXPECT_EQ(ExpandTemplate("[@RAREA@]"), "[]");
  model::CurrentPacket().reset();
  EXPECT_EQ(ExpandTemplate("[@BBS@][@SYSOP@][@RAREA@]"), "[][][]");
}

TEST_F(TemplatesTest, GetTagChoosesATaglineForTheFollowingTag) {
  std::vector<std::string> files;
  entry::Templates().chooseTagline = [&files](const std::string& file) {
    files.push_back(file);
    entry::Templates().lastTagline = "Chosen from " + (file.empty() ? std::string("the default") : file);
  };
  EXPECT_EQ(ExpandTemplate("@GETTAG@... @TAG@"), "... Chosen from the default");
  EXPECT_EQ(ExpandTemplate("@GETTAG.Special.TAG@@TAG@"), "Chosen from Special.TAG");
  EXPECT_EQ(files, (std::vector<std::string>{"", "Special.TAG"}));

  entry::Templates().chooseTagline = nullptr;
  entry::Templates().lastTagline = "old";
  EXPECT_EQ(ExpandTemplate("@GETTAG@@TAG@"), "old");
}

}  // namespace
