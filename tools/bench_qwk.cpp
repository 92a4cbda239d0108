// bench_qwk: builds the benchmark QWK packets (tools/builders/bench_packets.h: 10,000 and 100,000 messages
// in 20 conferences, the larger about 64 MB of MESSAGES.DAT) in a temporary directory and measures
// opening them as the packet manager does after unpacking: with the board's .NDX files and without them
// (the index files are built), the area index and the flags file written; then opening again with
// everything in place. Each opening reports its time against the floor, the time of reading the same
// files from start to end (floorMs, ratioToFloor), the bytes it read per message through read calls
// (what it maps window by window counts none) and how far the peak resident memory grew while it ran.
// Run by hand: bench_qwk [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
#include "tools/builders/benchmeter.h"
#include "tools/builders/bench_packets.h"
#include "tools/builders/qwk_builder.h"

namespace {

using builders::StatusKb;
using builders::BytesRead;
using builders::ResetPeak;

constexpr int kSizes[] = {10000, 100000};

struct BenchPacket {
  int messages = 0;
  std::filesystem::path root;
  std::string work;
  std::string prefix;
  int64_t messagesBytes = 0;
  builders::QwkBlocks headers;  // the board's index, to put back between runs
};

std::map<int, BenchPacket>& Packets() {
  static std::map<int, BenchPacket> packets;
  return packets;
}
// The packet being measured.
BenchPacket* current = nullptr;
BenchPacket& Packet() { return *current; }

void BuildPacket(int messages) {
  BenchPacket& b = Packets()[messages];
  b.messages = messages;
  b.root = std::filesystem::temp_directory_path() /
           ("bench_qwk-" + std::to_string(::getpid()) + "-" + std::to_string(messages));
  std::filesystem::remove_all(b.root);
  b.work = (b.root / "work").string() + "/";
  std::filesystem::create_directories(b.work);
  std::filesystem::create_directories(b.root / "data");
  if (!builders::WriteBenchQwk(b.work, messages, b.headers)) std::exit(1);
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

void RemoveIndexFiles() {
  for (const platform::DirEntry& entry : platform::FindFiles(Packet().work, "*.NDX"))
    platform::RemoveFile(Packet().work + entry.name);
}

void PutBoardIndexFiles() {
  RemoveIndexFiles();
  if (!builders::WriteBenchQwkNdx(Packet().work, Packet().headers)) std::exit(1);
}

// Every file of the work directory, which is what an opening may read.
std::vector<std::string> PacketFiles() {
  std::vector<std::string> files;
  for (const platform::DirEntry& entry : platform::FindFiles(Packet().work, "*.*"))
    files.push_back(Packet().work + entry.name);
  return files;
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

// One opening, measured: time against the floor, bytes read per message, growth of the peak resident
// memory.
void MeasureOpen(benchmark::State& state, void (*prepare)(), bool warmUp = false) {
  UsePacket(int(state.range(0)));
  const int messages = Packet().messages;
  if (warmUp) {
    model::PacketState().packetBaseName = "BENCH";
    formats::CreateQwkPacket()->Open(Packet().prefix);
  }
  const long growth = OpeningGrowthKb(prepare);
  prepare();
  const double floorMs = builders::SequentialReadMs(PacketFiles());
  long long bytes = 0;
  double openMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    model::PacketState().packetBaseName = "BENCH";
    auto packet = formats::CreateQwkPacket();
    const long long readBefore = BytesRead();
    const auto start = std::chrono::steady_clock::now();
    state.ResumeTiming();
    const int result = packet->Open(Packet().prefix);
    state.PauseTiming();
    openMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    bytes = BytesRead() - readBefore;
    if (result != model::kOpenOk) state.SkipWithError(("Open returned " + std::to_string(result)).c_str());
    uint32_t total = 0, personal = 0;
    for (uint32_t a = 1; a <= packet->facts.areaCount; ++a) {
      const std::string number = std::to_string(builders::BenchQwkConference(int(a - 1)));
      total += packet->GetMessageCount(number.c_str());
      personal += packet->GetPersonalCount(number.c_str());
    }
    if (total != uint32_t(messages)) state.SkipWithError("not every message is in the area index");
    if (personal != uint32_t(messages / 50)) state.SkipWithError("the personal counts are wrong");
    packet->Close();
    state.ResumeTiming();
  }
  const double meanMs = state.iterations() ? openMs / double(state.iterations()) : 0;
  state.counters["messages"] = messages;
  state.counters["floorMs"] = floorMs;
  state.counters["ratioToFloor"] = floorMs > 0 ? meanMs / floorMs : 0;
  state.counters["bytesReadPerMessage"] = double(bytes) / messages;
  state.counters["peakGrowthKB"] = double(growth);
}

// As the packet manager opens a packet the board sent without index files.
void BM_OpenBuildingIndexesAndFlags(benchmark::State& state) {
  MeasureOpen(state, [] {
    RemoveIndexFiles();
    platform::RemoveFile(Packet().prefix + "xti");
  });
}
BENCHMARK(BM_OpenBuildingIndexesAndFlags)->Arg(kSizes[0])->Arg(kSizes[1])->Unit(benchmark::kMillisecond);

// As the packet manager opens a packet with the board's index files.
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
    std::printf("packet: %d conferences, %d messages, MESSAGES.DAT %lld bytes (%.0f bytes a message)\n",
                builders::kBenchQwkConferences, messages, static_cast<long long>(b.messagesBytes),
                double(b.messagesBytes) / messages);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [messages, b] : Packets()) std::filesystem::remove_all(b.root);
  return 0;
}
