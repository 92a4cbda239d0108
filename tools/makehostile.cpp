// Writes the hostile packets of tests/hostile/: small whole packets (archives) that attack the opening of a
// packet with what a board, a broken archiver or an attacker may send. Each is named for what it holds;
// the large ones are kept gzip-compressed (".gz"), and the whole-program test unpacks them first.
// Usage: makehostile <dir>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tools/builders/bluewave_builder.h"
#include "tools/builders/hippo_builder.h"
#include "tools/builders/omen_builder.h"
#include "tools/builders/qwk_builder.h"
#include "tools/builders/soup_builder.h"

namespace {
namespace fs = std::filesystem;

struct Member {
  std::string name;
  std::string data;
  bool deflate = true;  // false: stored (or `method` when that is set)
  uint32_t unixMode = 0100644;
  uint16_t method = 0;  // written as is when neither stored nor deflated
  uint16_t flags = 0;
  bool badCrc = false;
  std::optional<uint32_t> claimedSize = std::nullopt;  // the uncompressed size the headers say
  // Instead of data: this many zero bytes, deflated (the data are then not used).
  uint64_t zeros = 0;
};

void Put16(std::string& s, uint32_t v) { s += char(v & 0xFF), s += char((v >> 8) & 0xFF); }
void Put32(std::string& s, uint32_t v) { Put16(s, v & 0xFFFF), Put16(s, v >> 16); }

// Raw deflate of data, or of `zeros` zero bytes; the CRC and size of what it stands for.
std::string Deflate(const Member& m, uint32_t& crc, uint64_t& size) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  std::string out;
  std::vector<unsigned char> buffer(1 << 20);
  std::string zeroChunk(1 << 20, '\0');
  crc = uint32_t(crc32(0, nullptr, 0));
  size = 0;
  auto feed = [&](const std::string& chunk, size_t n, bool last) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
    z.avail_in = uInt(n);
    crc = uint32_t(crc32(crc, reinterpret_cast<const Bytef*>(chunk.data()), uInt(n)));
    size += n;
    do {
      z.next_out = buffer.data();
      z.avail_out = uInt(buffer.size());
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      out.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - z.avail_out);
    } while (z.avail_out == 0);
  };
  if (m.zeros == 0) {
    feed(m.data, m.data.size(), true);
  } else {
    for (uint64_t left = m.zeros; left > 0;) {
      const size_t n = size_t(std::min<uint64_t>(left, zeroChunk.size()));
      left -= n;
      feed(zeroChunk, n, left == 0);
    }
  }
  deflateEnd(&z);
  return out;
}

std::string Zip(const std::vector<Member>& members) {
  std::string out, central;
  for (const Member& m : members) {
    uint32_t crc = 0;
    uint64_t size = 0;
    std::string stored;
    uint16_t method = m.method;
    if ((m.deflate && m.method == 0) || m.zeros) {
      stored = Deflate(m, crc, size);
      method = 8;
    } else {
      stored = m.data;
      crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(m.data.data()), uInt(m.data.size())));
      size = m.data.size();
    }
    if (m.badCrc) crc ^= 0x5A5A5A5A;
    const uint32_t usize = m.claimedSize ? *m.claimedSize : uint32_t(size);
    const uint32_t offset = uint32_t(out.size());
    auto common = [&](std::string& s) {
      Put16(s, 20), Put16(s, m.flags), Put16(s, method), Put16(s, 0), Put16(s, 0x21);
      Put32(s, crc), Put32(s, uint32_t(stored.size())), Put32(s, usize), Put16(s, uint32_t(m.name.size()));
      Put16(s, 0);
    };
    Put32(out, 0x04034b50);
    common(out);
    out += m.name + stored;
    Put32(central, 0x02014b50);
    Put16(central, 0x0314);  // made on Unix, so the mode counts
    common(central);
    Put16(central, 0), Put16(central, 0), Put16(central, 0), Put32(central, m.unixMode << 16), Put32(central, offset);
    central += m.name;
  }
  const uint32_t centralOffset = uint32_t(out.size());
  out += central;
  Put32(out, 0x06054b50);
  Put16(out, 0), Put16(out, 0);
  const uint32_t count = uint32_t(std::min<size_t>(members.size(), 0xFFFF));
  Put16(out, count), Put16(out, count);
  Put32(out, uint32_t(central.size())), Put32(out, centralOffset), Put16(out, 0);
  return out;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using Files = std::vector<Member>;

// The files a builder wrote, as members.
Files Written(const std::function<std::vector<std::string>(const std::string&)>& write) {
  const std::string dir = fs::temp_directory_path().string() + "/makehostile-" + std::to_string(::getpid()) + "/";
  fs::remove_all(dir);
  fs::create_directories(dir);
  Files files;
  for (const std::string& path : write(dir)) files.push_back({fs::path(path).filename().string(), ReadAll(path)});
  fs::remove_all(dir);
  return files;
}

builders::BwPacket BwBase() {
  builders::BwPacket p;
  p.loginName = "Demo User";
  p.sysopName = "Hostile Sysop";
  p.systemName = "Hostile BBS";
  builders::BwArea main{"1", "MAIN", "Main Board", builders::kBwAreaActive | builders::kBwAreaPost, 0, {}};
  builders::BwMessage m;
  m.from = "Mallory";
  m.subject = "Hello";
  m.text = "A message.\nSecond line.\n";
  main.messages = {m, m};
  p.areas = {main};
  return p;
}
Files Bw(const builders::BwPacket& p = BwBase()) {
  return Written([&](const std::string& dir) { return builders::WriteBlueWavePacket(p, dir); });
}

builders::QwkPacket QwkBase() {
  builders::QwkPacket p;
  p.userName = "DEMO USER";
  p.conferences = {{0, "Main Board"}, {1, "Local"}};
  builders::QwkMessage m;
  m.from = "MALLORY";
  m.subject = "Hello";
  m.text = "A message.\nSecond line.\n";
  p.messages = {m, m};
  return p;
}
Files Qwk(const builders::QwkPacket& p = QwkBase()) {
  return Written([&](const std::string& dir) { return builders::WriteQwkPacket(p, dir); });
}

Member* Find(Files& files, const std::string& suffix) {
  for (Member& m : files)
    if (m.name.size() >= suffix.size() && m.name.compare(m.name.size() - suffix.size(), suffix.size(), suffix) == 0)
      return &m;
  return nullptr;
}
Files With(Files files, const std::vector<Member>& more) {
  files.insert(files.end(), more.begin(), more.end());
  return files;
}
// The file of that suffix with its bytes changed.
Files Patched(Files files, const std::string& suffix, const std::function<void(std::string&)>& patch) {
  if (Member* m = Find(files, suffix)) patch(m->data);
  return files;
}
void Fill(std::string& s, size_t from, size_t count, char byte) {
  if (from < s.size()) s.replace(from, std::min(count, s.size() - from), std::min(count, s.size() - from), byte);
}
void Le32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4 && at + i < s.size(); ++i) s[at + i] = char(v >> (8 * i));
}
void Le16(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 2 && at + i < s.size(); ++i) s[at + i] = char(v >> (8 * i));
}
std::string Junk(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string s(n, '\0');
  for (char& c : s) c = char(random());
  return s;
}

builders::SoupPacket SoupBase() {
  builders::SoupArea news = builders::SoupAreaOf("0000001", "comp.test", "un");
  builders::SoupMessage m;
  m.from = "mallory@example.org";
  m.subject = "Hello";
  m.newsgroups = "comp.test";
  m.body = "A message.\nSecond line.\n";
  news.messages = {m, m};
  builders::SoupArea mail = builders::SoupAreaOf("0000002", "Email", "bn");
  m.to = "demo@example.com";
  mail.messages = {m};
  builders::SoupPacket p;
  p.areas = {news, mail};
  return p;
}
Files Soup(const builders::SoupPacket& p = SoupBase()) {
  return Written([&](const std::string& dir) { return builders::WriteSoupPacket(p, dir); });
}

builders::OmenPacket OmenBase() {
  builders::OmenPacket p;
  p.systemName = "Hostile BBS";
  p.sysop = "Hostile Sysop";
  p.boards = {{1, 0x01 | 0x40, "General", "General"}, {2, 0x01 | 0x40, "Local", "Local"}};
  builders::OmenMessage m;
  m.board = 1;
  m.boardName = "General";
  m.from = "Mallory";
  m.subject = "Hello";
  m.text = "A message.\nSecond line.\n";
  p.messages = {m, m};
  p.bulletin = "\x1b[2JNews\r\n";
  return p;
}
Files Omen(const builders::OmenPacket& p = OmenBase()) {
  return Written([&](const std::string& dir) { return builders::WriteOmenPacket(p, dir); });
}

builders::HippoPacket HippoBase() {
  builders::HippoPacket p;
  builders::HippoInfo info;
  info.system = "Hostile BBS";
  info.sysop = "Hostile Sysop";
  info.areas = {{"Main Board", "", "MEMBER, WRITE"}, {"Netmail", "NET, MAIL", "MEMBER, WRITE"}};
  p.info = info;
  builders::HippoMessage m;
  m.from = "Mallory";
  m.subject = "Hello";
  m.text = "A message.\nSecond line.\n";
  p.messages = {m, m};
  return p;
}
Files Hippo(const builders::HippoPacket& p = HippoBase()) {
  return Written([&](const std::string& dir) { return std::vector<std::string>{WriteHippoPacket(p, dir)}; });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: makehostile <dir>\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  fs::create_directories(dir);
  int written = 0;
  auto save = [&](const std::string& name, const std::string& bytes, bool gzip = false) {
    if (gzip) {
      gzFile out = gzopen((dir + name + ".gz").c_str(), "wb9");
      gzwrite(out, bytes.data(), unsigned(bytes.size()));
      gzclose(out);
    } else {
      std::ofstream(dir + name, std::ios::binary) << bytes;
    }
    ++written;
  };
  const std::string escape = "/tmp/corvalind-hostile/escaped";  // the test checks that nothing lands there

  // Names that lead out of the work directory, links, and names that a shell or a pattern would take.
  save("dotdot.SU1", Zip(With(Bw(), {{"../escaped.txt", "out"}})));
  save("dotdot-deep.SU1", Zip(With(Bw(), {{"../../../../../../tmp/corvalind-hostile/escaped", "out"}})));
  save("absolute.SU1", Zip(With(Bw(), {{escape, "out"}})));
  save("backslash.SU1", Zip(With(Bw(), {{"..\\..\\escaped.txt", "out"}, {"C:\\escaped.txt", "out"}})));
  save("subdir-dotdot.QWK", Zip(With(Qwk(), {{"sub/../../escaped.txt", "out"}, {"sub/./x/../../../y", "out"}})));
  save("dotdot-only.SU1", Zip({{"../MYBBS.INF", Bw()[0].data}, {"../MYBBS.MIX", "x"}}));
  {
    Files files = Bw();
    Member link{"MYBBS.DAT", "/etc/passwd"};
    link.unixMode = 0120777;
    for (Member& m : files)
      if (m.name == "MYBBS.DAT") m = link;
    save("symlink-dat.SU1", Zip(files));
  }
  {
    Member link{"evil", "/tmp"};
    link.unixMode = 0120777;
    save("symlink-dir.SU1", Zip(With(Bw(), {link, {"evil/corvalind-hostile-escaped", "out"}})));
    Member self{"MYBBS.xti", "MYBBS.xti"};
    self.unixMode = 0120777;
    save("symlink-self.SU1", Zip(With(Bw(), {self})));
    Member up{"MYBBS.UPL", "../../CorDOS.CFG"};
    up.unixMode = 0120777;
    save("symlink-config.SU1", Zip(With(Bw(), {up})));
  }
  save("shell-names.SU1", Zip(With(Bw(), {{"$(touch pwned).txt", "x"}, {"`touch pwned`", "x"}, {"; rm -rf x", "x"},
                                           {"a|b&c>d<e", "x"}, {"'\"", "x"}, {"-rf", "x"}, {"--help", "x"}})));
  save("wildcard-names.SU1", Zip({{"*.INF", Bw()[0].data}, {"?YBBS.MIX", Bw()[1].data}, {"[M]YBBS.FTI", Bw()[2].data},
                                  {"MYBBS.DAT", Bw()[3].data}}));
  save("control-char-names.QWK", Zip(With(Qwk(), {{"new\nline", "x"}, {"tab\there", "x"}, {"esc\x1b[2Jx", "x"},
                                                  {std::string("nul\0name", 8), "x"}})));
  save("long-names.SU1", Zip(With(Bw(), {{std::string(300, 'L') + ".TXT", "x"}, {std::string(4000, 'M'), "x"}})));
  save("duplicate-names.SU1", Zip(With(Bw(), {{"MYBBS.DAT", Junk(500, 1)}, {"MYBBS.INF", "short"}})));
  save("case-twins.QWK", Zip(With(Qwk(), {{"control.dat", "0\n"}, {"Messages.Dat", Junk(256, 2)}})));
  {
    Member directory{"MYBBS.INF/", ""};
    directory.unixMode = 040755;
    Files files = Bw();
    files.erase(files.begin());
    save("directory-as-inf.SU1", Zip(With(files, {directory})));
  }

  // Archives that are broken, lie about sizes, or expand without end.
  save("empty-zip.SU1", Zip({}));
  {
    std::string whole = Zip(Bw());
    save("truncated-zip.SU1", whole.substr(0, whole.size() / 2));
    std::string cd = whole;
    Fill(cd, cd.size() - 22, 22, '\xFF');
    save("broken-end-record.SU1", cd);
  }
  {
    Files files = Bw();
    files[3].badCrc = true;
    save("bad-crc.SU1", Zip(files));
    Files encrypted = Bw();
    encrypted[0].flags = 1;
    save("encrypted.SU1", Zip(encrypted));
    Files method = Bw();
    method[1].method = 99;
    save("unknown-method.SU1", Zip(method));
    Files lying = Bw();
    lying[3].claimedSize = 0xFFFFFFFF;
    lying[3].deflate = true;
    save("lying-size.SU1", Zip(lying));
  }
  {
    Member bomb{"MYBBS.DAT", ""};
    bomb.zeros = uint64_t(3) << 30;  // 3 GiB of zeros
    Files files = Bw();
    files[3] = bomb;
    save("bomb-3gb.SU1", Zip(files), true);
    Member small{"MYBBS.DAT", ""};
    small.zeros = uint64_t(1) << 30;
    small.claimedSize = 100;  // the headers say 100 bytes
    files[3] = small;
    save("bomb-lying-1gb.SU1", Zip(files), true);
  }
  {
    Files files = Bw();
    for (int i = 0; i < 100000; ++i) files.push_back({"t" + std::to_string(i), ""});
    save("100000-files.SU1", Zip(files), true);
  }

  // Blue Wave files with every count and field at its extreme.
  auto bwInf = [&](const char* name, const std::function<void(std::string&)>& patch) {
    save(name, Zip(Patched(Bw(), ".INF", patch)));
  };
  bwInf("bw-inf-all-ff.SU1", [](std::string& s) { Fill(s, 0, s.size(), '\xFF'); });
  bwInf("bw-inf-header-all-ff.SU1", [](std::string& s) { Fill(s, 0, 1230, '\xFF'); });
  bwInf("bw-inf-record-lengths-max.SU1", [](std::string& s) {
    for (size_t at : {1220u, 1222u, 1224u, 1226u}) Le16(s, at, 0xFFFF);
  });
  bwInf("bw-inf-record-lengths-zero.SU1", [](std::string& s) {
    for (size_t at : {1220u, 1222u, 1224u, 1226u}) Le16(s, at, 0);
  });
  bwInf("bw-inf-no-nul-in-names.SU1", [](std::string& s) { Fill(s, 0, 1230, 'N'); });
  bwInf("bw-inf-junk.SU1", [](std::string& s) { s = Junk(s.size(), 3); });
  bwInf("bw-inf-huge.SU1", [](std::string& s) { s += std::string(80 * 20000, 'A'); });
  save("bw-mix-counts-max.SU1", Zip(Patched(Bw(), ".MIX", [](std::string& s) {
         for (size_t at = 0; at + 14 <= s.size(); at += 14) Le16(s, at + 6, 0xFFFF), Le16(s, at + 8, 0xFFFF),
                                                            Le32(s, at + 10, 0x7FFFFFFF);
       })));
  save("bw-mix-all-ff.SU1", Zip(Patched(Bw(), ".MIX", [](std::string& s) { Fill(s, 0, s.size(), '\xFF'); })));
  save("bw-mix-huge.SU1", Zip(Patched(Bw(), ".MIX", [](std::string& s) { s += std::string(14 * 50000, '\x01'); })));
  save("bw-fti-all-ff.SU1", Zip(Patched(Bw(), ".FTI", [](std::string& s) { Fill(s, 0, s.size(), '\xFF'); })));
  save("bw-fti-offsets-extreme.SU1", Zip(Patched(Bw(), ".FTI", [](std::string& s) {
         Le32(s, 178, 0x7FFFFFFF), Le32(s, 182, 0x7FFFFFFF);
         Le32(s, 186 + 178, 0x80000000), Le32(s, 186 + 182, 0x80000000);
       })));
  {
    builders::BwPacket p = BwBase();
    p.areas[0].messages[0].text = std::string(200000, 'x');
    p.areas[0].messages[1].text = Junk(50000, 4);
    save("bw-text-without-line-ends.SU1", Zip(Bw(p)), true);
    builders::BwPacket files = BwBase();
    files.readerFiles = {"../../CorDOS.CFG", "/etc/passwd", "*.*", "$(reboot)", "-rf"};
    save("bw-reader-files-hostile.SU1", Zip(Bw(files)));
    builders::BwPacket id = BwBase();
    id.packetId = "../../ESCAPED";
    save("bw-packet-id-dotdot.SU1", Zip(Bw(id)));
    builders::BwPacket id2 = BwBase();
    id2.packetId = "*;$(x)|";
    save("bw-packet-id-metachars.SU1", Zip(Bw(id2)));
    builders::BwPacket areas = BwBase();
    for (int i = 0; i < 3000; ++i)
      areas.areas.push_back({std::to_string(i % 7), "DUP", std::string(50, 'T'), 0xFFFF, 0, {}});
    save("bw-many-duplicate-areas.SU1", Zip(Bw(areas)));
  }
  save("bw-only-inf.SU1", Zip({Bw()[0]}));
  save("bw-empty-files.SU1", Zip({{"MYBBS.INF", ""}, {"MYBBS.MIX", ""}, {"MYBBS.FTI", ""}, {"MYBBS.DAT", ""}}));
  save("bw-dat-junk.SU1", Zip(Patched(Bw(), ".DAT", [](std::string& s) { s = Junk(20000, 5); })));

  // QWK files with every count and field at its extreme.
  auto qwkFile = [&](const char* name, const std::string& file, const std::function<void(std::string&)>& patch,
                     bool gzip = false) { save(name, Zip(Patched(Qwk(), file, patch)), gzip); };
  qwkFile("qwk-control-counts-max.QWK", "CONTROL.DAT", [](std::string& s) {
    s = "HOSTILE BBS\r\nCity\r\n555\r\nSysop\r\n0,MYQWK\r\n01-01-2024,00:00:00\r\nDEMO USER\r\n\r\n0\r\n"
        "2147483647\r\n2147483647\r\n0\r\nMain\r\n4294967295\r\nHuge\r\n-1\r\nNegative\r\n";
  });
  qwkFile("qwk-control-junk.QWK", "CONTROL.DAT", [](std::string& s) { s = Junk(3000, 6); });
  qwkFile("qwk-control-one-long-line.QWK", "CONTROL.DAT", [](std::string& s) { s = std::string(300000, 'C'); }, true);
  qwkFile("qwk-control-file-names-hostile.QWK", "CONTROL.DAT", [](std::string& s) {
    s = "HOSTILE BBS\r\nCity\r\n555\r\nSysop\r\n0,MYQWK\r\n01-01-2024,00:00:00\r\nDEMO USER\r\n\r\n0\r\n2\r\n1\r\n"
        "0\r\nMain\r\n1\r\nLocal\r\n../../CorDOS.CFG\r\n/etc/passwd\r\n$(touch pwned)\r\n";
  });
  qwkFile("qwk-messages-block-counts-max.QWK", "MESSAGES.DAT", [](std::string& s) {
    for (size_t at = 128; at + 128 <= s.size(); at += 128) s.replace(at + 116, 6, "999999");
  });
  qwkFile("qwk-messages-all-ff.QWK", "MESSAGES.DAT", [](std::string& s) { Fill(s, 128, s.size(), '\xFF'); });
  qwkFile("qwk-messages-headers-junk.QWK", "MESSAGES.DAT",
          [](std::string& s) { s = s.substr(0, 128) + Junk(128 * 40, 7); });
  qwkFile("qwk-messages-empty.QWK", "MESSAGES.DAT", [](std::string& s) { s.clear(); });
  qwkFile("qwk-messages-fields-extreme.QWK", "MESSAGES.DAT", [](std::string& s) {
    for (size_t at = 128; at + 128 <= s.size(); at += 128) {
      s.replace(at + 1, 7, "9999999"), s.replace(at + 108, 8, "99999999"), s.replace(at + 8, 8, "99-99-99");
      s[at + 123] = char(0xFF), s[at + 124] = char(0xFF), s[at + 125] = char(0xFF);
    }
  });
  {
    builders::QwkPacket p = QwkBase();
    p.messages[0].text = std::string(100000, 'q');
    p.messages[1].text = Junk(30000, 8);
    save("qwk-text-without-line-ends.QWK", Zip(Qwk(p)), true);
    builders::QwkPacket door = QwkBase();
    door.doorIdText = "DOOR = ../../x\r\nCONTROLNAME = ../../CorDOS\r\nCONTROLTYPE = ADD\r\n" + std::string(5000, '=');
    save("qwk-door-id-hostile.QWK", Zip(Qwk(door)));
    builders::QwkPacket conferences = QwkBase();
    conferences.conferences = {{65535, "Max"}, {0, "Zero"}, {0, "Zero again"}, {32768, std::string(300, 'N')}};
    conferences.messages[0].conference = 65535;
    conferences.messages[1].conference = 12345;
    save("qwk-conference-numbers-extreme.QWK", Zip(Qwk(conferences)));
    builders::QwkPacket qwke = QwkBase();
    qwke.headersDat = true;
    Files headers = Qwk(qwke);
    save("qwk-headers-dat-junk.QWK", Zip(Patched(headers, "HEADERS.DAT", [](std::string& s) { s += Junk(4000, 9); })));
  }
  save("qwk-ndx-pointers-extreme.QWK", Zip(With(Qwk(), {{"000.NDX", std::string(5 * 100, '\xFF')},
                                                      {"001.NDX", Junk(501, 10)}, {"PERSONAL.NDX", "\x7F\xFF\xFF"}})));
  save("qwk-many-ndx.QWK", Zip([] {
         Files files = Qwk();
         for (int i = 0; i < 500; ++i) files.push_back({std::to_string(i) + ".NDX", std::string(5, char(i))});
         return files;
       }()));

  // SOUP, OMEN and Hippo files with hostile names, counts at their extremes, and junk.
  {
    // The builder writes plain names; AREAS then names the message files elsewhere.
    builders::SoupPacket names = SoupBase();
    for (const char* prefix : {"0000003", "0000004", "0000005", "0000006"}) {
      names.areas.push_back(builders::SoupAreaOf(prefix, "alt.escape", "un"));
      names.areas.back().messages = names.areas[0].messages;
    }
    save("soup-area-prefixes-hostile.SOU", Zip(Patched(Soup(names), "AREAS", [](std::string& s) {
           const char* hostile[] = {"../../escaped", "/tmp/corvalind-hostile/escaped", "$(touch pwned)", "*"};
           for (int i = 0; i < 4; ++i) s.replace(s.find("000000" + std::to_string(3 + i)), 7, hostile[i]);
         })));
    save("soup-areas-junk.SOU", Zip(Patched(Soup(), "AREAS", [](std::string& s) { s = Junk(3000, 16); })));
    save("soup-areas-fields-extreme.SOU", Zip(Patched(Soup(), "AREAS", [](std::string& s) {
           s = "0000001\t" + std::string(5000, 'N') + "\tun\n0000002\t\t\n\t\t\t\t\n";
           s += "0000001\tcomp.test\tzzzz\n";
         })));
    builders::SoupPacket lengths = SoupBase();
    lengths.areas[1].messageFile = std::string("\xFF\xFF\xFF\xFF", 4) + "From: x\n\nbody\n";
    lengths.areas[0].messageFile = "#! rnews 4294967295\nFrom: x\n\nbody\n#! rnews -5\n";
    *lengths.areas[0].messageFile += "#! rnews 99999999999999999999\n";
    save("soup-message-lengths-extreme.SOU", Zip(Soup(lengths)));
    builders::SoupPacket index = SoupBase();
    index.areas[0].encoding = "uc";
    index.areas[0].indexFile = true;
    Files indexed = Soup(index);
    save("soup-index-offsets-extreme.SOU", Zip(Patched(indexed, ".IDX", [](std::string& s) {
           s = std::string(24, '\xFF') + "\x7F\xFF\xFF\xFF" + Junk(200, 17);
         })));
    builders::SoupPacket text = SoupBase();
    text.areas[0].messages[0].body = std::string(200000, 's');
    text.areas[0].messages[1].body = Junk(50000, 18);
    save("soup-text-without-line-ends.SOU", Zip(Soup(text)), true);
    save("soup-missing-message-files.SOU", Zip({Soup()[0]}));
  }
  {
    auto omenFile = [&](const char* name, const std::string& file, const std::function<void(std::string&)>& patch) {
      save(name, Zip(Patched(Omen(), file, patch)));
    };
    omenFile("omen-system-junk.ZIP", "SYSTEMAB.BBS", [](std::string& s) { s = Junk(s.size(), 19); });
    omenFile("omen-system-all-ff.ZIP", "SYSTEMAB.BBS", [](std::string& s) { Fill(s, 0, s.size(), '\xFF'); });
    omenFile("omen-newmsg-junk.ZIP", "NEWMSGAB.TXT", [](std::string& s) {
      s = Junk(20000, 20);
      for (size_t at = 0; at < s.size(); at += 97) s[at] = char(1 + at % 3);
    });
    builders::OmenPacket numbers = OmenBase();
    numbers.boards.push_back({65535, 0xFF, std::string(40, 'B'), std::string(300, 'L')});
    numbers.boards.push_back({0, 0xFF, "Zero", "Zero"});
    numbers.messages[0].number = 0xFFFFFFFF;
    numbers.messages[0].replyTo = 0xFFFFFFFF;
    numbers.messages[0].nextReply = 0x80000000;
    numbers.messages[1].board = 12345;
    numbers.messages[1].date = "99.99.99";
    numbers.messages[1].time = "99:99";
    save("omen-numbers-extreme.ZIP", Zip(Omen(numbers)));
    builders::OmenPacket text = OmenBase();
    text.messages[0].text = std::string(200000, 'o');
    text.messages[1].text = Junk(50000, 21);
    save("omen-text-without-line-ends.ZIP", Zip(Omen(text)), true);
    builders::OmenPacket newFiles = OmenBase();
    newFiles.newFiles = std::string(3000, '\x1b');
    save("omen-file-names-hostile.ZIP", Zip(With(Omen(newFiles), {{"../../escaped.txt", "out"},
                                                                  {"BULLETAB.BBS/../../escaped.txt", "out"}})));
    Files all = Omen();
    save("omen-only-newmsg.ZIP", Zip({*Find(all, "NEWMSGAB.TXT")}));
  }
  {
    save("hippo-hd-junk.ZIP", Zip(Patched(Hippo(), ".hd", [](std::string& s) { s = Junk(20000, 22); })));
    builders::HippoPacket lines = HippoBase();
    lines.messages[0].claimedLines = 0xFFFFFFFF;
    lines.messages[1].claimedLines = 0x80000000;
    lines.messages[1].number = 0xFFFFFFFF;
    lines.messages[1].reply = 0xFFFFFFFF;
    lines.messages[1].date = "99999999999999";
    lines.tail = "Command: Message\r\nLines: 99999999999999999999\r\n";
    save("hippo-counts-extreme.ZIP", Zip(Hippo(lines)));
    builders::HippoPacket areas = HippoBase();
    areas.info->areas.push_back({"../../escaped", "NET, MAIL, PRIVATE, NOTAGLINE, JUNK", std::string(500, 'W')});
    areas.info->areas.push_back({std::string(400, 'A'), "", ""});
    for (int i = 0; i < 3000; ++i) areas.info->areas.push_back({"Dup", "NET", "MEMBER"});
    areas.messages[0].area = "Nowhere";
    areas.messages[1].area.reset();
    areas.bulletins = {{0xFFFFFFFF, "x\n"}, {std::nullopt, std::string(5000, 'b')}};
    save("hippo-areas-hostile.ZIP", Zip(Hippo(areas)));
    builders::HippoPacket text = HippoBase();
    text.messages[0].text = std::string(200000, 'h');
    text.messages[1].text = Junk(50000, 23);
    save("hippo-text-without-line-ends.ZIP", Zip(Hippo(text)), true);
    save("hippo-hd-cut.ZIP", Zip(Patched(Hippo(), ".hd", [](std::string& s) { s.resize(s.size() * 2 / 3); })));
  }

  // Junk behind every archiver's magic bytes, and no archive at all.
  save("junk-zip-magic.SU1", "PK\x03\x04" + Junk(4000, 11));
  save("junk-arj-magic.SU1", "\x60\xEA" + Junk(4000, 12));
  save("junk-rar-magic.SU1", "Rar!\x1A\x07\x00" + Junk(4000, 13));
  save("junk-lha-magic.SU1", std::string("\x20\x00-lh5-", 7) + Junk(4000, 14));
  save("junk-no-magic.QWK", Junk(4000, 15));
  save("empty-file.SU1", "");
  std::printf("%d hostile packets in %s\n", written, dir.c_str());
  return 0;
}
