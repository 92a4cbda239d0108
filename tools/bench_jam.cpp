// bench_jam: builds a JAM base of 100,000 messages (and one of 10,000) in a temporary directory and
// measures, as the reader uses it: opening the configuration, selecting the area and its first message,
// the flags of every message (the reader's walk when an area is entered), reading every header and text,
// and writing one message. Each step reports its time, the bytes it read through read calls and how far
// the peak resident memory grew; the floor is reading the base's four files from start to end.
// Run by hand: bench_jam
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "config/configrecord.h"
#include "formats/formattable.h"
#include "formats/jam/jam.h"
#include "model/mailpacket.h"
#include "model/openpacket.h"
#include "model/replies.h"
#include "platform/files.h"
#include "tools/builders/benchmeter.h"
#include "tools/builders/jam_builder.h"

namespace {

using builders::StatusKb;
using builders::BytesRead;
using builders::ResetPeak;

void Measure(const char* what, int messages, const std::function<void()>& step) {
  ResetPeak();
  const long rssBefore = StatusKb("VmRSS:");
  const long long readBefore = BytesRead();
  const auto start = std::chrono::steady_clock::now();
  step();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-34s %7d msgs %10.1f ms %14lld bytes read %8ld kB peak growth\n", what, messages, ms,
              BytesRead() - readBefore, StatusKb("VmHWM:") - rssBefore);
}

builders::JamBaseFiles BenchBase(int messages) {
  builders::JamBaseFiles base;
  base.messages.reserve(size_t(messages));
  for (int i = 0; i < messages; ++i) {
    builders::JamMessage m;
    m.from = "Sender " + std::to_string(i % 97);
    m.to = i % 50 == 0 ? "Bench User" : "All";
    m.subject = "Benchmark message " + std::to_string(i + 1);
    m.msgId = "2:221/" + std::to_string(i % 300) + " " + std::to_string(10000000 + i);
    m.extra = {{2000, "PID: bench 1.0"}, {2001, "221/1 2 3 4 5 6 7 8 9"}, {2002, "221/1"}};
    m.dateWritten = 1700000000u + uint32_t(i) * 60;
    for (int line = 0; line < 6; ++line)
      m.text += "Line " + std::to_string(line + 1) + " of a benchmark message, long enough to wrap once or twice "
                "when the screen is narrow.\r";
    m.text += "--- bench\r * Origin: Bench (2:221/1)\r";
    base.messages.push_back(std::move(m));
  }
  return base;
}

bool Run(int messages) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("bench_jam-" + std::to_string(::getpid()));
  fs::remove_all(root);
  for (const char* dir : {"work", "data", "reply", "bases"}) fs::create_directories(root / dir);
  const std::string basePath = (root / "bases" / "BENCH").string();
  if (!builders::WriteJamBase(BenchBase(messages), basePath)) return false;
  builders::JamConfigFile config;
  config.areas = {{"BENCH", basePath, 'E', 1}};
  const std::string configPath = (root / "BENCH.COR").string();
  if (!builders::WriteJamConfig(config, configPath)) return false;

  config::SetConfigDefaults(config::Cfg(), root.string() + "/");
  platform::SetFieldText(config::Cfg().workDir, (root / "work").string() + "/");
  platform::SetFieldText(config::Cfg().dataDir, (root / "data").string() + "/");
  platform::SetFieldText(config::Cfg().replyWorkDir, (root / "reply").string() + "/");
  platform::SetFieldText(config::Cfg().userName, "Bench User");
  formats::UsePacketFormat(formats::kJam);
  model::PacketState().packetBaseName = "BENCH";
  model::PacketState().archiverCode = 6;

  Measure("floor: the four files read whole", messages, [&] {
    char block[65536];
    for (const char* ext : {".jhr", ".jdx", ".jlr", ".jdt"}) {
      platform::File f(basePath + ext, "rb");
      while (f.Read(block, sizeof block) > 0) {
      }
    }
  });
  std::unique_ptr<model::MailPacket> packet = formats::CreateJamBase();
  Measure("open the configuration", messages, [&] {
    if (packet->Open(configPath) != model::kOpenOk) std::exit(1);
  });
  Measure("select the area, first message", messages, [&] {
    packet->SelectArea("1");
    packet->GetMessageFlags(1);
    packet->SelectMessage(1);
  });
  uint32_t personal = 0;
  Measure("flags of every message", messages, [&] {
    for (uint32_t n = 1; n <= uint32_t(messages); ++n)
      personal += (packet->GetMessageFlags(n) & model::kMsgPersonal) != 0;
  });
  uint64_t lines = 0;
  Measure("every header and text", messages, [&] {
    for (uint32_t n = 1; n <= uint32_t(messages); ++n) {
      packet->SelectMessage(n);
      packet->LoadText();
      lines += packet->message.lineCount;
      packet->FreeText();
    }
  });
  Measure("write one message", messages, [&] {
    std::FILE* f = std::fopen((root / "reply" / "00001.MSG").c_str(), "wb");
    std::fputs("A new message.\r\n", f);
    std::fclose(f);
    model::ReplyHeader& h = model::CurrentReplyHeader();
    h = model::ReplyHeader{};
    h.from = "Bench User";
    h.to = "All";
    h.subject = "New";
    h.areaTag = "1";
    h.fileName = "00001.MSG";
    packet->AddReply();
  });
  std::printf("  (%u personal, %llu lines, %u written)\n", personal, static_cast<unsigned long long>(lines),
              packet->replies.count);
  packet->Close();
  fs::remove_all(root);
  return true;
}

}  // namespace

int main() {
  for (int messages : {10000, 100000})
    if (!Run(messages)) return 1;
  return 0;
}
