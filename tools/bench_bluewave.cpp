// bench_bluewave: builds a Blue Wave packet of 100,000 messages in 50 areas in a temporary directory and
// measures opening it (the first opening writes the flags file) and loading every message text.
// Run by hand: bench_bluewave [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "formats/bluewave/bluewave.h"
#include "formats/formattable.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "platform/files.h"
#include "tools/builders/bluewave_builder.h"

namespace {

constexpr int kAreas = 50;
constexpr int kMessagesPerArea = 2000;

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

std::string MessageText(int area, int n) {
  std::string text = "\x01MSGID: 2:201/" + std::to_string(area) + " " + std::to_string(100000 + n) + "\n";
  text += "Hello All,\n\n";
  for (int line = 0; line < 8; ++line)
    text += "Line " + std::to_string(line) + " of message " + std::to_string(n) + " in area " + std::to_string(area) +
            ", written to fill a text of usual size.\n";
  if (n % 3 == 0) text += " XY> a quoted line from the message before\n";
  text += "\n--- Bench 1.0\n * Origin: Benchmark Board (2:201/" + std::to_string(area) + ")\n";
  return text;
}

void BuildPacket() {
  BenchPacket& b = Packet();
  b.root = std::filesystem::temp_directory_path() / ("bench_bluewave-" + std::to_string(::getpid()));
  std::filesystem::remove_all(b.root);
  b.work = (b.root / "work").string() + "/";
  std::filesystem::create_directories(b.work);
  std::filesystem::create_directories(b.root / "data");

  builders::BwPacket p;
  p.baseName = "BENCH";
  p.loginName = "Demo User";
  p.systemName = "Benchmark Board";
  for (int a = 1; a <= kAreas; ++a) {
    builders::BwArea area{std::to_string(a),
                          "AREA" + std::to_string(a),
                          "Benchmark area " + std::to_string(a),
                          builders::kBwAreaActive | builders::kBwAreaPost | builders::kBwAreaEcho,
                          0,
                          {}};
    area.messages.reserve(kMessagesPerArea);
    for (int n = 1; n <= kMessagesPerArea; ++n) {
      builders::BwMessage m;
      m.from = "Sender " + std::to_string(n % 97);
      m.to = n % 50 == 0 ? "Demo User" : "All";
      m.subject = "Subject " + std::to_string(n);
      m.text = MessageText(a, n);
      area.messages.push_back(std::move(m));
    }
    p.areas.push_back(std::move(area));
  }
  if (builders::WriteBlueWavePacket(p, b.work).empty()) {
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

// Resident memory now, in kilobytes.
long ResidentKb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::unique_ptr<model::MailPacket> OpenPacket(benchmark::State& state) {
  auto packet = formats::CreateBlueWavePacket();
  if (int result = packet->Open(Packet().prefix); result != model::kOpenOk)
    state.SkipWithError(("Open returned " + std::to_string(result)).c_str());
  return packet;
}

void BM_OpenCreatingFlagsFile(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    platform::RemoveFile(Packet().flagsPath);
    state.ResumeTiming();
    auto packet = OpenPacket(state);
    packet->Close();
  }
  state.counters["messages"] = kAreas * kMessagesPerArea;
}
BENCHMARK(BM_OpenCreatingFlagsFile)->Unit(benchmark::kMillisecond);

void BM_OpenWithFlagsFile(benchmark::State& state) {
  { OpenPacket(state)->Close(); }
  for (auto _ : state) {
    auto packet = OpenPacket(state);
    packet->Close();
  }
}
BENCHMARK(BM_OpenWithFlagsFile)->Unit(benchmark::kMillisecond);

// SelectMessage and LoadText for every message of every area; with lines, every line fetched too.
void LoadEveryText(benchmark::State& state, bool fetchLines) {
  const long residentBefore = ResidentKb();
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
  state.counters["residentGrowthKB"] = double(ResidentKb() - residentBefore);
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
