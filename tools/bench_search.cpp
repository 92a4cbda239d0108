// bench_search: a whole-packet keyword search over the 100,000-message benchmark packets (QWK and Blue
// Wave), five strings, with and without whole words, as the search from the area list runs it (every area,
// every message, each text read once). Reports the MB of message text searched per second against the
// floor (reading the packet's message file from start to end) and how far the peak resident memory grew.
// Run by hand: bench_search [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "formats/bluewave/bluewave.h"
#include "formats/formattable.h"
#include "formats/qwk/qwk.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "platform/files.h"
#include "reader/search.h"
#include "reader/searchtext.h"
#include "tools/builders/benchmeter.h"
#include "tools/builders/bench_packets.h"

namespace {

using builders::StatusKb;
using builders::ResetPeak;

struct BenchPacket {
  std::filesystem::path root;
  std::string work, prefix, textFile;
  uint8_t format = 0;
  std::unique_ptr<model::MailPacket> (*create)() = nullptr;
};

BenchPacket qwk, bluewave;

void Prepare(BenchPacket& b, const char* name) {
  b.root = std::filesystem::temp_directory_path() / ("bench_search-" + std::string(name) + std::to_string(::getpid()));
  std::filesystem::remove_all(b.root);
  b.work = (b.root / "work").string() + "/";
  std::filesystem::create_directories(b.work);
  std::filesystem::create_directories(b.root / "data");
  b.prefix = b.work + "BENCH.";
}

void Use(const BenchPacket& b) {
  config::SetConfigDefaults(config::Cfg(), b.root.string() + "/");
  platform::SetFieldText(config::Cfg().workDir, b.work);
  platform::SetFieldText(config::Cfg().dataDir, (b.root / "data").string() + "/");
  formats::UsePacketFormat(b.format);
  model::PacketState().packetBaseName = "BENCH";
}

void Search(benchmark::State& state, BenchPacket& b, bool wholeWords) {
  Use(b);
  model::CurrentPacket() = b.create();
  model::MailPacket* packet = model::CurrentPacket().get();
  if (packet->Open(b.prefix) != model::kOpenOk) {
    state.SkipWithError("the packet does not open");
    return;
  }
  const char* strings[] = {"zebra", "quokka", "xylophone", "marmalade", "Lighthouse"};
  std::vector<reader::SearchPattern> patterns;
  for (const char* s : strings) patterns.push_back(reader::MakePattern(s, wholeWords ? "!" : ""));
  const double bytes = double(platform::FileSize(b.textFile));
  const double floorMs = builders::SequentialReadMs({b.textFile});
  uint32_t hits = 0;
  double ms = 0;
  ResetPeak();
  const long before = StatusKb("VmRSS:");
  for (auto _ : state) {
    hits = 0;
    const auto start = std::chrono::steady_clock::now();
    reader::SearchAllAreas(*packet, 1, patterns, [&hits](uint32_t, uint32_t) {
      ++hits;
      return true;
    });
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const double meanMs = state.iterations() ? ms / double(state.iterations()) : 0;
  state.counters["hits"] = hits;
  state.counters["MBps"] = meanMs > 0 ? bytes / 1e6 / (meanMs / 1000) : 0;
  state.counters["floorMBps"] = floorMs > 0 ? bytes / 1e6 / (floorMs / 1000) : 0;
  state.counters["peakGrowthKB"] = double(StatusKb("VmHWM:") - before);
  packet->Close();
  model::CurrentPacket().reset();
}

void BM_SearchQwk(benchmark::State& state) { Search(state, qwk, state.range(0) != 0); }
BENCHMARK(BM_SearchQwk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
void BM_SearchBlueWave(benchmark::State& state) { Search(state, bluewave, state.range(0) != 0); }
BENCHMARK(BM_SearchBlueWave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Prepare(qwk, "qwk");
  qwk.format = formats::kQwk;
  qwk.create = formats::CreateQwkPacket;
  qwk.textFile = qwk.work + "MESSAGES.DAT";
  builders::QwkBlocks blocks;
  if (!builders::WriteBenchQwk(qwk.work, 100000, blocks)) return 1;
  Prepare(bluewave, "bw");
  bluewave.format = formats::kBlueWave;
  bluewave.create = formats::CreateBlueWavePacket;
  bluewave.textFile = bluewave.prefix + "DAT";
  if (builders::WriteBenchBlueWave(bluewave.work).empty()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(qwk.root);
  std::filesystem::remove_all(bluewave.root);
  return 0;
}
