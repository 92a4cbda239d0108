#include "entry/editortext.h"

#include <algorithm>

#include "platform/files.h"

namespace entry {

EditorText::EditorText() : lines_(1) { loaded_ = SavedForm(); }

bool EditorText::Load(const std::string& fileName) {
  platform::File file;
  if (!file.Open(fileName, "rb")) return false;
  std::vector<EditorLine> loaded;
  std::string piece;
  bool afterFullPiece = false;  // the line end that follows a full piece belongs to it
  bool afterCr = false;         // an LF directly after a CR ends nothing more
  char buffer[4096];
  for (size_t got; (got = file.Read(buffer, sizeof buffer)) > 0;) {
    for (size_t k = 0; k < got; ++k) {
      const char c = buffer[k];
      if (c == '\r' || c == '\n') {
        const bool pairHalf = c == '\n' && afterCr;
        afterCr = c == '\r';
        if (pairHalf) continue;
        if (afterFullPiece && piece.empty())
          afterFullPiece = false;
        else
          loaded.push_back({std::move(piece), false});
        piece.clear();
        continue;
      }
      afterCr = false;
      afterFullPiece = false;
      piece += c;
      if (piece.size() == kEditorLoadPiece) {
        loaded.push_back({std::move(piece), false});
        piece.clear();
        afterFullPiece = true;
      }
    }
  }
  if (!piece.empty()) loaded.push_back({std::move(piece), false});
  if (!loaded.empty()) lines_ = std::move(loaded);
  line_ = 0;
  column_ = 0;
  loaded_ = SavedForm();
  return true;
}

bool EditorText::Save(const std::string& fileName) const {
  platform::File file;
  if (!file.Open(fileName, "wb")) return false;
  return file.Write(SavedForm()) && file.Flush();
}

bool EditorText::Changed() const { return SavedForm() != loaded_; }

std::string EditorText::SavedForm() const {
  std::string out;
  for (const EditorLine& line : lines_) {
    out += line.text;
    if (!line.continued)
      out += '\r';
    else if (line.text.empty() || line.text.back() != ' ')
      out += ' ';
  }
  return out;
}

void EditorText::InsertChar(char c) {
  while (lines_[line_].text.size() >= kEditorWrapLength) WrapCurrentLine();
  std::string& text = lines_[line_].text;
  column_ = std::min(column_, text.size());
  text.insert(column_, 1, c);
  ++column_;
}

void EditorText::InsertText(std::string_view text) {
  for (char c : text) InsertChar(c);
}

// The last word moves on to the next line (a soft following line takes it at its front, otherwise a new
// line opens), and the cursor stays with the character it stood before.
void EditorText::WrapCurrentLine() {
  const size_t wrapped = line_;
  const size_t oldColumn = column_;
  std::string& text = lines_[wrapped].text;
  const size_t oldLength = text.size();

  size_t i = oldLength;
  while (i > 0 && text[i - 1] == ' ') --i;
  while (i > 0 && text[i - 1] != ' ') --i;
  // i is just after the last blank before the last word; a blank in the first position does not count,
  // and without one the last character alone moves.
  const size_t cut = i > 1 ? i : oldLength - 1;
  std::string moved = text.substr(cut);
  text.resize(cut);
  const size_t newLength = cut;

  if (!lines_[wrapped].continued || wrapped + 1 >= lines_.size()) {
    lines_.insert(lines_.begin() + std::ptrdiff_t(wrapped) + 1, EditorLine{});
    lines_[wrapped].continued = true;
  }

  line_ = wrapped + 1;
  column_ = 0;
  InsertText(moved);
  const size_t endLine = line_, endColumn = column_;

  line_ = wrapped;
  column_ = oldColumn;
  if (oldColumn >= newLength) {
    line_ = endLine;
    column_ = endColumn;
    StepBack(oldLength - oldColumn);
  }
}

void EditorText::StepBack(size_t n) {
  while (n > column_ && line_ > 0) {
    n -= column_;
    --line_;
    column_ = lines_[line_].text.size();
  }
  column_ -= std::min(n, column_);
}

void EditorText::SplitLine() {
  EditorLine& current = lines_[line_];
  column_ = std::min(column_, current.text.size());
  EditorLine next{current.text.substr(column_), current.continued};
  current.text.resize(column_);
  current.continued = false;
  lines_.insert(lines_.begin() + std::ptrdiff_t(line_) + 1, std::move(next));
  ++line_;
  column_ = 0;
}

void EditorText::Backspace() {
  if (column_ > 0) {
    std::string& text = lines_[line_].text;
    column_ = std::min(column_, text.size());
    text.erase(column_ - 1, 1);
    --column_;
    return;
  }
  if (line_ == 0) return;

  // The line's text goes to the end of the previous line, re-flowing as it is typed in; the emptied
  // line stays below until the end, to take what does not fit.
  std::string taken = std::move(lines_[line_].text);
  lines_[line_].text.clear();
  const size_t joinLine = line_ - 1;
  const size_t emptied = line_;
  EditorLine& previous = lines_[joinLine];
  if (!previous.text.empty() && previous.text.back() != ' ') previous.text += ' ';
  previous.continued = true;

  line_ = joinLine;
  column_ = previous.text.size();
  InsertText(taken);
  // Back over the joined text to where it begins, which wrapping may have moved to a later line.
  StepBack(taken.size());

  if (lines_[emptied].text.empty()) {
    lines_[joinLine].continued = lines_[emptied].continued;
    lines_.erase(lines_.begin() + std::ptrdiff_t(emptied));
  }
}

void EditorText::RemoveLine() {
  if (line_ + 1 >= lines_.size())
    lines_[line_].text.clear();
  else
    lines_.erase(lines_.begin() + std::ptrdiff_t(line_));
  LimitColumn();
}

void EditorText::CursorUp() {
  if (line_ > 0) --line_;
  LimitColumn();
}

void EditorText::CursorDown() {
  if (line_ + 1 < lines_.size()) ++line_;
  LimitColumn();
}

void EditorText::CursorLeft() {
  if (column_ > 0) --column_;
}

void EditorText::CursorRight() {
  if (column_ < lines_[line_].text.size()) ++column_;
}

void EditorText::CursorHome() { column_ = 0; }

void EditorText::CursorEnd() { column_ = lines_[line_].text.size(); }

void EditorText::LimitColumn() { column_ = std::min(column_, lines_[line_].text.size()); }

}  // namespace entry
