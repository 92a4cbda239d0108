// Walks through the real program's screens that many whole-program tests take alike. Each step waits for
// the screen it leads to, so the test goes on from there; call the steps inside ASSERT_NO_FATAL_FAILURE.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "config/language.h"
#include "tests/support/tmux.h"
#include "ui/screen.h"

namespace testsupport {

// A language text as the screen shows it, without the "~" that marks its hot letter.
inline std::string ShownText(int text) { return ui::HotTextPlain(config::GetLanguageText(text)); }
// Whether a screen shows text.
inline bool Has(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

// From the main menu through the packet list: the packet listed as listed chosen, nothing waited for after.
inline void ChooseFromThePacketList(TmuxSession& tmux, const std::string& listed) {
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(listed)) << tmux.Screen();
  tmux.Keys("Enter");
}

// From the main menu through the packet list into the packet menu of the packet listed as listed.
inline void OpenThePacket(TmuxSession& tmux, const std::string& listed) {
  ASSERT_NO_FATAL_FAILURE(ChooseFromThePacketList(tmux, listed));
  ASSERT_TRUE(tmux.WaitFor(ShownText(18))) << tmux.Screen();
}

// From the packet menu into the area list, until it shows shown.
inline void ToTheAreaList(TmuxSession& tmux, const std::string& shown) {
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(shown)) << tmux.Screen();
}

// From the start (the main menu waited for) through the packet list and the packet menu into the area
// list, until it shows shown.
inline void OpenToTheAreaList(TmuxSession& tmux, const std::string& listed, const std::string& shown) {
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(OpenThePacket(tmux, listed));
  ASSERT_NO_FATAL_FAILURE(ToTheAreaList(tmux, shown));
}

// Esc from the reader (or a screen opened from it) back to the area list.
inline void BackToTheAreaList(TmuxSession& tmux) {
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(21))) << tmux.Screen();
}

// Esc from the area list (or another screen opened from the packet menu) back to the packet menu.
inline void BackToThePacketMenu(TmuxSession& tmux) {
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(ShownText(18))) << tmux.Screen();
}

// From the packet menu to the close window of packetFileName (any packet when empty), which is accepted;
// nothing waited for after.
inline void AcceptTheCloseWindow(TmuxSession& tmux, const std::string& packetFileName = "") {
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(48) + packetFileName)) << tmux.Screen();
  tmux.Keys("Enter");
}

// From the packet menu through the close window, which closes the packet, back to the main menu.
inline void CloseThePacket(TmuxSession& tmux, const std::string& packetFileName = "") {
  ASSERT_NO_FATAL_FAILURE(AcceptTheCloseWindow(tmux, packetFileName));
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(0))) << tmux.Screen();
}

// From the main menu through the quit question to the program's end, with exit status 0.
inline void QuitFromTheMainMenu(TmuxSession& tmux) {
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor(config::GetLanguageText(5))) << tmux.Screen();
  tmux.Keys("Enter");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

// From the area list: the packet closed through the close window, and the program quit.
inline void CloseAndQuit(TmuxSession& tmux, const std::string& packetFileName) {
  ASSERT_NO_FATAL_FAILURE(BackToThePacketMenu(tmux));
  ASSERT_NO_FATAL_FAILURE(CloseThePacket(tmux, packetFileName));
  ASSERT_NO_FATAL_FAILURE(QuitFromTheMainMenu(tmux));
}

// In the open editor: line typed, until the screen shows it.
inline void TypeInTheEditor(TmuxSession& tmux, const std::string& line) {
  ASSERT_TRUE(tmux.WaitFor("Ctrl-X = Save")) << tmux.Screen();
  tmux.Type(line);
  ASSERT_TRUE(tmux.WaitFor(line)) << tmux.Screen();
}

// Ctrl-X in the editor, then "save message" in the after-edit menu; nothing waited for after.
inline void SaveFromTheEditor(TmuxSession& tmux) {
  tmux.Keys("C-x");
  ASSERT_TRUE(tmux.WaitFor(ShownText(160))) << tmux.Screen();
  tmux.Keys("m");
}

// R in the reader: the header screen of a reply in area.
inline void StartTheReply(TmuxSession& tmux, const std::string& area) {
  tmux.Keys("R");
  ASSERT_TRUE(tmux.WaitFor("Reply in " + area)) << tmux.Screen();
}

// A reply to the message shown in area: one line typed in the editor and saved, until the header screen
// is gone.
inline void WriteReply(TmuxSession& tmux, const std::string& area, const std::string& line) {
  ASSERT_NO_FATAL_FAILURE(StartTheReply(tmux, area));
  tmux.Keys("F10");
  ASSERT_NO_FATAL_FAILURE(TypeInTheEditor(tmux, line));
  ASSERT_NO_FATAL_FAILURE(SaveFromTheEditor(tmux));
  const std::string header = "Reply in " + area;
  ASSERT_TRUE(tmux.WaitUntil([&] { return tmux.Screen().find(header) == std::string::npos; })) << tmux.Screen();
}

}  // namespace testsupport
