// The windows that wait: errors, notices, and the question that creates a missing directory.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

// "Error!" window with the message; waits for a key. Nothing for an empty message. A message too long for
// one row of the screen is wrapped inside it.
void ErrorBox(const std::string& message);
// An untitled window with the text, shown until a key or the seconds pass.
void NoticeBox(const std::string& text, int seconds, uint8_t frameAttr, uint8_t titleAttr, uint8_t textAttr);
// The information colour set with text in entry 42, and the error set.
void InfoNotice(const std::string& text, int seconds);
void ErrorNotice(const std::string& text, int seconds);
// "Path not found" / "Create it? (Y/n)": 1 created, 0 declined.
uint8_t AskCreatePath(const std::string& path);

}  // namespace ui
