#pragma once
// The text being edited, as a piece table: the file's bytes, read once into a
// block that never changes, a second block to which typed text is only ever
// appended, and the text as a sequence of pieces, each a run of bytes of one
// of the two blocks. Text saved without a change is the file byte for byte.
//
// Each piece knows its line feeds, and every piece of the file's block holds
// at most kMaxPieceBytes: a place is found by a binary search over the pieces
// and a scan of one piece at most, so no command costs in proportion to the
// size of the file. Lines are read back as views; a line that lies in one run
// of one block is shown in place, and only a line made of several pieces is
// put together in a copy.

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "editor/byte_block.h"

namespace sidewise {

// A place in the text: a line (from 0) and a byte offset into it.
struct TextPos {
  std::size_t line = 0;
  std::size_t column = 0;
  friend auto operator<=>(const TextPos&, const TextPos&) = default;
};

// A run of bytes of one block.
struct Piece {
  bool added = false;  // of the block of typed text, else of the file's block
  std::size_t start = 0;
  std::size_t length = 0;
  std::size_t lineFeeds = 0;
};

// A stretch of text as the pieces that hold it: what Extract and Erase give
// and Insert takes. Cheap to keep: the bytes stay in their blocks.
struct TextPiece {
  std::vector<Piece> pieces;
  std::size_t length = 0;
};

inline constexpr std::size_t kMaxPieceBytes = std::size_t{16} * 1024;

class TextBuffer {
 public:
  TextBuffer() = default;
  // The text of a file's bytes; the buffer keeps the block.
  explicit TextBuffer(ByteBlock file);

  [[nodiscard]] std::size_t Size() const { return size_; }
  [[nodiscard]] std::size_t LineCount() const { return lineFeeds_ + 1; }
  // The line's bytes without its line end (LF, or CR LF). The view holds
  // until the text changes or Line is asked again.
  [[nodiscard]] std::string_view Line(std::size_t line) const;
  [[nodiscard]] bool EndsWithCrlf(std::size_t line) const;
  [[nodiscard]] TextPos End() const { return PosOf(size_); }

  // A place as a byte offset into the whole text, and back.
  [[nodiscard]] std::size_t OffsetOf(TextPos at) const { return LineStart(at.line) + at.column; }
  [[nodiscard]] TextPos PosOf(std::size_t offset) const;

  // The bytes as a piece of their own, put at the end of the block of typed
  // text; Insert puts it into the text.
  [[nodiscard]] TextPiece Store(std::string_view bytes);

  // Puts the piece in at `at`; returns the place just after it.
  TextPos Insert(TextPos at, const TextPiece& piece);

  // The text from `from` up to `to` (from <= to).
  [[nodiscard]] TextPiece Extract(TextPos from, TextPos to) const;

  // Takes out the text from `from` up to `to` (from <= to) and gives it.
  TextPiece Erase(TextPos from, TextPos to);

  // The whole text in order, as runs of bytes: for writing it out. The views
  // hold until the text changes.
  [[nodiscard]] std::vector<std::string_view> Runs() const;
  [[nodiscard]] std::string Bytes() const;

 private:
  [[nodiscard]] const char* Data(const Piece& piece) const;
  void BuildIndex() const;
  [[nodiscard]] std::size_t PieceAt(std::size_t offset) const;
  [[nodiscard]] std::size_t LineStart(std::size_t line) const;
  // The start of the line after the one that starts at `start`: found in the
  // piece of `start` when its line feed is there, else as LineStart.
  [[nodiscard]] std::size_t NextStart(std::size_t line, std::size_t start) const;
  // The same, only within the piece of `start`, else npos.
  [[nodiscard]] std::size_t NextLineStart(std::size_t start) const;
  [[nodiscard]] char ByteAt(std::size_t offset) const;
  // Makes a piece boundary at the offset; gives the index of the piece that
  // starts there (the count of pieces at the end).
  std::size_t SplitAt(std::size_t offset);
  [[nodiscard]] TextPiece Copy(std::size_t from, std::size_t to) const;
  void Changed();

  ByteBlock file_;
  std::string added_;
  std::vector<Piece> pieces_;
  std::size_t size_ = 0;
  std::size_t lineFeeds_ = 0;

  // Where each piece starts, as a byte offset and as the line feeds before
  // it, one more entry for the end; rebuilt when first needed after a change.
  mutable std::vector<std::size_t> pieceOffsets_;
  mutable std::vector<std::size_t> pieceLines_;
  mutable bool indexBuilt_ = false;
  // The last line start found, so that lines asked in order are found by a
  // short scan.
  mutable std::size_t hintLine_ = 0;
  mutable std::size_t hintOffset_ = 0;
  mutable std::string lineCopy_;
};

// Where a place in the text stands after an insertion from `at` to `end`. A
// place just at `at` moves with the text when `movesWithInsert` says so.
[[nodiscard]] TextPos AfterInsert(TextPos place, TextPos at, TextPos end, bool movesWithInsert);

// Where a place stands after the text from `from` up to `to` was taken out.
[[nodiscard]] TextPos AfterErase(TextPos place, TextPos from, TextPos to);

}  // namespace sidewise
