// The real program in a terminal that changes its size: three copies on three installations with the same
// packet, one started at 100 x 32 and resized to 132 x 50 and to 80 x 25 on each screen, and one started at
// each of those sizes. After the same keys, the resized copy must show exactly what the fresh copy of that
// size shows: nothing left of the old picture, one clock, the frames at the new edges.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/language.h"
#include "support/fixture.h"
#include "support/tmux.h"
#include "tests/support/bluewave_fixture.h"
#include "tests/support/reader_fixture.h"
#include "tests/support/walks.h"
#include "tools/builders/bluewave_builder.h"
#include "ui/screen.h"

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::TmuxSession;
using testsupport::ShownText;

namespace {

struct Size {
  int columns, rows;
};
constexpr Size kStart{100, 32};
constexpr Size kTargets[] = {{132, 50}, {80, 25}};

// Paragraphs longer than any width, so that the reader wraps them anew at each size, and more lines than
// the tallest screen holds.
std::string LongWelcome() {
  std::string text = "Hello Demo User,\n";
  for (int p = 1; p <= 12; ++p) {
    for (int w = 1; w <= 40; ++w) text += "word" + std::to_string(p) + "." + std::to_string(w) + " ";
    text += "\n";
  }
  return text;
}

std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  size_t start = 0;
  while (start < screen.size()) {
    size_t end = screen.find('\n', start);
    if (end == std::string::npos) end = screen.size();
    rows.push_back(screen.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

// Where a running time ("12:34:56") starts in the row, from position from on; npos when none does.
size_t FindTime(const std::string& row, size_t from = 0) {
  auto digit = [&](size_t i) { return i < row.size() && row[i] >= '0' && row[i] <= '9'; };
  for (size_t i = from; i + 8 <= row.size(); ++i)
    if (digit(i) && digit(i + 1) && row[i + 2] == ':' && digit(i + 3) && digit(i + 4) && row[i + 5] == ':' &&
        digit(i + 6) && digit(i + 7))
      return i;
  return std::string::npos;
}

// The screen with the running time on row 1 masked, so that two copies compare whatever second it is.
std::string Masked(const std::string& screen) {
  std::vector<std::string> rows = Rows(screen);
  if (!rows.empty())
    for (size_t at = FindTime(rows[0]); at != std::string::npos; at = FindTime(rows[0], at + 8))
      rows[0].replace(at, 8, "hh:mm:ss");
  std::string out;
  for (const auto& row : rows) out += row + "\n";
  return out;
}

int ClocksOnRowOne(const std::string& screen) {
  const std::vector<std::string> rows = Rows(screen);
  int n = 0;
  if (!rows.empty())
    for (size_t at = FindTime(rows[0]); at != std::string::npos; at = FindTime(rows[0], at + 8)) ++n;
  return n;
}

// The screen once two looks a moment apart agree (the program has drawn all of it).
std::string Settled(TmuxSession& tmux) {
  std::string last = Masked(tmux.VisibleScreen()), now;
  tmux.WaitUntil([&] {
    now = Masked(tmux.VisibleScreen());
    return std::exchange(last, now) == now;
  });
  return now;
}

// The copy that is resized and one fresh copy per target size.
class Copies {
 public:
  Copies() {
    for (auto& home : homes_) {
      home = std::make_unique<TempDir>();
      testsupport::PrepareReaderInstallation(*home);
    }
    builders::BwPacket bw = testsupport::SampleBwPacket();
    bw.areas[0].messages[0].text = LongWelcome();
    const std::string packet = homes_[0]->file("download/MYBBS.SU1");
    EXPECT_TRUE(builders::ZipBlueWavePacket(bw, homes_[0]->file("scratch") + "/", packet));
    // The same file with the same time: the packet lists must agree to the minute.
    for (size_t i = 1; i < homes_.size(); ++i) {
      const std::string copy = homes_[i]->file("download/MYBBS.SU1");
      fs::copy_file(packet, copy);
      fs::last_write_time(copy, fs::last_write_time(packet));
    }
    resized_ = std::make_unique<TmuxSession>(homes_[0]->dir(), std::vector<std::string>{testsupport::Cor386Path()},
                                             kStart.columns, kStart.rows);
    for (size_t i = 0; i < fresh_.size(); ++i)
      fresh_[i] = std::make_unique<TmuxSession>(homes_[i + 1]->dir(),
                                                std::vector<std::string>{testsupport::Cor386Path()},
                                                kTargets[i].columns, kTargets[i].rows);
  }

  // The same keys to every copy; then each must show the text.
  void Keys(const std::string& keys, const std::string& shown) { Send(keys, shown, false); }
  void Type(const std::string& text, const std::string& shown) { Send(text, shown, true); }
  void WaitAll(const std::string& shown) {
    for (TmuxSession* tmux : All()) ASSERT_TRUE(tmux->WaitFor(shown)) << shown << "\n" << tmux->Screen();
  }

  // On the screen every copy shows now: the resized copy goes to each target size and back, and must then
  // look like the fresh copy of that size, and like itself before.
  void ExpectResizesRedraw(const std::string& where) {
    const std::string before = Settled(*resized_);
    for (size_t i = 0; i < fresh_.size(); ++i) {
      const Size size = kTargets[i];
      const std::string label = where + " at " + std::to_string(size.columns) + "x" + std::to_string(size.rows);
      resized_->Resize(size.columns, size.rows);
      std::string got, want;
      const bool same = resized_->WaitUntil([&] {
        got = resized_->VisibleScreen();
        want = fresh_[i]->VisibleScreen();
        return Masked(got) == Masked(want);
      });
      EXPECT_TRUE(same) << label << "\n--- resized:\n" << got << "--- fresh:\n" << want;
      EXPECT_EQ(Rows(got).size(), size_t(size.rows)) << label;
      EXPECT_EQ(ClocksOnRowOne(got), ClocksOnRowOne(want)) << label << "\n" << got;
      EXPECT_LE(ClocksOnRowOne(got), 1) << label << "\n" << got;

      ExpectBackAtStart(before, where);
    }
  }

  // Below 80 x 25 the resized copy shows a notice and takes no keys; grown again, it shows the screen as it
  // was.
  void ExpectTooSmallKeepsTheScreen(const std::string& where, const std::string& key) {
    const std::string before = Settled(*resized_);
    resized_->Resize(70, 20);
    ASSERT_TRUE(resized_->WaitUntil([&] {
      return resized_->VisibleScreen().find("at least 80 x 25.") != std::string::npos;
    })) << where << "\n" << resized_->VisibleScreen();
    EXPECT_NE(resized_->VisibleScreen().find("The terminal has 70 x 20 characters; Corvalind/386 needs"),
              std::string::npos)
        << resized_->VisibleScreen();
    resized_->Keys(key);
    ExpectBackAtStart(before, where);
  }

 private:
  // Back at 100 x 32 the resized copy shows what it showed there before.
  void ExpectBackAtStart(const std::string& before, const std::string& where) {
    resized_->Resize(kStart.columns, kStart.rows);
    std::string back;
    const bool restored = resized_->WaitUntil([&] {
      back = Masked(resized_->VisibleScreen());
      return back == before;
    });
    EXPECT_TRUE(restored) << where << " back at 100x32\n--- now:\n" << back << "--- before:\n" << before;
  }

  void Send(const std::string& keys, const std::string& shown, bool literal) {
    for (TmuxSession* tmux : All()) {
      if (literal)
        tmux->Type(keys);
      else
        tmux->Keys(keys);
    }
    WaitAll(shown);
  }
  std::vector<TmuxSession*> All() { return {resized_.get(), fresh_[0].get(), fresh_[1].get()}; }

  std::array<std::unique_ptr<TempDir>, 3> homes_;
  std::unique_ptr<TmuxSession> resized_;
  std::array<std::unique_ptr<TmuxSession>, 2> fresh_;
};

}  // namespace

TEST(WholeProgram, EveryScreenRedrawsItselfForANewTerminalSize) {
  Copies copies;
  ASSERT_NO_FATAL_FAILURE(copies.WaitAll(config::GetLanguageText(0)));

  ASSERT_NO_FATAL_FAILURE(copies.Keys("Enter", "MYBBS    SU1"));
  copies.ExpectResizesRedraw("packet list");
  // Escape would leave the list.
  ASSERT_NO_FATAL_FAILURE(copies.ExpectTooSmallKeepsTheScreen("packet list", "Escape"));

  ASSERT_NO_FATAL_FAILURE(copies.Keys("Enter", ShownText(18)));
  copies.ExpectResizesRedraw("packet menu");
  ASSERT_NO_FATAL_FAILURE(copies.Keys("Enter", "C Programming"));
  copies.ExpectResizesRedraw("area list");

  ASSERT_NO_FATAL_FAILURE(copies.Keys("Enter", "1/3  #101"));
  copies.ExpectResizesRedraw("reader");
  ASSERT_NO_FATAL_FAILURE(copies.Keys("t", "Anna Virtanen"));
  copies.ExpectResizesRedraw("title scan");
  ASSERT_NO_FATAL_FAILURE(copies.Keys("Enter", "1/3  #101"));

  ASSERT_NO_FATAL_FAILURE(copies.Keys("R", "Reply in Main Board"));
  ASSERT_NO_FATAL_FAILURE(copies.Keys("F10", "ML> Hello Demo User,"));
  ASSERT_NO_FATAL_FAILURE(copies.Type("Thanks for the long welcome.", "Thanks for the long welcome."));
  copies.ExpectResizesRedraw("editor");
}
