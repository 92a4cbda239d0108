// A console without a terminal: the cells stay in memory, keys come from a queue the test fills, and the
// screen can be dumped as text. Waiting for a key with an empty queue ends the screen under test by
// throwing KeysExhausted, which only tests catch.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace platform {

struct KeysExhausted {};

class HeadlessConsole : public Console {
 public:
  explicit HeadlessConsole(int columns = 80, int rows = 25);

  // Input script.
  void PushKey(uint8_t ch);
  void PushExtended(uint8_t scan);
  void PushText(std::string_view text);
  // n key waits that see no key, each one moving the fake clock (when set) on by a second.
  void PushIdleSeconds(int n);
  // The terminal changes its size at this point of the script (as a window change, seen by a key wait).
  void PushResize(int columns, int rows);
  size_t PendingInput() const { return queue_.size(); }

  // What was last presented.
  std::string Row(int y) const;                 // 1-based row as UTF-8
  std::string Dump(bool withAttributes = false) const;
  uint8_t CharAt(int x, int y) const;
  uint8_t AttrAt(int x, int y) const;
  const CursorState& Cursor() const { return cursor_; }
  int BellCount() const { return bells_; }
  int SuspendCount() const { return suspends_; }
  // The last banner shown on the handed-over terminal, and its attribute.
  const std::string& Banner() const { return banner_; }
  uint8_t BannerAttribute() const { return bannerAttribute_; }
  void Resize(int columns, int rows);
  // The screen as it stood each time a key was taken (what the user saw when pressing it).
  void RecordScreens(bool on) { recording_ = on; }
  const std::vector<std::string>& Screens() const { return screens_; }
  // True when some recorded screen holds the text.
  bool SawText(std::string_view text) const;

  int Columns() const override { return columns_; }
  int Rows() const override { return rows_; }
  // A request is followed at once, unless the console ignores requests as most terminals do.
  void RequestSize(int columns, int rows) override {
    ++sizeRequests_;
    if (!ignoreSizeRequests_) Resize(columns, rows);
  }
  int SizeRequests() const { return sizeRequests_; }
  void IgnoreSizeRequests(bool on) { ignoreSizeRequests_ = on; }
  bool TakeResized() override;
  void Present(const uint16_t* cells, int columns, int rows, const CursorState& cursor) override;
  bool WaitInput(int timeoutMs) override;
  bool TakeKey(KeyEvent& key) override;
  void Bell() override { ++bells_; }
  void Suspend() override { ++suspends_; }
  void Resume() override {}
  void ShowBanner(const std::string& text, uint8_t attribute) override {
    banner_ = text;
    bannerAttribute_ = attribute;
  }
  void Shutdown() override {}

 private:
  struct Entry {
    enum Kind : uint8_t { Key, Idle, Resize } kind = Key;
    KeyEvent key;
    int columns = 0, rows = 0;
  };
  int columns_, rows_;
  bool resized_ = false;
  std::vector<uint16_t> cells_;
  CursorState cursor_;
  std::deque<Entry> queue_;
  bool recording_ = false;
  std::vector<std::string> screens_;
  int bells_ = 0;
  int sizeRequests_ = 0;
  bool ignoreSizeRequests_ = false;
  int suspends_ = 0;
  std::string banner_;
  uint8_t bannerAttribute_ = 0;
};

}  // namespace platform
