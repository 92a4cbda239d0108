// The demo installation's Hippo packet: Sunrise BBS, a board that sends its area list.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tools/builders/hippo_builder.h"

namespace builders {

HippoPacket HippoDemoPacket() {
  HippoPacket p;
  HippoInfo info;
  info.system = "Sunrise BBS";
  info.sysop = "Aino Lehtonen";
  info.userName = "Demo User";
  info.address = "2:222/151 2:222/0";
  info.areas = {
      {"Sunrise General", "", "MEMBER, WRITE"},
      {"Netmail", "NET, MAIL, PRIVATE", "MEMBER, WRITE"},
      {"Offline Readers", "NET, NOTAGLINE", "MEMBER, WRITE"},
      {"Programming", "NET", "MEMBER, WRITE"},
      {"Local Chat", "", "WRITE"},  // not joined
  };
  p.info = info;
  p.bulletins = {{1,
                  "Welcome to Sunrise BBS\n\n"
                  "The board is open every night from 22:00 to 07:00.\n"
                  "Join more areas with the offline configuration of your reader.\n"}};
  p.newFiles =
      "New files since your last call\n\n"
      "HIPHOP2.ZIP   120k  A Hippo v2 message reader\n"
      "BBSLIST.TXT    18k  Finnish boards, updated monthly\n";

  auto message = [](const char* area, uint32_t number, const char* from, const char* to, const char* subject,
                    const char* date, const char* text) {
    HippoMessage m;
    m.area = area;
    m.number = number;
    m.from = from;
    m.to = to;
    m.subject = subject;
    m.date = date;
    m.text = text;
    return m;
  };
  HippoMessage welcome = message("Sunrise General", 1201, "Aino Lehtonen", "Demo User", "Welcome to Sunrise",
                                 "20240311081500",
                                 "Hello Demo User,\n\nwelcome to Sunrise BBS! Your Hippo packet holds the areas\n"
                                 "you have joined.\n\nAino (your sysop)\n");
  HippoMessage hours = message("Sunrise General", 1202, "Aino Lehtonen", "All", "Opening hours", "20240311090000",
                               "From April on the board answers around the clock.\n");
  hours.next = 1203;
  HippoMessage thanks = message("Sunrise General", 1203, "Mikko Laine", "Aino Lehtonen", "Re: Opening hours",
                                "20240311204200", " AL> From April on the board answers around the clock.\n\n"
                                                  "Great news, thank you!\n\nMikko\n");
  thanks.reply = 1202;
  HippoMessage mail = message("Netmail", 77, "Henrik Sand", "Demo User", "Your file request", "20240309220530",
                              "Hello,\n\nthe files you asked for are on hold for your system.\n\nHenrik\n");
  mail.status = "Private";
  HippoMessage faq = message("Offline Readers", 501, "Peter Holm", "All", "Hippo packets explained",
                             "20240308143000",
                             "A Hippo packet is one text file of commands. Each command starts with a\n"
                             "Command: line, and its Lines: line says how many lines follow.\n\n"
                             "Replies go back the same way, as Post commands.\n");
  HippoMessage question = message("Offline Readers", 502, "Anna Virtanen", "Demo User", "Your reader",
                                  "20240310120000", "Hello Demo,\n\nwhich reader do you use for Hippo packets?\n");
  HippoMessage code = message("Programming", 9001, "Jonas Berg", "All", "Reading text files", "20240310211700",
                              "How do you read lines of any length in portable C++?\n");
  p.messages = {welcome, hours, thanks, mail, faq, question, code};
  return p;
}

bool MakeHippoDemoPacket(const std::string& downloadDir) {
  std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("makedemo-" + std::to_string(::getpid()) + "-SUNRISE");
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  std::filesystem::create_directories(scratch, ec);
  const bool ok = !ec && ZipHippoPacket(HippoDemoPacket(), scratch.string() + "/", downloadDir + "SUNRISE.ZIP");
  std::filesystem::remove_all(scratch, ec);
  if (!ok) std::fprintf(stderr, "makedemo: could not write %sSUNRISE.ZIP\n", downloadDir.c_str());
  return ok;
}

}  // namespace builders
