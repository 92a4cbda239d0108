#include "tools/builders/soup_demo.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace builders {

namespace {

SoupMessage Article(const std::string& from, const std::string& subject, const std::string& date,
                    const std::string& id, const std::string& body) {
  SoupMessage m;
  m.from = from;
  m.subject = subject;
  m.date = date;
  m.messageId = id;
  m.body = body;
  return m;
}

}  // namespace

SoupPacket SoupDemoPacket() {
  SoupArea news = SoupAreaOf("0000001", "comp.mail.offline", "un");
  SoupMessage question = Article("Eve Poster <eve@example.com>", "Which offline reader do you use?",
                                 "Mon, 04 Jan 2027 09:30:00 +0100", "<q1@news.example.com>",
                                 "I have used a QWK reader for years and wonder what the rest of\n"
                                 "you use for Usenet offline. SOUP? QWK with long headers?\n\nEve\n");
  SoupMessage answer = Article("frank@example.org (Frank Follow-up)", "Re: Which offline reader do you use?",
                               "Mon, 04 Jan 2027 11:02:00 +0100", "<a1@example.org>",
                               "Eve Poster <eve@example.com> wrote:\n> SOUP? QWK with long headers?\n\n"
                               "SOUP, since the articles arrive exactly as the server has them.\n");
  answer.references = "<q1@news.example.com>";
  SoupMessage third = Article("Grace Cross <grace@example.net>", "Re: Which offline reader do you use?",
                              "Mon, 04 Jan 2027 12:45:00 +0100", "<g1@example.net>",
                              "frank@example.org (Frank Follow-up) wrote:\n> SOUP, since the articles arrive"
                              " exactly as the server has them.\n\nAnd replies go back as they are written.\n");
  third.references = "<q1@news.example.com>\n\t<a1@example.org>";
  std::string faq;
  for (int i = 1; i <= 40; ++i)
    faq += "Point " + std::to_string(i) + ": a SOUP packet keeps one message file per area, and an index.\n";
  SoupMessage longOne = Article("FAQ Keeper <faq@example.org>", "comp.mail.offline FAQ, part 1 of 1",
                                "Sun, 03 Jan 2027 00:00:00 +0100", "<faq-2027-01@example.org>", faq);
  longOne.lines = 40;
  for (SoupMessage* m : {&question, &answer, &third, &longOne}) m->newsgroups = "comp.mail.offline";
  news.messages = {question, answer, third, longOne};

  SoupArea binary = SoupAreaOf("0000002", "alt.test", "Bn");
  SoupMessage test = Article("Tomas Ek <tomas@example.se>", "Test, please ignore",
                             "Mon, 04 Jan 2027 08:00:00 +0100", "<t1@example.se>", "Just a test.\n");
  SoupMessage test2 = Article("Henry Signature <henry@example.org>", "Re: Test, please ignore",
                              "Mon, 04 Jan 2027 08:30:00 +0100", "<t2@example.org>",
                              "It arrived.\n\n-- \nHenry\n");
  test2.references = "<t1@example.se>";
  for (SoupMessage* m : {&test, &test2}) m->newsgroups = "alt.test";
  binary.messages = {test, test2};

  SoupArea mail = SoupAreaOf("0000003", "Email", "mn");
  SoupMessage welcome = Article("Kaisa Nieminen <kaisa@example.fi>", "Welcome to the news gateway",
                                "Sun, 03 Jan 2027 18:00:00 +0100", "<w1@example.fi>",
                                "Hello Demo User,\n\nyour account on the gateway is ready. News and mail come in\n"
                                "one SOUP packet; answer them offline and send the reply packet back.\n\n"
                                "From now on the packet arrives every morning.\n\nKaisa\n");
  SoupMessage lunch = Article("Henrik Sand <henrik@example.se>", "Lunch on Friday?",
                              "Mon, 04 Jan 2027 10:15:00 +0100", "<l1@example.se>",
                              "Hi Demo,\n\nare you free for lunch on Friday?\n\nHenrik\n");
  for (SoupMessage* m : {&welcome, &lunch}) m->to = "Demo User <demo@example.com>";
  mail.messages = {welcome, lunch};

  SoupPacket p;
  p.areas = {news, binary, mail};
  return p;
}

bool MakeSoupDemo(const std::string& downloadDir) {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("makedemo-" + std::to_string(::getpid()) + "-soup");
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  std::filesystem::create_directories(scratch, ec);
  const bool ok = !ec && ZipSoupPacket(SoupDemoPacket(), scratch.string() + "/", downloadDir + "USENET.SOU");
  std::filesystem::remove_all(scratch, ec);
  if (!ok) std::fprintf(stderr, "makedemo: could not write %sUSENET.SOU\n", downloadDir.c_str());
  return ok;
}

}  // namespace builders
