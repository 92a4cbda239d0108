// bench_qwk: builds QWK packets of 10,000 and 100,000 messages in 20 conferences (the larger about 60 MB of
// MESSAGES.DAT) in a temporary directory and measures opening them: building the index files, the area
// index and the flags file, then opening again with everything in place. Each opening reports the bytes
// it read per message (a header block is 128 bytes; reading the texts would be several times that) and
// how far the peak resident memory grew while it ran, which stays the same for both sizes.
// Run by hand: bench_qwk [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "formats/formattable.h"
#include "formats/qwk/qwk.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "platform/files.h"
#include "tools/builders/qwk_builder.h"

namespace {

constexpr int kConferences = 20;
constexpr int kSizes[] = {10000, 100000};

struct BenchPacket {
  int messages = 0;
  std::filesystem::path root;
  std::string work;
  std::string prefix;
  int64_t messagesBytes = 0;
  std::map<uint16_t, std::vector<uint32_t>> headers;  // the board's index, to put back between runs
};

std::map<int, BenchPacket>& Packets() {
  static std::map<int, BenchPacket> packets;
  return packets;
}
// The packet being measured.
BenchPacket* current = nullptr;
BenchPacket& Packet() { return *current; }

// Conference numbers as message networks give them: a few below 256, most in the thousands.
uint16_t ConferenceNumber(int i) { return uint16_t(i < 4 ? i : 1000 + i); }

std::string MessageText(int conference, int n) {
  std::string text = "Hello All,\n\n";
  for (int line = 0; line < 5; ++line)
    text += "Line " + std::to_string(line) + " of message " + std::to_string(n) + " in conference " +
            std::to_string(conference) + ", written to fill a text of usual size.\n";
  if (n % 3 == 0) text += " XY> a quoted line from the message before\n";
  text += "\n--- Bench 1.0\n";
  return text;
}

void BuildPacket(int messages) {
  BenchPacket& b = Packets()[messages];
  b.messages = messages;
  b.root = std::filesystem::temp_directory_path() /
           ("bench_qwk-" + std::to_string(::getpid()) + "-" + std::to_string(messages));
  std::filesystem::remove_all(b.root);
  b.work = (b.root / "work").string() + "/";
  std::filesystem::create_directories(b.work);
  std::filesystem::create_directories(b.root / "data");

  builders::QwkPacket p;
  p.bbsId = "BENCH";
  p.systemName = "Benchmark Board";
  p.userName = "DEMO USER";
  for (int c = 0; c < kConferences; ++c)
    p.conferences.push_back({ConferenceNumber(c), "Benchmark conference " + std::to_string(c)});

  // Written message by message, conference by conference, as a door writes them.
  builders::QwkMessageWriter writer;
  if (!writer.Open(b.work + "MESSAGES.DAT", "Produced by the benchmark")) std::exit(1);
  for (int c = 0; c < kConferences; ++c) {
    for (int n = 1; n <= messages / kConferences; ++n) {
      builders::QwkMessage m;
      m.conference = ConferenceNumber(c);
      m.from = "SENDER " + std::to_string(n % 97);
      m.to = n % 50 == 0 ? "DEMO USER" : "ALL";
      m.subject = "Subject " + std::to_string(n);
      m.text = MessageText(m.conference, n);
      const uint32_t block = writer.Add(m);
      if (block == 0) std::exit(1);
      b.headers[m.conference].push_back(block);
    }
  }
  if (!writer.Close()) std::exit(1);
  p.messages.clear();
  std::FILE* control = std::fopen((b.work + "CONTROL.DAT").c_str(), "wb");
  const std::string text = builders::QwkControlDat(p);
  if (!control || std::fwrite(text.data(), 1, text.size(), control) != text.size() || std::fclose(control) != 0)
    std::exit(1);

  b.prefix = b.work + "BENCH.";
  b.messagesBytes = platform::FileSize(b.work + "MESSAGES.DAT");
}

void UsePacket(int messages) {
  current = &Packets()[messages];
  config::SetConfigDefaults(config::Cfg(), current->root.string() + "/");
  platform::SetFieldText(config::Cfg().workDir, current->work);
  platform::SetFieldText(config::Cfg().dataDir, (current->root / "data").string() + "/");
  formats::UsePacketFormat(formats::kQwk);
}

long StatusKb(const char* key) {
  long value = 0;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, key, n) == 0) value = std::atol(line + n);
    std::fclose(f);
  }
  return value;
}

long long BytesRead() {
  long long value = 0;
  if (std::FILE* f = std::fopen("/proc/self/io", "r")) {
    char line[128];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "rchar:", 6) == 0) value = std::atoll(line + 6);
    std::fclose(f);
  }
  return value;
}

// Lets the peak resident size start again from the current one.
void ResetPeak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

void RemoveIndexFiles() {
  for (const platform::DirEntry& entry : platform::FindFiles(Packet().work, "*.NDX"))
    platform::RemoveFile(Packet().work + entry.name);
}

void PutBoardIndexFiles() {
  RemoveIndexFiles();
  for (const auto& [conference, blocks] : Packet().headers) {
    char name[16];
    std::snprintf(name, sizeof name, "%03u.NDX", unsigned(conference));
    builders::WriteQwkNdx(Packet().work + name, blocks, conference, builders::QwkNdxForm::kMbf);
  }
}

// How far the peak resident memory grows while one opening runs, in kilobytes. Measured in a child process,
// so that memory the allocator kept from earlier openings does not hide the growth.
long OpeningGrowthKb(void (*prepare)()) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    prepare();
    model::PacketState().packetBaseName = "BENCH";
    auto packet = formats::CreateQwkPacket();
    ResetPeak();
    const long before = StatusKb("VmRSS:");
    packet->Open(Packet().prefix);
    long growth = StatusKb("VmHWM:") - before;
    if (::write(pipeEnds[1], &growth, sizeof growth) != sizeof growth) growth = -1;
    ::_exit(0);
  }
  long growth = -1;
  ::close(pipeEnds[1]);
  if (child < 0 || ::read(pipeEnds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  ::close(pipeEnds[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return growth;
}

// One opening, measured: time, bytes read per message, growth of the peak resident memory.
void MeasureOpen(benchmark::State& state, void (*prepare)(), bool warmUp = false) {
  UsePacket(int(state.range(0)));
  const int messages = Packet().messages;
  if (warmUp) {
    model::PacketState().packetBaseName = "BENCH";
    formats::CreateQwkPacket()->Open(Packet().prefix);
  }
  const long growth = OpeningGrowthKb(prepare);
  long long bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    model::PacketState().packetBaseName = "BENCH";
    auto packet = formats::CreateQwkPacket();
    const long long readBefore = BytesRead();
    state.ResumeTiming();
    const int result = packet->Open(Packet().prefix);
    state.PauseTiming();
    bytes = BytesRead() - readBefore;
    if (result != model::kOpenOk) state.SkipWithError(("Open returned " + std::to_string(result)).c_str());
    uint32_t total = 0;
    for (uint32_t a = 1; a <= packet->facts.areaCount; ++a)
      total += packet->GetMessageCount(std::to_string(ConferenceNumber(int(a - 1))).c_str());
    if (total != uint32_t(messages)) state.SkipWithError("not every message is in the area index");
    packet->Close();
    state.ResumeTiming();
  }
  state.counters["messages"] = messages;
  state.counters["bytesReadPerMessage"] = double(bytes) / messages;
  state.counters["peakGrowthKB"] = double(growth);
}

void BM_OpenBuildingIndexesAndFlags(benchmark::State& state) {
  MeasureOpen(state, [] {
    RemoveIndexFiles();
    platform::RemoveFile(Packet().prefix + "xti");
  });
}
BENCHMARK(BM_OpenBuildingIndexesAndFlags)->Arg(kSizes[0])->Arg(kSizes[1])->Unit(benchmark::kMillisecond);

void BM_OpenWithBoardIndexesBuildingFlags(benchmark::State& state) {
  MeasureOpen(state, [] {
    PutBoardIndexFiles();
    platform::RemoveFile(Packet().prefix + "xti");
  });
}
BENCHMARK(BM_OpenWithBoardIndexesBuildingFlags)->Arg(kSizes[0])->Arg(kSizes[1])->Unit(benchmark::kMillisecond);

void BM_OpenAgain(benchmark::State& state) {
  MeasureOpen(state, [] {}, true);
}
BENCHMARK(BM_OpenAgain)->Arg(kSizes[0])->Arg(kSizes[1])->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (int messages : kSizes) {
    BuildPacket(messages);
    const BenchPacket& b = Packets()[messages];
    std::printf("packet: %d conferences, %d messages, MESSAGES.DAT %lld bytes (%.0f bytes a message)\n", kConferences,
                messages, static_cast<long long>(b.messagesBytes), double(b.messagesBytes) / messages);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [messages, b] : Packets()) std::filesystem::remove_all(b.root);
  return 0;
}
