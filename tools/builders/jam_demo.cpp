#include "tools/builders/jam_demo.h"

#include <filesystem>
#include <system_error>

#include "tools/builders/jam_builder.h"

namespace builders {
namespace {

JamMessage Message(const std::string& from, const std::string& to, const std::string& subject, uint32_t date,
                   const std::string& text) {
  JamMessage m;
  m.from = from;
  m.to = to;
  m.subject = subject;
  m.dateWritten = date;
  m.text = text;
  return m;
}

// An echo of a few messages: a thread with replies, one message to the user, one removed by the tosser.
JamBaseFiles EchoBase() {
  JamBaseFiles b;
  b.baseMsgNum = 1;
  JamMessage first = Message("Ann Berg", "All", "Local bases at last", 1710162896,
                             "Hello all,\r\rthe reader now works on our JAM bases directly: no packet to\r"
                             "download, no reply packet to upload.\r\rAnn\r\r--- GoldED+/LNX 1.1.5\r"
                             " * Origin: Harbour Point (2:221/7)\r");
  first.msgId = "2:221/7 65ef0a00";
  first.originAddress = "2:221/7";
  first.extra = {{2000, "PID: GED+LNX 1.1.5"}, {2001, "221/1 7"}, {2002, "221/7"}, {2004, "TZUTC: 0100"}};
  JamMessage second = Message("Olli Rantanen", "Ann Berg", "Re: Local bases at last", 1710166500,
                              " AB> the reader now works on our JAM bases directly\r\rAnd it keeps my"
                              " last-read position in the .jlr, too.\r\rOlli\r\r--- hpt\r"
                              " * Origin: Olli's Point (2:221/9)\r");
  second.msgId = "2:221/9 65ef1800";
  second.reply = first.msgId;
  second.replyTo = 1;
  JamMessage removed = Message("Spam Bot", "All", "Cheap watches", 1710170000, "Removed by the moderator.\r");
  removed.removed = true;
  JamMessage toUser = Message("Kaisa Nieminen", "Demo User", "Welcome to the echo", 1710180000,
                              "Hi Demo User,\r\rwelcome to CORVALIND. Reply to this one to try the\r"
                              "writing side of the reader.\r\rKaisa\r\r--- GoldED+/LNX 1.1.5\r"
                              " * Origin: Kaisa's Corner (2:221/3)\r");
  toUser.msgId = "2:221/3 65ef6a00";
  JamMessage third = Message("Ann Berg", "Olli Rantanen", "Re: Local bases at last", 1710190000,
                             " OR> And it keeps my last-read position in the .jlr, too.\r\rYes, and the"
                             " tosser sees the right counts.\r\rAnn\r\r--- GoldED+/LNX 1.1.5\r"
                             " * Origin: Harbour Point (2:221/7)\r");
  third.msgId = "2:221/7 65ef9100";
  third.reply = second.msgId;
  third.replyTo = 2;
  b.messages = {first, second, removed, toUser, third};
  return b;
}

JamBaseFiles NetmailBase() {
  JamBaseFiles b;
  JamMessage m = Message("Kaisa Nieminen", "Demo User", "Your point number", 1710200000,
                         "Hello,\r\ryour point address is 2:221/1.5. Netmail to me goes to 2:221/2.\r\rKaisa\r");
  m.attribute = 0x00000004;  // private
  m.msgId = "2:221/2 65efb700";
  m.originAddress = "2:221/2";
  m.destAddress = "2:221/1.5";
  b.messages = {m};
  return b;
}

JamBaseFiles LocalBase() {
  JamBaseFiles b;
  b.messages = {Message("Demo User", "Demo User", "Shopping list", 1710210000, "Milk, bread, a new modem.\r")};
  // Nobody has read this base yet: its .jlr is empty.
  return b;
}

}  // namespace

bool MakeJamDemo(const std::string& downloadDir) {
  namespace fs = std::filesystem;
  const fs::path home = fs::path(downloadDir).parent_path().parent_path();
  const std::string jam = (home / "jam").string() + "/";
  std::error_code ec;
  fs::create_directories(jam, ec);
  bool ok = WriteJamBase(EchoBase(), jam + "corvalind");
  ok = WriteJamBase(NetmailBase(), jam + "netmail") && ok;
  ok = WriteJamBase(LocalBase(), jam + "local") && ok;

  JamConfigFile config;
  config.bbs = "Corvalind Point";
  config.sysop = "Kaisa Nieminen";
  config.tag = "LOCALJAM";
  config.origin = "Corvalind Point, the demo";
  config.addresses = {"2:221/1.5", "1:229/426.5"};
  config.areas = {{"CORVALIND", jam + "corvalind", 'E', 1},
                  {"NETMAIL", jam + "netmail", 'N', 1},
                  {"LOCAL", jam + "local", 'L', 0}};
  return WriteJamConfig(config, downloadDir + "LOCALJAM.COR") && ok;
}

}  // namespace builders
