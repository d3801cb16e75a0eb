#pragma once
// The text being edited, kept as the file's own bytes: a list of lines, each
// with the line end that followed it in the file, so that text saved without
// a change is the file byte for byte.

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sidewise {

// A place in the text: a line (from 0) and a byte offset into it.
struct TextPos {
  std::size_t line = 0;
  std::size_t column = 0;
  friend auto operator<=>(const TextPos&, const TextPos&) = default;
};

// One line's bytes without its line end; crlf says the line ended with CR LF
// rather than LF. The last line of a text has no line end and crlf means nothing.
struct TextLine {
  std::string bytes;
  bool crlf = false;
};

// A piece of text as lines: every line but the last ends with a line end.
using TextPiece = std::vector<TextLine>;

class TextBuffer {
 public:
  // The lines of the bytes, split at each LF (a CR before it belongs to the line end).
  explicit TextBuffer(std::string_view bytes = {});

  // The text as bytes, each line end as it was read or made.
  [[nodiscard]] std::string Bytes() const;

  [[nodiscard]] std::size_t LineCount() const { return lines_.size(); }
  [[nodiscard]] const std::string& Line(std::size_t line) const { return lines_[line].bytes; }
  [[nodiscard]] bool EndsWithCrlf(std::size_t line) const { return lines_[line].crlf; }
  [[nodiscard]] TextPos End() const { return {lines_.size() - 1, lines_.back().bytes.size()}; }

  // Puts the piece in at `at`; returns the place just after it.
  TextPos Insert(TextPos at, const TextPiece& piece);

  // The text from `from` up to `to` (from <= to).
  [[nodiscard]] TextPiece Extract(TextPos from, TextPos to) const;

  // Takes out the text from `from` up to `to` (from <= to).
  void Erase(TextPos from, TextPos to);

 private:
  std::vector<TextLine> lines_;
};

// Where a place in the text stands after an insertion from `at` to `end`. A
// place just at `at` moves with the text when `movesWithInsert` says so.
[[nodiscard]] TextPos AfterInsert(TextPos place, TextPos at, TextPos end, bool movesWithInsert);

// Where a place stands after the text from `from` up to `to` was taken out.
[[nodiscard]] TextPos AfterErase(TextPos place, TextPos from, TextPos to);

}  // namespace sidewise
