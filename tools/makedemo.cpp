// makedemo <download-dir>: writes the demo installation's mail packets into its download directory.
// One function per packet; each writes its files into a scratch directory and packs them as a board would.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/builders/bluewave_builder.h"
#include "tools/builders/hippo_builder.h"
#include "tools/builders/jam_demo.h"
#include "tools/builders/qwk_builder.h"
#include "tools/builders/omen_demo.h"
#include "tools/builders/soup_demo.h"

namespace {

using builders::BwArea;
using builders::BwMessage;
using builders::BwPacket;

constexpr const char* kDemoUser = "Demo User";

// A FidoNet-style echomail text: kludge lines first, the body, then tear line, origin and SEEN-BY.
std::string EchoText(const std::string& msgid, const std::string& body, const std::string& origin,
                     const std::string& seenBy) {
  return "\x01MSGID: " + msgid + "\n\x01PID: Blue Wave/DOS v2.30\n\x01TZUTC: 0100\n" + body +
         "\n--- Blue Wave/DOS v2.30\n * Origin: " + origin + "\nSEEN-BY: " + seenBy + "\n\x01PATH: 201/1\n";
}

// Words into lines of at most width characters, each ended by '\n'.
std::string Wrap(const std::string& words, size_t width) {
  std::string out, line, word;
  auto flush = [&] {
    if (word.empty()) return;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : words) {
    if (c == ' ')
      flush();
    else
      word += c;
  }
  flush();
  return out + line + "\n";
}

// The long message: a frequently-asked-questions text of a few hundred lines, in numbered sections.
std::string LongFaqText() {
  static const char* const kTopics[] = {"downloading a mail packet",
                                        "opening a packet",
                                        "moving between areas",
                                        "reading personal mail",
                                        "marking messages",
                                        "searching for text",
                                        "saving a message to a file",
                                        "printing a message",
                                        "writing a reply",
                                        "quoting the original",
                                        "taglines and signatures",
                                        "netmail and crash mail",
                                        "file requests",
                                        "the offline configuration",
                                        "packing the reply packet",
                                        "uploading replies",
                                        "read marks and bookmarks",
                                        "old packets",
                                        "character sets",
                                        "keeping the work directory tidy"};
  static const char* const kSentences[] = {
      "Most questions about @ have a short answer, and the reader's help screen gives it too.",
      "Remember that everything about @ happens on your own machine, so take your time: the board "
      "does not see anything until the reply packet goes up with your next call.",
      "If @ does not work the way you expect, check the settings of the reader first, then ask in "
      "this echo and quote the message you saw on the screen.",
      "Old hands say that @ is easier with a little practice than any manual can make it, and they "
      "are right; try it on a small packet first.",
  };
  std::string text = Wrap(
      "This is the monthly posting of the Offline Readers FAQ. It answers the questions that come up "
      "again and again in this echo. Corrections and additions are welcome by netmail.",
      72);
  int section = 0;
  for (const char* topic : kTopics) {
    text += "\nQ" + std::to_string(++section) + ". What should I know about " + topic + "?\n\n";
    for (const char* sentence : kSentences) {
      std::string paragraph = sentence;
      paragraph.replace(paragraph.find('@'), 1, topic);
      text += Wrap(paragraph, 72) + "\n";
    }
  }
  text += "End of the FAQ. Keep it handy, and happy reading!\n";
  return text;
}

// Lighthouse Point BBS: several areas, personal mail, a long message, quotes, kludges, bulletins.
BwPacket MyBbsPacket() {
  BwPacket p;
  p.baseName = "MYBBS";
  p.loginName = kDemoUser;
  p.aliasName = "Demo";
  p.sysopName = "Marta Lindqvist";
  p.systemName = "Lighthouse Point BBS";
  p.zone = 2, p.net = 201, p.node = 1;
  p.netmailFlags = 0x0002 | 0x0200 | 0x0080 | 0x0010 | 0x0800;
  p.maxFileRequests = 5;
  p.readerFiles = {"MYBBS.NWS"};

  BwArea main{"1", "MAIN", "Main Board", builders::kBwAreaActive | builders::kBwAreaPost, 0, {}};
  {
    BwMessage m;
    m.from = "Marta Lindqvist";
    m.to = kDemoUser;
    m.subject = "Welcome to Lighthouse Point";
    m.date = builders::BlueWaveDate(2024, 3, 10, 9, 15, 0);
    m.attributes = 0x0001;  // private
    m.text =
        "Hello Demo User,\n\n"
        "welcome aboard! Your account is set up and your first mail packet is on its way. Have a\n"
        "look around the areas, and do say hello in Chatter.\n\n"
        "The board is open day and night; the file areas get new uploads every weekend.\n\n"
        "Regards,\nMarta (your sysop)\n";
    main.messages.push_back(m);
  }
  {
    BwMessage m;
    m.from = "Marta Lindqvist";
    m.to = "All";
    m.subject = "Maintenance on Saturday";
    m.date = builders::BlueWaveDate(2024, 3, 11, 18, 0, 0);
    m.text =
        "The board will be down on Saturday from 02:00 to 04:00 for a disk upgrade.\n"
        "Packets queued before then will be delivered as usual.\n";
    main.messages.push_back(m);
  }
  {
    BwMessage m;
    m.from = "Olli Rantanen";
    m.to = "Marta Lindqvist";
    m.subject = "Re: Maintenance on Saturday";
    m.date = builders::BlueWaveDate(2024, 3, 11, 20, 42, 0);
    m.replyTo = 2;
    m.text =
        "Hi Marta,\n\n"
        " ML> The board will be down on Saturday from 02:00 to 04:00 for a disk upgrade.\n\n"
        "Good to hear. Will the file areas keep their descriptions?\n\n"
        "Olli\n";
    main.messages.push_back(m);
  }
  main.messages[1].replyAt = 3;

  BwArea netmail{"2",
                 "NETMAIL",
                 "FidoNet Netmail",
                 builders::kBwAreaActive | builders::kBwAreaPost | builders::kBwAreaEcho | builders::kBwAreaNetmail |
                     builders::kBwAreaNoPublic,
                 0,
                 {}};
  {
    BwMessage m;
    m.from = "Henrik Sand";
    m.to = kDemoUser;
    m.subject = "Your file request";
    m.date = builders::BlueWaveDate(2024, 3, 9, 22, 5, 30);
    m.attributes = 0x0001;
    m.origZone = 2, m.origNet = 230, m.origNode = 14;
    m.text =
        "\x01INTL 2:201/1 2:230/14\n\x01MSGID: 2:230/14 65ed2a01\n"
        "Hello,\n\nthe files you asked for are on hold for your system; poll at any time.\n\n"
        "Henrik\n";
    netmail.messages.push_back(m);
  }

  BwArea cecho{
      "3", "C_ECHO", "C and C++ Programming", builders::kBwAreaActive | builders::kBwAreaPost | builders::kBwAreaEcho,
      0,   {}};
  {
    BwMessage m;
    m.from = "Jonas Berg";
    m.to = "All";
    m.subject = "Reading little-endian records";
    m.date = builders::BlueWaveDate(2024, 3, 8, 14, 30, 0);
    m.replyAt = 2;
    m.origZone = 2, m.origNet = 201, m.origNode = 7;
    m.text = EchoText("2:201/7 65eb1f00",
                      "What is the cleanest way to read a packed little-endian record from a file in\n"
                      "portable C++? Casting the buffer works on my PC but I hear it is not portable.\n",
                      "The Byte Barn (2:201/7)", "201/1 7 12 230/14");
    cecho.messages.push_back(m);
  }
  {
    BwMessage m;
    m.from = "Anna Virtanen";
    m.to = "Jonas Berg";
    m.subject = "Re: Reading little-endian records";
    m.date = builders::BlueWaveDate(2024, 3, 9, 8, 12, 0);
    m.replyTo = 1;
    m.replyAt = 3;
    m.origZone = 2, m.origNet = 201, m.origNode = 12;
    m.text = EchoText("2:201/12 65ec1a10",
                      "Hello Jonas!\n\n"
                      " JB> What is the cleanest way to read a packed little-endian record from a file\n"
                      " JB> in portable C++?\n\n"
                      "Read the bytes, then put the numbers together byte by byte: b[0] | b[1] << 8.\n"
                      "No casts, no alignment trouble, and it works on every machine.\n\n"
                      "> Casting the buffer works on my PC\n\n"
                      "Until it doesn't. *Trust me* on this one.\n",
                      "Northern Lights (2:201/12)", "201/1 7 12 230/14");
    cecho.messages.push_back(m);
  }
  {
    BwMessage m;
    m.from = "Jonas Berg";
    m.to = "Anna Virtanen";
    m.subject = "Re: Reading little-endian records";
    m.date = builders::BlueWaveDate(2024, 3, 9, 19, 48, 0);
    m.replyTo = 2;
    m.origZone = 2, m.origNet = 201, m.origNode = 7;
    m.text = EchoText("2:201/7 65ecb700",
                      " AV> Read the bytes, then put the numbers together byte by byte.\n\n"
                      "Thanks, that did it. My reader now opens packets on the laptop too.\n",
                      "The Byte Barn (2:201/7)", "201/1 7 12 230/14");
    cecho.messages.push_back(m);
  }

  BwArea offline{
      "4", "OFFLINE", "Offline Mail Readers", builders::kBwAreaActive | builders::kBwAreaPost | builders::kBwAreaEcho,
      0,   {}};
  {
    BwMessage m;
    m.from = "Peter Holm";
    m.to = "All";
    m.subject = "Offline Readers FAQ (monthly posting)";
    m.date = builders::BlueWaveDate(2024, 3, 1, 0, 1, 0);
    m.origZone = 2, m.origNet = 201, m.origNode = 3;
    m.text = EchoText("2:201/3 65e11a00", LongFaqText(), "Reader's Corner (2:201/3)", "201/1 3 7 12");
    offline.messages.push_back(m);
  }
  {
    BwMessage m;
    m.from = "Peter Holm";
    m.to = kDemoUser;
    m.subject = "Your question about taglines";
    m.date = builders::BlueWaveDate(2024, 3, 10, 12, 0, 0);
    m.origZone = 2, m.origNet = 201, m.origNode = 3;
    m.text = EchoText("2:201/3 65ed9100",
                      "Hello Demo!\n\n"
                      " DU> Where do taglines come from?\n\n"
                      "From a plain text file, one tagline a line. Your reader picks one for\n"
                      "every reply, or lets you choose.\n\n"
                      "... A tagline is a signature with a sense of humour.\n",
                      "Reader's Corner (2:201/3)", "201/1 3 7 12");
    offline.messages.push_back(m);
  }

  BwArea files{"5", "NEWFILES", "New Files Announcements", builders::kBwAreaActive, 0, {}};
  {
    BwMessage m;
    m.from = "File Robot";
    m.to = "All";
    m.subject = "New uploads this week";
    m.date = builders::BlueWaveDate(2024, 3, 10, 6, 0, 0);
    m.text =
        "Area 3 - Offline readers\n"
        "  BWAVE230.ZIP   412k  Blue Wave offline reader for DOS\n"
        "  QWKTOOLS.ZIP    88k  Utilities for QWK packets\n"
        "Area 7 - Programming\n"
        "  ENDIAN10.ZIP    12k  Little-endian record helpers with examples\n";
    files.messages.push_back(m);
  }

  BwArea chatter{"6", "CHATTER", "Chatter", builders::kBwAreaPost, 0, {}};  // not selected for mail

  p.areas = {main, netmail, cecho, offline, files, chatter};
  p.files = {
      {"MYBBS.NWS",
       "Lighthouse Point BBS news\r\n\r\n"
       "* The new 2 GB disk is in. Thanks to everyone who chipped in!\r\n"
       "* FidoNet netmail is routed through 2:201/0 again.\r\n"},
      {"BLT1.TXT",
       "Rules of the board\r\n\r\n"
       "1. Be polite.\r\n2. One account per person.\r\n3. No commercial advertising outside ADS.\r\n"},
      {"NEWFILES.TXT",
       "New files since your last call\r\n\r\n"
       "BWAVE230.ZIP   412k  Blue Wave offline reader for DOS\r\n"
       "QWKTOOLS.ZIP    88k  Utilities for QWK packets\r\n"},
  };
  return p;
}

// Northpoint Online: a smaller board with two areas.
BwPacket NorthpointPacket() {
  BwPacket p;
  p.baseName = "NORTHPT";
  p.loginName = kDemoUser;
  p.sysopName = "Arne Holm";
  p.systemName = "Northpoint Online";
  p.zone = 2, p.net = 230, p.node = 20;
  p.controlFlags = 0x0002;  // no file requests

  BwArea general{"10", "NP_GENERAL", "General Discussion", builders::kBwAreaActive | builders::kBwAreaPost, 0, {}};
  {
    BwMessage m;
    m.from = "Arne Holm";
    m.to = kDemoUser;
    m.subject = "Hello from Northpoint";
    m.date = builders::BlueWaveDate(2024, 3, 11, 10, 30, 0);
    m.text = "Hi Demo User,\n\nthanks for calling Northpoint Online. Enjoy your stay!\n\nArne\n";
    general.messages.push_back(m);
  }
  {
    BwMessage m;
    m.from = "Liisa Koski";
    m.to = "All";
    m.subject = "Weekend meeting";
    m.date = builders::BlueWaveDate(2024, 3, 11, 16, 2, 0);
    m.text = "Anyone up for coffee at the harbour cafe on Sunday at noon?\n";
    general.messages.push_back(m);
  }
  BwArea hobbies{
      "11", "NP_RADIO", "Amateur Radio", builders::kBwAreaActive | builders::kBwAreaPost | builders::kBwAreaEcho,
      0,    {}};
  {
    BwMessage m;
    m.from = "Tomas Ek";
    m.to = "All";
    m.subject = "Antenna for 40 m";
    m.date = builders::BlueWaveDate(2024, 3, 10, 21, 17, 0);
    m.origZone = 2, m.origNet = 230, m.origNode = 31;
    m.text = EchoText("2:230/31 65ee0a00", "Has anyone built a dipole for 40 m on a small balcony?\n",
                      "Radio Shack North (2:230/31)", "230/20 31");
    hobbies.messages.push_back(m);
  }
  p.areas = {general, hobbies};
  p.files = {{"BLT1.TXT", "Northpoint Online\r\n\r\nOpen every day from 18:00 to 08:00.\r\n"}};
  return p;
}

// Harbour Light BBS: a QWK board with conferences above 255, a subject longer than the header holds,
// a text over many blocks, personal mail and an empty conference to add.
builders::QwkPacket MyQwkPacket() {
  builders::QwkPacket p;
  p.bbsId = "MYQWK";
  p.systemName = "Harbour Light BBS";
  p.city = "Turku, Finland";
  p.phone = "+358 2 555 0199";
  p.sysopLine = "Kaisa Nieminen, Sysop";
  p.dateLine = "03-12-2024,07:45:10";
  p.userName = "DEMO USER";
  p.firstBlock = "Produced by HarbourMail 1.2 for Harbour Light BBS";
  p.conferences = {{0, "Main Board"},      {2, "E-Mail"},           {7, "Local Chat"},
                   {1001, "Offline Readers"}, {1002, "Amateur Radio"}};
  p.controlFiles = {"HELLO", "NEWS", "GOODBYE"};
  p.doorId = {{"DOOR", "HarbourMail"},    {"VERSION", "1.2"},       {"SYSTEM", "Harbour Light BBS"},
              {"CONTROLNAME", "MYQWK"}, {"CONTROLTYPE", "ADD"}, {"CONTROLTYPE", "DROP"}};

  auto message = [](uint16_t conference, uint32_t number, const char* date, const char* time, const char* from,
                    const char* to, const std::string& subject, const std::string& text) {
    builders::QwkMessage m;
    m.conference = conference;
    m.number = number;
    m.date = date;
    m.time = time;
    m.from = from;
    m.to = to;
    m.subject = subject;
    m.text = text;
    return m;
  };

  builders::QwkMessage welcome =
      message(0, 2201, "03-10-24", "09:15", "KAISA NIEMINEN", "DEMO USER", "Welcome to Harbour Light",
              "Hello Demo User,\n\n"
              "welcome to Harbour Light BBS! Your QWK packet holds the conferences you\n"
              "selected; add more with the offline configuration of your reader.\n\n"
              "Kaisa (your sysop)\n");
  welcome.status = '+';
  builders::QwkMessage hours = message(0, 2202, "03-11-24", "18:00", "KAISA NIEMINEN", "ALL", "New opening hours",
                                       "From April on the board answers around the clock.\n");
  builders::QwkMessage thanks =
      message(0, 2203, "03-11-24", "20:42", "MIKKO LAINE", "KAISA NIEMINEN", "Re: New opening hours",
              " KN> From April on the board answers around the clock.\n\nGreat news, thank you!\n\nMikko\n");
  thanks.reference = 2202;

  builders::QwkMessage mail = message(2, 2204, "03-09-24", "22:05", "HENRIK SAND", "DEMO USER", "Your uploads",
                                      "Hi,\n\nthe two files you sent are in the library now.\n\nHenrik\n");
  mail.status = '*';

  const std::string longSubject = "Offline readers compared: QWK, Blue Wave and SOUP";
  std::string comparison = "\xFF@SUBJECT: " + longSubject + "\n";
  comparison +=
      "Every few months someone asks which packet format to use, so here is a short\n"
      "comparison. Each section ends with a summary line.\n\n";
  struct Format {
    const char* name;
    const char* points[4];
  };
  const Format formats[] = {
      {"QWK",
       {"The oldest of the three, and still the one most boards send.",
        "Names and subjects of 25 characters; a longer subject goes in the text.",
        "Conference numbers of up to five digits.",
        "Texts in 128-byte blocks, lines ended by a byte of their own."}},
      {"Blue Wave",
       {"Area records, message records and texts in files of their own.",
        "Names of 35 characters and subjects of 71.",
        "Offline configuration of the areas from the reader.",
        "File requests, keywords and filters for the mail door."}},
      {"SOUP",
       {"Plain Internet mail and news in a zip.",
        "Every header line survives; nothing is cut.",
        "Replies go out as mail and news, as they would from a shell.",
        "Best for boards that carry Usenet."}},
  };
  for (const Format& format : formats) {
    comparison += std::string(format.name) + ":\n";
    for (int k = 0; k < 4; ++k) comparison += "  " + std::to_string(k + 1) + ". " + format.points[k] + "\n";
    comparison += "  Summary: " + std::string(format.name) + " does the job it was made for.\n\n";
  }
  comparison += "--- HarbourMail 1.2\n";
  builders::QwkMessage compare =
      message(1001, 501, "03-08-24", "14:30", "PETER HOLM", "ALL", longSubject, comparison);
  builders::QwkMessage answer =
      message(1001, 502, "03-09-24", "08:12", "ANNA VIRTANEN", "PETER HOLM", "Re: " + longSubject,
              "\xFF@SUBJECT: Re: " + longSubject + "\n"
              " PH> Every few months someone asks which packet format to use\n\n"
              "And every few months the answer is the same: the one your board sends!\n");
  answer.reference = 501;
  builders::QwkMessage toUser = message(1001, 503, "03-10-24", "12:00", "PETER HOLM", "DEMO USER",
                                        "Your question about QWK", "Hello Demo,\n\n"
                                        " DU> Why are QWK names all in capitals?\n\n"
                                        "Old doors wrote them that way; your reader shows them in mixed case.\n");
  builders::QwkMessage radio = message(1002, 77, "03-10-24", "21:17", "TOMAS EK", "ALL", "Antenna for 40 m",
                                       "Has anyone built a dipole for 40 m on a small balcony?\n\n73, Tomas\n");

  // MESSAGES.DAT as a door writes it: conference by conference.
  p.messages = {welcome, hours, thanks, mail, compare, answer, toUser, radio};
  p.files = {{"HELLO", "Welcome to Harbour Light BBS!\r\n\r\nPlease read the rules in bulletin 1.\r\n"},
             {"NEWS", "Harbour Light news\r\n\r\n* Conferences of the FidoNet echoes now start at 1000.\r\n"},
             {"BLT-0.1", "Rules of the board\r\n\r\n1. Be polite.\r\n2. Real names only.\r\n"}};
  return p;
}

bool MakePacket(const BwPacket& packet, const std::string& packetName, const std::string& downloadDir) {
  std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("makedemo-" + std::to_string(::getpid()) + "-" + packet.baseName);
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  std::filesystem::create_directories(scratch, ec);
  bool ok = !ec && builders::ZipBlueWavePacket(packet, scratch.string() + "/", downloadDir + packetName);
  std::filesystem::remove_all(scratch, ec);
  if (!ok) std::fprintf(stderr, "makedemo: could not write %s%s\n", downloadDir.c_str(), packetName.c_str());
  return ok;
}

bool MakeMyBbs(const std::string& downloadDir) {
  return MakePacket(MyBbsPacket(), builders::BlueWavePacketName("MYBBS", 0, 1), downloadDir);
}

bool MakeNorthpoint(const std::string& downloadDir) {
  return MakePacket(NorthpointPacket(), builders::BlueWavePacketName("NORTHPT", 1, 1), downloadDir);
}

bool MakeMyQwk(const std::string& downloadDir) {
  const builders::QwkPacket packet = MyQwkPacket();
  std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("makedemo-" + std::to_string(::getpid()) + "-" + packet.bbsId);
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  std::filesystem::create_directories(scratch, ec);
  bool ok = !ec && builders::ZipQwkPacket(packet, scratch.string() + "/", downloadDir + "MYQWK.QWK");
  std::filesystem::remove_all(scratch, ec);
  if (!ok) std::fprintf(stderr, "makedemo: could not write %sMYQWK.QWK\n", downloadDir.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: makedemo <download-dir>\n");
    return 2;
  }
  std::string dir = argv[1];
  if (dir.empty() || dir.back() != '/') dir += '/';
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  bool ok = MakeMyBbs(dir);
  ok = MakeNorthpoint(dir) && ok;
  ok = MakeMyQwk(dir) && ok;
  ok = builders::MakeSoupDemo(dir) && ok;
  ok = builders::MakeJamDemo(dir) && ok;
  ok = builders::MakeHippoDemoPacket(dir) && ok;
  ok = builders::MakeOmenDemo(dir) && ok;
  return ok ? 0 : 1;
}
