// bench_omen: builds an OMEN packet of 100,000 messages in 50 boards (every 50th to the user) in a
// temporary directory and measures opening it as the packet manager does after unpacking: the newmsg
// conversion into msgs.idx, msgs.dat and msgs.mix and the flags file. It reports the time against the
// floor (reading the newmsg and system files from start to end), the bytes read through read calls
// against the newmsg file's size (one sequential pass reads it once) and how far the resident memory
// grew while it ran. Run by hand: bench_omen [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "config/configrecord.h"
#include "formats/formattable.h"
#include "formats/omen/omen.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "platform/files.h"
#include "tools/builders/bench_packets.h"
#include "tools/builders/omen_builder.h"

namespace {

constexpr int kBoards = 50;
constexpr int kMessages = 100000;

struct BenchPacket {
  std::filesystem::path root;
  std::string work;
  int64_t newmsgBytes = 0;
};

BenchPacket& Packet() {
  static BenchPacket packet;
  return packet;
}

void BuildPacket() {
  BenchPacket& b = Packet();
  b.root = std::filesystem::temp_directory_path() / ("bench_omen-" + std::to_string(::getpid()));
  std::filesystem::remove_all(b.root);
  b.work = (b.root / "work").string() + "/";
  std::filesystem::create_directories(b.work);
  std::filesystem::create_directories(b.root / "data");

  builders::OmenPacket p;
  for (int i = 1; i <= kBoards; ++i) p.boards.push_back({uint16_t(i), 0x41, "Board", "Board " + std::to_string(i)});
  std::vector<std::string> written = builders::WriteOmenPacket(p, b.work);  // the small files, no messages
  builders::OmenMessageWriter writer;
  bool ok = !written.empty() && writer.Open(b.work + "NEWMSGAB.TXT");
  const std::string text = "A line of the message text, as boards write them, long enough to count.\n"
                           "And a second line.\n\nRegards,\nSomeone\n";
  for (int n = 0; ok && n < kMessages; ++n) {
    builders::OmenMessage m;
    m.board = uint16_t(n / (kMessages / kBoards) + 1);  // board by board, as a board writes them
    m.boardName = "Board";
    m.from = "Sender " + std::to_string(n % 97);
    m.to = n % 50 == 0 ? builders::kBenchUser : "All";
    m.subject = "Subject of message " + std::to_string(n + 1);
    m.replyTo = n > 0 && n % 3 == 0 ? uint32_t(n) : 0;
    m.text = text;
    ok = writer.Add(m);
  }
  if (!ok || !writer.Close()) {
    std::fprintf(stderr, "bench_omen: could not write the packet\n");
    std::exit(1);
  }
  b.newmsgBytes = platform::FileSize(b.work + "NEWMSGAB.TXT");
  platform::SetFieldText(config::Cfg().workDir, b.work);
  platform::SetFieldText(config::Cfg().dataDir, (b.root / "data").string() + "/");
  platform::SetFieldText(config::Cfg().userName, builders::kBenchUser);
  formats::UsePacketFormat(formats::kOmen);
  model::PacketState().omenId = "ab";
  model::PacketState().packetBaseName = "omenab";
}

// Bytes the process has read through read calls so far.
long long ReadBytes() {
  long long rchar = 0;
  if (std::FILE* f = std::fopen("/proc/self/io", "r")) {
    char key[64];
    long long value = 0;
    while (std::fscanf(f, "%63s %lld", key, &value) == 2)
      if (std::string(key) == "rchar:") rchar = value;
    std::fclose(f);
  }
  return rchar;
}

void BM_OpenConverting(benchmark::State& state) {
  const double floorMs = builders::SequentialReadMs({Packet().work + "NEWMSGAB.TXT", Packet().work + "SYSTEMAB.BBS"});
  double openMs = 0;
  long long readBytes = 0;
  long growthKb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform::RemoveFile(Packet().work + "omenab.xti");
    model::PacketState().packetBaseName = "omenab";
    const long before = builders::ResidentKb();
    const long long readBefore = ReadBytes();
    const auto start = std::chrono::steady_clock::now();
    state.ResumeTiming();
    auto packet = formats::CreateOmenPacket();
    if (int result = packet->Open(Packet().work + "omenab."); result != model::kOpenOk)
      state.SkipWithError(("Open returned " + std::to_string(result)).c_str());
    state.PauseTiming();
    openMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    readBytes = ReadBytes() - readBefore;
    growthKb = std::max(growthKb, builders::ResidentKb() - before);
    packet->Close();
    state.ResumeTiming();
  }
  const double meanMs = state.iterations() ? openMs / double(state.iterations()) : 0;
  state.counters["messages"] = kMessages;
  state.counters["floorMs"] = floorMs;
  state.counters["ratioToFloor"] = floorMs > 0 ? meanMs / floorMs : 0;
  // Reading newmsg once gives about 1; making the flags file reads msgs.idx's addressees as well.
  state.counters["readPerNewmsgByte"] = Packet().newmsgBytes ? double(readBytes) / double(Packet().newmsgBytes) : 0;
  state.counters["residentGrowthKB"] = double(growthKb);
}
BENCHMARK(BM_OpenConverting)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BuildPacket();
  std::printf("packet: %d boards, %d messages, newmsg %lld bytes\n", kBoards, kMessages,
              static_cast<long long>(Packet().newmsgBytes));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Packet().root);
  return 0;
}
