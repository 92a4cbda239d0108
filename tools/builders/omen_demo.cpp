#include "tools/builders/omen_demo.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tools/builders/archive.h"

namespace builders {

namespace {

constexpr const char* kUser = "Demo User";

OmenMessage Message(uint32_t number, uint16_t board, const char* boardName, const char* from, const char* to,
                    const char* subject, const char* text) {
  OmenMessage m;
  m.number = number;
  m.board = board;
  m.boardName = boardName;
  m.from = from;
  m.to = to;
  m.subject = subject;
  m.text = text;
  return m;
}

// Colours, cursor positioning, clearing and code page 437 boxes and blocks, as boards draw them.
std::string Bulletin() {
  const std::string box = "\xC9" + std::string(40, '\xCD') + "\xBB";
  const std::string bottom = "\xC8" + std::string(40, '\xCD') + "\xBC";
  return "\x1b[2J\x1b[1;1H\x1b[0;1;37;44m" + box + "\x1b[0m\r\n" +
         "\x1b[1;37;44m\xBA\x1b[1;33m       Northern Lights BBS news         \x1b[1;37m\xBA\x1b[0m\r\n" +
         "\x1b[1;37;44m" + bottom + "\x1b[0m\r\n\r\n" +
         "\x1b[0;32m\xDB\xDB\xB2\xB2\xB1\xB1\xB0\xB0\x1b[0m  The new file area is open.\r\n" +
         "\x1b[0;36m\xDB\xDB\xB2\xB2\xB1\xB1\xB0\xB0\x1b[0m  Offline readers of every kind welcome.\r\n" +
         "\x1b[10;30H\x1b[1;35mSee you online!\x1b[0m\r\n\x1a" + "SAUCE00 demo bulletin";
}

}  // namespace

std::string DemoNewFilesList() {
  return "\x1b[1;37mNew files since your last call\x1b[0m\r\n"
         "\x1b[1;36m" + std::string(40, '\xC4') + "\x1b[0m\r\n"
         "\x1b[1;33mOMENRDR.ZIP \x1b[0;37m  120k  An offline reader for OMEN boards\r\n"
         "\x1b[1;33mNODELIST.A17\x1b[0;37m  310k  This week's nodelist\r\n"
         "\x1b[1;33mANSIART.ZIP \x1b[0;37m   45k  Block art for your bulletins\r\n"
         "\x1b[1;31mNEW \x1b[1;33mFAQ.TXT     \x1b[0;37m    8k  Questions and answers\r\n";
}

OmenPacket DemoOmenPacket() {
  OmenPacket p;
  p.id = "ab";
  p.systemName = "Northern Lights BBS";
  p.sysop = "Kaisa Laine";
  p.boards = {{1, 0x01 | 0x40, "General", "General discussion"},
              {2, 0x01 | 0x10 | 0x40, "Netmail", "Netmail"},
              {5, 0x01 | 0x20 | 0x40, "Offline", "Offline readers"},
              {12, 0x40, "Announce", "Announcements (read only)"}};
  p.messages = {
      Message(1201, 1, "General", "Kaisa Laine", kUser, "Welcome",
              "Hello Demo User,\n\nwelcome to Northern Lights BBS. Read the bulletin for news.\n\nKaisa\n"),
      Message(1202, 1, "General", "Olli Rantanen", "All", "Maintenance",
              "The board is down on Saturday from 10 to 12.\n"),
      Message(1203, 1, "General", "Anna Virtanen", "Olli Rantanen", "Re: Maintenance", "Thanks for telling.\n"),
      Message(501, 5, "Offline", "Peter Holm", "All", "OMEN packets",
              "OMEN packets carry a system file, the messages and the board names.\n"),
      Message(502, 5, "Offline", "Jonas Berg", kUser, "Your reader",
              "Demo, which reader do you use offline?\n"),
      Message(1210, 12, "Announce", "Kaisa Laine", "All", "New file area", "A new file area is open.\n"),
  };
  p.messages[0].isPrivate = true;
  p.messages[2].replyTo = 1202;
  p.messages[1].nextReply = 1203;
  p.bulletin = Bulletin();
  p.newFiles = DemoNewFilesList();
  return p;
}

bool MakeOmenDemo(const std::string& downloadDir) {
  namespace fs = std::filesystem;
  const fs::path scratch = fs::temp_directory_path() / ("makedemo-" + std::to_string(::getpid()) + "-omen");
  std::error_code ec;
  fs::remove_all(scratch, ec);
  bool ok = ZipOmenPacket(DemoOmenPacket(), scratch.string() + "/", downloadDir + "OMENAB.ZIP");
  // The Blue Wave demo packet gets the same list.
  const std::string list = (scratch / "NEWFILES.LST").string();
  if (std::FILE* f = std::fopen(list.c_str(), "wb")) {
    const std::string text = DemoNewFilesList();
    ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && ok;
    ok = std::fclose(f) == 0 && ok;
    ok = ZipFiles(downloadDir + "MYBBS.SU1", {list}) && ok;
  } else {
    ok = false;
  }
  fs::remove_all(scratch, ec);
  if (!ok) std::fprintf(stderr, "makedemo: could not write the OMEN demo in %s\n", downloadDir.c_str());
  return ok;
}

}  // namespace builders
