// bench_bluewave: builds the benchmark Blue Wave packet (tools/builders/bench_packets.h: 100,000 messages
// in 50 areas) in a temporary directory and measures opening it (the first opening writes the flags
// file), each opening against the floor, the time of reading the files it reads from start to end
// (floorMs, ratioToFloor), and loading every message text.
// Run by hand: bench_bluewave [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "formats/bluewave/bluewave.h"
#include "formats/formattable.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "platform/files.h"
#include "tools/builders/bench_packets.h"

namespace {

constexpr int kAreas = builders::kBenchBwAreas;
constexpr int kMessagesPerArea = builders::kBenchBwMessages / kAreas;

struct BenchPacket {
  std::filesystem::path root;
  std::string work;
  std::string prefix;
  std::string flagsPath;
  int64_t datBytes = 0;
};

BenchPacket& Packet() {
  static BenchPacket packet;
  return packet;
}

void BuildPacket() {
  BenchPacket& b = Packet();
  b.root = std::filesystem::temp_directory_path() / ("bench_bluewave-" + std::to_string(::getpid()));
  std::filesystem::remove_all(b.root);
  b.work = (b.root / "work").string() + "/";
  std::filesystem::create_directories(b.work);
  std::filesystem::create_directories(b.root / "data");

  if (builders::WriteBenchBlueWave(b.work).empty()) {
    std::fprintf(stderr, "bench_bluewave: could not write the packet\n");
    std::exit(1);
  }
  b.prefix = b.work + "BENCH.";
  b.flagsPath = b.prefix + "xti";
  b.datBytes = platform::FileSize(b.prefix + "DAT");

  config::SetConfigDefaults(config::Cfg(), b.root.string() + "/");
  platform::SetFieldText(config::Cfg().workDir, b.work);
  platform::SetFieldText(config::Cfg().dataDir, (b.root / "data").string() + "/");
  formats::UsePacketFormat(formats::kBlueWave);
  model::PacketState().packetBaseName = "BENCH";
}

std::unique_ptr<model::MailPacket> OpenPacket(benchmark::State& state) {
  auto packet = formats::CreateBlueWavePacket();
  if (int result = packet->Open(Packet().prefix); result != model::kOpenOk)
    state.SkipWithError(("Open returned " + std::to_string(result)).c_str());
  return packet;
}

// The files an opening reads: the .INF and the .MIX, then the .FTI to make the flags file, or the flags
// file once it is there.
double OpeningFloorMs() {
  std::vector<std::string> files = {Packet().prefix + "INF", Packet().prefix + "MIX"};
  files.push_back(platform::FileSize(Packet().flagsPath) >= 0 ? Packet().flagsPath : Packet().prefix + "FTI");
  return builders::SequentialReadMs(files);
}

void ReportAgainstFloor(benchmark::State& state, double openMs, double floorMs) {
  const double meanMs = state.iterations() ? openMs / double(state.iterations()) : 0;
  state.counters["messages"] = kAreas * kMessagesPerArea;
  state.counters["floorMs"] = floorMs;
  state.counters["ratioToFloor"] = floorMs > 0 ? meanMs / floorMs : 0;
}

double Elapsed(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_OpenCreatingFlagsFile(benchmark::State& state) {
  platform::RemoveFile(Packet().flagsPath);
  const double floorMs = OpeningFloorMs();
  double openMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform::RemoveFile(Packet().flagsPath);
    const auto start = std::chrono::steady_clock::now();
    state.ResumeTiming();
    auto packet = OpenPacket(state);
    state.PauseTiming();
    openMs += Elapsed(start);
    state.ResumeTiming();
    packet->Close();
  }
  ReportAgainstFloor(state, openMs, floorMs);
}
BENCHMARK(BM_OpenCreatingFlagsFile)->Unit(benchmark::kMillisecond);

void BM_OpenWithFlagsFile(benchmark::State& state) {
  { OpenPacket(state)->Close(); }
  const double floorMs = OpeningFloorMs();
  double openMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto packet = OpenPacket(state);
    state.PauseTiming();
    openMs += Elapsed(start);
    state.ResumeTiming();
    packet->Close();
  }
  ReportAgainstFloor(state, openMs, floorMs);
}
BENCHMARK(BM_OpenWithFlagsFile)->Unit(benchmark::kMillisecond);

// SelectMessage and LoadText for every message of every area; with lines, every line fetched too.
void LoadEveryText(benchmark::State& state, bool fetchLines) {
  const long residentBefore = builders::ResidentKb();
  auto packet = OpenPacket(state);
  char line[256];
  uint64_t lines = 0;
  for (auto _ : state) {
    uint32_t loaded = 0;
    for (uint32_t a = 1; a <= packet->facts.areaCount; ++a) {
      const std::string number = std::to_string(a);
      if (!packet->SelectArea(number.c_str())) continue;
      const uint32_t count = packet->GetMessageCount(number.c_str());
      for (uint32_t n = 1; n <= count; ++n) {
        packet->SelectMessage(n);
        if (packet->LoadText()) ++loaded;
        if (fetchLines)
          for (uint32_t i = 1; i <= packet->message.lineCount; ++i, ++lines) packet->GetTextLine(line, i);
      }
    }
    if (loaded != uint32_t(kAreas * kMessagesPerArea)) state.SkipWithError("not every text loaded");
    benchmark::DoNotOptimize(loaded);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kAreas * kMessagesPerArea);
  state.SetBytesProcessed(int64_t(state.iterations()) * Packet().datBytes);
  if (fetchLines) state.counters["lines"] = double(lines) / double(state.iterations());
  // Reading goes through fixed windows: what the open packet holds does not grow with it.
  state.counters["residentGrowthKB"] = double(builders::ResidentKb() - residentBefore);
  packet->Close();
}
void BM_LoadEveryText(benchmark::State& state) { LoadEveryText(state, false); }
void BM_LoadEveryTextAndLine(benchmark::State& state) { LoadEveryText(state, true); }
BENCHMARK(BM_LoadEveryText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEveryTextAndLine)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BuildPacket();
  std::printf("packet: %d areas, %d messages, .DAT %lld bytes, .FTI %lld bytes\n", kAreas, kAreas * kMessagesPerArea,
              static_cast<long long>(Packet().datBytes),
              static_cast<long long>(platform::FileSize(Packet().prefix + "FTI")));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Packet().root);
  return 0;
}
