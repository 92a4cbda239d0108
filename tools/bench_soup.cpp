// bench_soup: builds the benchmark SOUP packet (100,000 news articles in 20 rnews areas, no index files)
// in a temporary directory and measures opening it as the packet manager does after unpacking: every
// area's index file built from its message file, the area table, area index and flags file written; then
// reading every header of every area through the index files. Each opening reports its time against the
// floor (reading the same files from start to end), the bytes it read per message and how far the peak
// resident memory grew while it ran. Run by hand: bench_soup [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "formats/formattable.h"
#include "formats/soup/soup.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "platform/files.h"
#include "tools/builders/benchmeter.h"
#include "tools/builders/bench_packets.h"
#include "tools/builders/soup_builder.h"

namespace {

using builders::StatusKb;
using builders::BytesRead;
using builders::ResetPeak;

constexpr int kMessages = 100000, kAreas = 20;

std::filesystem::path root;
std::string work;

void UsePacket() {
  config::SetConfigDefaults(config::Cfg(), root.string() + "/");
  platform::SetFieldText(config::Cfg().workDir, work);
  platform::SetFieldText(config::Cfg().dataDir, (root / "data").string() + "/");
  formats::UsePacketFormat(formats::kSoup);
  model::PacketState().packetBaseName = "BENCH";
}

// What an opening starts from: the packet's own files only.
void RemoveMadeFiles() {
  for (const platform::DirEntry& entry : platform::FindFiles(work, "*.IDX BENCH.*"))
    platform::RemoveFile(work + entry.name);
}

std::vector<std::string> MessageFiles() {
  std::vector<std::string> files;
  for (const platform::DirEntry& entry : platform::FindFiles(work, "*.MSG AREAS")) files.push_back(work + entry.name);
  return files;
}

uint32_t Total(model::MailPacket& packet) {
  uint32_t total = 0;
  for (uint32_t a = 1; a <= packet.facts.areaCount; ++a)
    total += packet.GetMessageCount(std::to_string(a - 1).c_str());
  return total;
}

// Reads every header of every area, as the title scan and the reader reach them.
void ReadEveryHeader(model::MailPacket& packet) {
  for (uint32_t a = 1; a <= packet.facts.areaCount; ++a) {
    const std::string number = std::to_string(a - 1);
    if (!packet.SelectArea(number.c_str())) continue;
    const uint32_t count = packet.GetMessageCount(number.c_str());
    for (uint32_t n = 1; n <= count; ++n) packet.SelectMessage(n);
  }
}

// How far the peak resident memory grows while the work runs, measured in a child process.
long GrowthKb(void (*work)(model::MailPacket&), bool openFirst) {
  int ends[2];
  if (::pipe(ends) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    RemoveMadeFiles();
    UsePacket();
    auto packet = formats::CreateSoupPacket();
    if (openFirst) packet->Open(::work + "BENCH.");
    ResetPeak();
    const long before = StatusKb("VmRSS:");
    if (openFirst)
      work(*packet);
    else
      packet->Open(::work + "BENCH.");
    long growth = StatusKb("VmHWM:") - before;
    if (::write(ends[1], &growth, sizeof growth) != sizeof growth) growth = -1;
    ::_exit(0);
  }
  long growth = -1;
  ::close(ends[1]);
  if (child < 0 || ::read(ends[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  ::close(ends[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return growth;
}

void BM_OpenBuildingIndexes(benchmark::State& state) {
  UsePacket();
  const long growth = GrowthKb(nullptr, false);
  const double floorMs = builders::SequentialReadMs(MessageFiles());
  double openMs = 0;
  long long bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RemoveMadeFiles();
    UsePacket();
    auto packet = formats::CreateSoupPacket();
    const long long before = BytesRead();
    const auto start = std::chrono::steady_clock::now();
    state.ResumeTiming();
    const int result = packet->Open(work + "BENCH.");
    state.PauseTiming();
    openMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    bytes = BytesRead() - before;
    if (result != model::kOpenOk) state.SkipWithError(("Open returned " + std::to_string(result)).c_str());
    if (Total(*packet) != uint32_t(kMessages)) state.SkipWithError("not every article is in the area index");
    packet->Close();
    state.ResumeTiming();
  }
  const double meanMs = state.iterations() ? openMs / double(state.iterations()) : 0;
  state.counters["messages"] = kMessages;
  state.counters["floorMs"] = floorMs;
  state.counters["ratioToFloor"] = floorMs > 0 ? meanMs / floorMs : 0;
  state.counters["bytesReadPerMessage"] = double(bytes) / kMessages;
  state.counters["peakGrowthKB"] = double(growth);
}
BENCHMARK(BM_OpenBuildingIndexes)->Unit(benchmark::kMillisecond);

void BM_ReadEveryHeader(benchmark::State& state) {
  UsePacket();
  RemoveMadeFiles();
  auto packet = formats::CreateSoupPacket();
  packet->Open(work + "BENCH.");
  const long growth = GrowthKb(ReadEveryHeader, true);
  for (auto _ : state) ReadEveryHeader(*packet);
  packet->Close();
  state.counters["messages"] = kMessages;
  state.counters["peakGrowthKB"] = double(growth);
}
BENCHMARK(BM_ReadEveryHeader)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  root = std::filesystem::temp_directory_path() / ("bench_soup-" + std::to_string(::getpid()));
  work = (root / "work").string() + "/";
  std::filesystem::create_directories(work);
  std::filesystem::create_directories(root / "data");
  if (!builders::WriteBenchSoup(work, kMessages, kAreas)) return 1;
  long long bytes = 0;
  for (const std::string& file : MessageFiles()) bytes += platform::FileSize(file);
  std::printf("packet: %d rnews areas, %d articles, %lld bytes of message files\n", kAreas, kMessages, bytes);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(root);
  return 0;
}
