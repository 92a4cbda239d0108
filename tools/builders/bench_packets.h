// The large packets the benchmarks and the start-up timing measure, the same for every tool: QWK
// packets of 20 conferences (with or without the board's .NDX files) and a Blue Wave packet of 50 areas
// of 100,000 messages, every 50th message to the user.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace builders {

inline constexpr int kBenchQwkConferences = 20;
inline constexpr int kBenchBwAreas = 50;
inline constexpr int kBenchBwMessages = 100000;
inline constexpr const char* kBenchUser = "Demo User";

// Conference numbers as message networks give them: a few below 256, most in the thousands.
inline uint16_t BenchQwkConference(int i) { return uint16_t(i < 4 ? i : 1000 + i); }

// Header blocks of each conference's messages, in message order.
using QwkBlocks = std::map<uint16_t, std::vector<uint32_t>>;

// Writes MESSAGES.DAT and CONTROL.DAT of the QWK packet "BENCH" of that many messages into dir (ending
// with the separator), conference by conference as a door writes them; false when a file could not be
// written.
bool WriteBenchQwk(const std::string& dir, int messages, QwkBlocks& blocks);
// Writes the board's .NDX files for the blocks into dir.
bool WriteBenchQwkNdx(const std::string& dir, const QwkBlocks& blocks);

// Writes the Blue Wave packet "BENCH" (.INF, .MIX, .FTI, .DAT) into dir; the paths written, empty when a
// file could not be written.
std::vector<std::string> WriteBenchBlueWave(const std::string& dir);

}  // namespace builders

namespace builders {

// The floor an opening is measured against: the milliseconds it takes to read the files from start to
// end in 64 KB pieces (hot cache), the best of five runs.
double SequentialReadMs(const std::vector<std::string>& files);

// The process's resident memory now, in kilobytes.
long ResidentKb();

}  // namespace builders
