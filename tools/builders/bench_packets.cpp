#include "tools/builders/bench_packets.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "tools/builders/bluewave_builder.h"
#include "tools/builders/qwk_builder.h"

namespace builders {

namespace {

std::string QwkText(int conference, int n) {
  std::string text = "Hello All,\n\n";
  for (int line = 0; line < 5; ++line)
    text += "Line " + std::to_string(line) + " of message " + std::to_string(n) + " in conference " +
            std::to_string(conference) + ", written to fill a text of usual size.\n";
  if (n % 3 == 0) text += " XY> a quoted line from the message before\n";
  text += "\n--- Bench 1.0\n";
  return text;
}

std::string BwText(int area, int n) {
  std::string text = "\x01MSGID: 2:201/" + std::to_string(area) + " " + std::to_string(100000 + n) + "\n";
  text += "Hello All,\n\n";
  for (int line = 0; line < 8; ++line)
    text += "Line " + std::to_string(line) + " of message " + std::to_string(n) + " in area " + std::to_string(area) +
            ", written to fill a text of usual size.\n";
  if (n % 3 == 0) text += " XY> a quoted line from the message before\n";
  text += "\n--- Bench 1.0\n * Origin: Benchmark Board (2:201/" + std::to_string(area) + ")\n";
  return text;
}

}  // namespace

bool WriteBenchQwk(const std::string& dir, int messages, QwkBlocks& blocks) {
  QwkPacket p;
  p.bbsId = "BENCH";
  p.systemName = "Benchmark Board";
  p.userName = "DEMO USER";
  for (int c = 0; c < kBenchQwkConferences; ++c)
    p.conferences.push_back({BenchQwkConference(c), "Benchmark conference " + std::to_string(c)});

  blocks.clear();
  QwkMessageWriter writer;
  if (!writer.Open(dir + "MESSAGES.DAT", "Produced by the benchmark")) return false;
  for (int c = 0; c < kBenchQwkConferences; ++c) {
    for (int n = 1; n <= messages / kBenchQwkConferences; ++n) {
      QwkMessage m;
      m.conference = BenchQwkConference(c);
      m.from = "SENDER " + std::to_string(n % 97);
      m.to = n % 50 == 0 ? "DEMO USER" : "ALL";
      m.subject = "Subject " + std::to_string(n);
      m.text = QwkText(m.conference, n);
      const uint32_t block = writer.Add(m);
      if (block == 0) return false;
      blocks[m.conference].push_back(block);
    }
  }
  if (!writer.Close()) return false;
  std::FILE* control = std::fopen((dir + "CONTROL.DAT").c_str(), "wb");
  const std::string text = QwkControlDat(p);
  const bool written = control && std::fwrite(text.data(), 1, text.size(), control) == text.size();
  return (control ? std::fclose(control) == 0 : false) && written;
}

bool WriteBenchQwkNdx(const std::string& dir, const QwkBlocks& blocks) {
  for (const auto& [conference, list] : blocks) {
    char name[16];
    std::snprintf(name, sizeof name, "%03u.NDX", unsigned(conference));
    if (!WriteQwkNdx(dir + name, list, conference, QwkNdxForm::kMbf)) return false;
  }
  return true;
}

std::vector<std::string> WriteBenchBlueWave(const std::string& dir) {
  BwPacket p;
  p.baseName = "BENCH";
  p.loginName = kBenchUser;
  p.systemName = "Benchmark Board";
  const int perArea = kBenchBwMessages / kBenchBwAreas;
  for (int a = 1; a <= kBenchBwAreas; ++a) {
    BwArea area{std::to_string(a), "AREA" + std::to_string(a), "Benchmark area " + std::to_string(a),
                kBwAreaActive | kBwAreaPost | kBwAreaEcho, 0, {}};
    area.messages.reserve(perArea);
    for (int n = 1; n <= perArea; ++n) {
      BwMessage m;
      m.from = "Sender " + std::to_string(n % 97);
      m.to = n % 50 == 0 ? kBenchUser : "All";
      m.subject = "Subject " + std::to_string(n);
      m.text = BwText(a, n);
      area.messages.push_back(std::move(m));
    }
    p.areas.push_back(std::move(area));
  }
  return WriteBlueWavePacket(p, dir);
}

}  // namespace builders

namespace builders {

double SequentialReadMs(const std::vector<std::string>& files) {
  std::vector<char> buffer(64 * 1024);
  double best = 0;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& path : files) {
      std::FILE* f = std::fopen(path.c_str(), "rb");
      if (!f) continue;
      std::setvbuf(f, nullptr, _IONBF, 0);
      while (std::fread(buffer.data(), 1, buffer.size(), f) == buffer.size()) {
      }
      std::fclose(f);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (run == 0 || ms < best) best = ms;
  }
  return best;
}

long ResidentKb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace builders
