// bench_reader: the message reader on a headless screen. Opens an area of 24,000 messages (the header
// table, sorting by subject, the start position and the first message drawn), measures the header table
// alone (its time and its heap bytes per message) and pages through a message of 5,000 lines, on Blue
// Wave packets built in a temporary directory.
// Run by hand: bench_reader [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "config/configrecord.h"
#include "config/preferences.h"
#include "config/translation.h"
#include "formats/bluewave/bluewave.h"
#include "formats/formattable.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/records.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/headless_console.h"
#include "reader/messagereader.h"
#include "reader/sorting.h"
#include "tools/builders/bluewave_builder.h"
#include "ui/input.h"
#include "ui/keybindings.h"
#include "ui/screen.h"

namespace {

constexpr int kAreaMessages = 24000;
constexpr int kLongMessageLines = 5000;

struct Bench {
  std::filesystem::path root;
  std::string work;
  platform::HeadlessConsole* console = nullptr;
};

Bench& B() {
  static Bench bench;
  return bench;
}

// Subjects in no particular order, many of them shared, as threads are.
std::string SubjectOf(int n) {
  const unsigned mixed = unsigned(n) * 2654435761u;
  std::string subject = (mixed & 1) ? "Re: " : "";
  return subject + "Topic " + std::to_string((mixed >> 8) % 3000);
}

void WritePacket(const std::string& base, const builders::BwArea& area) {
  builders::BwPacket p;
  p.baseName = base;
  p.loginName = "Demo User";
  p.areas = {area};
  if (builders::WriteBlueWavePacket(p, B().work).empty()) {
    std::fprintf(stderr, "bench_reader: could not write %s\n", base.c_str());
    std::exit(1);
  }
}

void BuildPackets() {
  Bench& b = B();
  b.root = std::filesystem::temp_directory_path() / ("bench_reader-" + std::to_string(::getpid()));
  std::filesystem::remove_all(b.root);
  b.work = (b.root / "work").string() + "/";
  std::filesystem::create_directories(b.work);
  std::filesystem::create_directories(b.root / "data");

  builders::BwArea big{"1", "BIG", "Twenty-four thousand", builders::kBwAreaActive | builders::kBwAreaPost, 0, {}};
  big.messages.reserve(kAreaMessages);
  for (int n = 1; n <= kAreaMessages; ++n) {
    builders::BwMessage m;
    m.from = "Sender " + std::to_string(n % 211);
    m.subject = SubjectOf(n);
    m.text = "Message " + std::to_string(n) + "\nSecond line of the text.\n";
    big.messages.push_back(std::move(m));
  }
  WritePacket("BIG", big);

  builders::BwArea longArea{"1", "LONG", "Long message", builders::kBwAreaActive | builders::kBwAreaPost, 0, {}};
  builders::BwMessage m;
  m.from = "Writer";
  m.subject = "A long one";
  for (int line = 1; line <= kLongMessageLines; ++line)
    m.text += "Line " + std::to_string(line) + (line % 7 == 0 ? " > with *some* _marks_ in it" : " of the long text") +
              "\n";
  longArea.messages = {m};
  WritePacket("LONG", longArea);

  config::SetConfigDefaults(config::Cfg(), b.root.string() + "/");
  platform::SetFieldText(config::Cfg().workDir, b.work);
  platform::SetFieldText(config::Cfg().dataDir, (b.root / "data").string() + "/");
  config::Cfg().miscFlags |= config::kReaderScrollBar;
  // Straight into reading, sorted by subject.
  config::PreferenceRecord prefs = config::BuiltInPreferences();
  prefs.readFlags = prefs.readFlags & ~config::kPrefAutoTitleScan;
  prefs.readSort = 1;
  config::SavePreferences(1, "", "", prefs);
  config::ResetPreferences();
  config::ResetTranslationTables();

  std::filesystem::current_path(b.root);
  ui::WriteKeyBindings(ui::DefaultKeyBindings(), ui::kKeyFileName);
  auto console = std::make_unique<platform::HeadlessConsole>(80, 25);
  b.console = console.get();
  platform::SetActiveConsole(std::move(console));
  ui::ResetScreen(80, 25);
}

void OpenPacket(benchmark::State& state, const std::string& base) {
  model::PacketState() = model::OpenPacketState{};
  formats::UsePacketFormat(formats::kBlueWave);
  model::PacketState().packetBaseName = base;
  model::CurrentPacket() = formats::CreateBlueWavePacket();
  if (int result = model::CurrentPacket()->Open(B().work + base + "."); result != model::kOpenOk)
    state.SkipWithError(("Open returned " + std::to_string(result)).c_str());
}

void ClosePacket() {
  model::CurrentPacket()->Close();
  model::CurrentPacket().reset();
}

// Runs the reader on area 1 until its keys are used up.
void ReadArea() {
  try {
    reader::ReadMessages(1);
  } catch (const platform::KeysExhausted&) {
  }
}

// The text of a row as the reader last presented it.
std::string ShownRow(int y) {
  std::string row;
  for (int x = 1; x <= 80; ++x) row += char(B().console->CharAt(x, y));
  return row;
}

// A run that did not end where it should is no measurement.
void Expect(benchmark::State& state, const std::string& text) {
  for (int y = 1; y <= 25; ++y)
    if (ShownRow(y).find(text) != std::string::npos) return;
  state.SkipWithError(("the screen lacks \"" + text + "\"; row 2: " + ShownRow(2) + " row 7: " + ShownRow(7)).c_str());
}

void BM_OpenAreaOf24000SortedBySubject(benchmark::State& state) {
  OpenPacket(state, "BIG");
  for (auto _ : state) ReadArea();  // no keys: up to the first message on screen
  Expect(state, "/24000  #");
  Expect(state, "Message ");
  state.SetItemsProcessed(int64_t(state.iterations()) * kAreaMessages);
  ClosePacket();
}
BENCHMARK(BM_OpenAreaOf24000SortedBySubject)->Unit(benchmark::kMillisecond);

// The header table alone, as the reader builds it when it enters the area; the heap bytes it holds per
// message.
void BM_BuildHeaderTable(benchmark::State& state) {
  OpenPacket(state, "BIG");
  model::MailPacket& packet = *model::CurrentPacket();
  packet.SelectArea("1");
  size_t heapBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    model::HeaderTable() = model::HeaderTableState{};
    state.ResumeTiming();
    reader::BuildHeaderTable(packet, kAreaMessages);
    state.PauseTiming();
    heapBytes = model::HeaderTable().HeapBytes();
    if (!model::HeaderTable().valid) state.SkipWithError("no header table");
    state.ResumeTiming();
  }
  state.counters["tableBytesPerMessage"] = double(heapBytes) / kAreaMessages;
  model::HeaderTable() = model::HeaderTableState{};
  ClosePacket();
}
BENCHMARK(BM_BuildHeaderTable)->Unit(benchmark::kMillisecond);

// The sort alone, with every header in memory as the reader has them.
void BM_SortHeaderTableBySubject(benchmark::State& state) {
  OpenPacket(state, "BIG");
  model::MailPacket& packet = *model::CurrentPacket();
  packet.SelectArea("1");
  reader::BuildHeaderTable(packet, kAreaMessages);
  for (auto _ : state) {
    std::vector<uint32_t> order(kAreaMessages);
    std::iota(order.begin(), order.end(), 1u);
    reader::SortMessages(packet, order, reader::kBySubject);
    benchmark::DoNotOptimize(order.data());
  }
  model::HeaderTable() = model::HeaderTableState{};
  ClosePacket();
}
BENCHMARK(BM_SortHeaderTableBySubject)->Unit(benchmark::kMillisecond);

// Page Down from the first line to the end of a 5,000-line message (each page drawn with its scroll bar;
// each run loads the message's text anew).
void BM_PageThroughMessageOf5000Lines(benchmark::State& state) {
  OpenPacket(state, "LONG");
  const int pages = kLongMessageLines / 18 + 1;
  for (auto _ : state) {
    for (int i = 0; i < pages; ++i) B().console->PushExtended(ui::scan::PgDn);
    B().console->PushExtended(ui::scan::End);
    ReadArea();
  }
  Expect(state, "Line 5000 ");
  state.SetItemsProcessed(int64_t(state.iterations()) * pages);
  state.counters["pages"] = pages;
  ClosePacket();
}
BENCHMARK(BM_PageThroughMessageOf5000Lines)->Unit(benchmark::kMillisecond);

// Line Down 5,000 times: each key scrolls the area and draws one new row.
void BM_LineDownThroughMessageOf5000Lines(benchmark::State& state) {
  OpenPacket(state, "LONG");
  for (auto _ : state) {
    for (int i = 0; i < kLongMessageLines; ++i) B().console->PushExtended(ui::scan::Down);
    ReadArea();
  }
  Expect(state, "Line 5000 ");
  state.SetItemsProcessed(int64_t(state.iterations()) * kLongMessageLines);
  ClosePacket();
}
BENCHMARK(BM_LineDownThroughMessageOf5000Lines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BuildPackets();
  std::printf("packets: %d messages in one area; one message of %d lines\n", kAreaMessages, kLongMessageLines);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(B().root);
  return 0;
}
