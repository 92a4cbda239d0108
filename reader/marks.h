// Flags and marks of the message flag word: the header toggles of the reader (the bit's name redrawn at
// its header place) and the list toggles of the title scan. Every toggle writes the word back to the
// packet at once, so it survives closing the packet.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/picklist.h"

namespace reader {

// Header toggles. message is the shown message's number in the current area (whose area is selected);
// flagWord is the reader's copy of its flag word, flipped and written with SetMessageFlags. The bit's name
// is drawn again at its place in the header, in the colour of its new state.
void ToggleRead(uint32_t message, uint16_t& flagWord);
void ToggleReplied(uint32_t message, uint16_t& flagWord);
void ToggleSaved(uint32_t message, uint16_t& flagWord);
void TogglePrinted(uint32_t message, uint16_t& flagWord);
void ToggleReplyMark(uint32_t message, uint16_t& flagWord);
void ToggleSaveMark(uint32_t message, uint16_t& flagWord);
void TogglePrintMark(uint32_t message, uint16_t& flagWord);
void ToggleDelMark(uint32_t message, uint16_t& flagWord);

// Reader commands 37 to 44 ("Toggle 'Reply' mark" .. "Toggle 'Printed' flag") run the matching toggle
// above; false for any other command number. Moving on after the Del mark is the reader's business.
bool RunToggleCommand(int command, uint32_t message, uint16_t& flagWord);

// List toggles: flip one bit of the low byte (flag) or of the high byte (mark) of message's flag word in
// the current area and write it back; the new word. The list draws the row again itself.
uint16_t ToggleListFlag(uint32_t message, uint8_t bit);
uint16_t ToggleListMark(uint32_t message, uint8_t bit);

// Binds the title scan's toggle keys on list: "*" Read, "~" Replied, Ctrl-R Reply mark, Ctrl-S Save mark,
// Ctrl-P Print mark, Delete Del mark. selectMessage makes the message at a view position current (its
// area selected, for the index views) and gives its number in that area, or 0 to do nothing.
void AddListToggleKeys(ui::PickList& list, std::function<uint32_t(uint32_t position)> selectMessage);

}  // namespace reader
