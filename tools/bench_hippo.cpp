// bench_hippo: builds the benchmark Hippo packet (tools/builders/hippo_builder.h: 100,000 messages in 50
// areas, with the board's area list) in a temporary directory and measures opening it as the packet
// manager does after unpacking: the .hd read once from start to end, the header, text, index and flags
// files written. It reports the time against the floor, reading the .hd from start to end (floorMs,
// ratioToFloor), the bytes read per byte of the .hd, and how far the peak resident memory grew while one
// opening ran (in a child process), for 10,000 and 100,000 messages: the growth must not follow the size.
// Run by hand: bench_hippo [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "config/configrecord.h"
#include "formats/formattable.h"
#include "formats/hippo/hippo.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "platform/files.h"
#include "tools/builders/bench_packets.h"
#include "tools/builders/hippo_builder.h"

namespace {

constexpr int kSizes[] = {10000, builders::kBenchHippoMessages};

struct Bench {
  std::filesystem::path root;
  std::string work, hd;
};
std::map<int, Bench>& Benches() {
  static std::map<int, Bench> benches;
  return benches;
}

void Use(const Bench& b) {
  config::SetConfigDefaults(config::Cfg(), b.root.string() + "/");
  platform::SetFieldText(config::Cfg().workDir, b.work);
  platform::SetFieldText(config::Cfg().dataDir, (b.root / "data").string() + "/");
  platform::SetFieldText(config::Cfg().userName, builders::kBenchUser);
  formats::UsePacketFormat(formats::kHippo);
  model::PacketState().packetBaseName = "BENCH";
  // Every opening starts as the first one does: no saved area list, no flags file.
  platform::RemoveFile((b.root / "data" / "BENCH.inf").string());
  platform::RemoveFile(b.work + "BENCH.xti");
}

long long ProcValue(const char* file, const char* key) {
  long long value = 0;
  if (std::FILE* f = std::fopen(file, "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, key, std::strlen(key)) == 0) value = std::atoll(line + std::strlen(key));
    std::fclose(f);
  }
  return value;
}

// The growth of the peak resident memory over one opening, in kilobytes, in a child process so that what
// the allocator kept from other openings does not hide it.
long long PeakGrowthKb(const Bench& b) {
  int ends[2];
  if (::pipe(ends) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    Use(b);
    auto packet = formats::CreateHippoPacket();
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", f);
      std::fclose(f);
    }
    const long long before = ProcValue("/proc/self/status", "VmRSS:");
    packet->Open(b.work + "BENCH.");
    long long growth = ProcValue("/proc/self/status", "VmHWM:") - before;
    if (::write(ends[1], &growth, sizeof growth) != sizeof growth) growth = -1;
    ::_exit(0);
  }
  long long growth = -1;
  ::close(ends[1]);
  if (child < 0 || ::read(ends[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  ::close(ends[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return growth;
}

void BM_OpenHippo(benchmark::State& state) {
  const int messages = int(state.range(0));
  const Bench& b = Benches()[messages];
  const long long growth = PeakGrowthKb(b);
  const double floorMs = builders::SequentialReadMs({b.hd});
  double openMs = 0;
  long long bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Use(b);
    auto packet = formats::CreateHippoPacket();
    const long long readBefore = ProcValue("/proc/self/io", "rchar:");
    const auto start = std::chrono::steady_clock::now();
    state.ResumeTiming();
    const int result = packet->Open(b.work + "BENCH.");
    state.PauseTiming();
    openMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    bytes = ProcValue("/proc/self/io", "rchar:") - readBefore;
    if (result != model::kOpenOk) state.SkipWithError(("Open returned " + std::to_string(result)).c_str());
    uint32_t total = 0, personal = 0;
    for (uint32_t a = 1; a <= packet->facts.areaCount; ++a) {
      const std::string number = std::to_string(a);
      total += packet->GetMessageCount(number.c_str());
      personal += packet->GetPersonalCount(number.c_str());
    }
    if (total != uint32_t(messages)) state.SkipWithError("not every message is in the area index");
    if (personal != uint32_t((messages + 49) / 50)) state.SkipWithError("the personal counts are wrong");
    packet->Close();
    state.ResumeTiming();
  }
  const double meanMs = state.iterations() ? openMs / double(state.iterations()) : 0;
  state.counters["messages"] = messages;
  state.counters["floorMs"] = floorMs;
  state.counters["ratioToFloor"] = floorMs > 0 ? meanMs / floorMs : 0;
  state.counters["bytesReadPerHdByte"] = double(bytes) / double(platform::FileSize(b.hd));
  state.counters["peakGrowthKB"] = double(growth);
}
BENCHMARK(BM_OpenHippo)->Arg(kSizes[0])->Arg(kSizes[1])->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (int messages : kSizes) {
    Bench& b = Benches()[messages];
    b.root = std::filesystem::temp_directory_path() /
             ("bench_hippo-" + std::to_string(::getpid()) + "-" + std::to_string(messages));
    std::filesystem::remove_all(b.root);
    b.work = (b.root / "work").string() + "/";
    std::filesystem::create_directories(b.work);
    std::filesystem::create_directories(b.root / "data");
    b.hd = b.work + "grabfile.hd";
    if (!builders::WriteBenchHippo(b.hd, messages)) return 1;
    std::printf("packet: %d areas, %d messages, .hd %lld bytes\n", builders::kBenchHippoAreas, messages,
                static_cast<long long>(platform::FileSize(b.hd)));
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [messages, b] : Benches()) std::filesystem::remove_all(b.root);
  return 0;
}
