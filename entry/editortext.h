// The internal editor's text: one entry per screen line, each ending soft (the paragraph was wrapped or
// joined and goes on in the next line) or hard, with the cursor and every change the keys make. Nothing
// here draws; entry/editor.cpp shows it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace entry {

// A line holding this many characters is wrapped before the next character goes in.
inline constexpr size_t kEditorWrapLength = 79;
// Loading takes file lines in pieces of at most this many characters; longer lines become several.
inline constexpr size_t kEditorLoadPiece = 81;

struct EditorLine {
  std::string text;
  bool continued = false;  // soft end
};

class EditorText {
 public:
  EditorText();  // one empty line, the cursor at its start

  // Reads the file; each line (or piece of a long line) becomes a line with a hard end. False, and the
  // text left as it was, when the file cannot be opened.
  bool Load(const std::string& fileName);
  // Writes the text anew: hard ends as CR, soft ends as one blank (none after a trailing blank), so that
  // each paragraph is one file line. False when the file cannot be created.
  bool Save(const std::string& fileName) const;
  // The text would be saved otherwise than it was loaded (or than the empty text it started as).
  bool Changed() const;

  // A character at the cursor, wrapping full lines first so that a paragraph re-flows.
  void InsertChar(char c);
  void InsertText(std::string_view text);
  // Enter: the text from the cursor on goes to a new line that takes over the current line's end.
  void SplitLine();
  // Deletes before the cursor; at column 0 joins the line to the previous one.
  void Backspace();
  // Ctrl-Y: removes the line; the last line is only emptied.
  void RemoveLine();

  void CursorUp();
  void CursorDown();
  void CursorLeft();
  void CursorRight();
  void CursorHome();
  void CursorEnd();

  const std::vector<EditorLine>& Lines() const { return lines_; }
  size_t CurrentLine() const { return line_; }
  size_t Column() const { return column_; }

 private:
  void WrapCurrentLine();
  // Moves the cursor back over n characters of the text stream, across line boundaries.
  void StepBack(size_t n);
  void LimitColumn();
  std::string SavedForm() const;

  std::vector<EditorLine> lines_;
  size_t line_ = 0;
  size_t column_ = 0;  // 0 = before the first character
  std::string loaded_;  // the saved form of the text as it was loaded
};

}  // namespace entry
