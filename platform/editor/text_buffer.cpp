/*
 * Splits bytes into lines, edits them in place and joins them back with each line's own line end.
 * The list holds at least one line, even for empty bytes, and End relies on that. After Insert or
 * Erase, AfterInsert and AfterErase carry a stored place over the same change, given the places
 * that the edit used or returned.
 */
#include "platform/editor/text_buffer.h"

namespace sidewise {

TextBuffer::TextBuffer(std::string_view bytes) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t lf = bytes.find('\n', start);
    if (lf == std::string_view::npos) {
      lines_.push_back(TextLine{std::string(bytes.substr(start)), false});
      return;
    }
    // Without lf > start, a text that begins with LF would be read before its first byte.
    const bool crlf = lf > start && bytes[lf - 1] == '\r';
    const std::size_t end = crlf ? lf - 1 : lf;
    lines_.push_back(TextLine{std::string(bytes.substr(start, end - start)), crlf});
    start = lf + 1;
  }
}

std::string TextBuffer::Bytes() const {
  std::string out;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    out += lines_[i].bytes;
    if (i + 1 < lines_.size()) out += lines_[i].crlf ? "\r\n" : "\n";
  }
  return out;
}

TextPos TextBuffer::Insert(TextPos at, const TextPiece& piece) {
  if (piece.empty()) return at;
  TextLine& first = lines_[at.line];
  // The tail and its line end are saved first, as they go after the piece: "x", "y" put into
  // "abcd" at column 2 gives "abx", "ycd" and returns column 1 of the second line.
  const std::string tail = first.bytes.substr(at.column);
  const bool tailCrlf = first.crlf;
  first.bytes.erase(at.column);
  first.bytes += piece.front().bytes;
  if (piece.size() == 1) {
    first.bytes += tail;
    return {at.line, at.column + piece.front().bytes.size()};
  }
  first.crlf = piece.front().crlf;
  std::vector<TextLine> added(piece.begin() + 1, piece.end());
  const std::size_t endColumn = added.back().bytes.size();
  added.back().bytes += tail;
  added.back().crlf = tailCrlf;
  const auto where = lines_.begin() + static_cast<std::ptrdiff_t>(at.line + 1);
  // This may move the lines in memory, so `first` must not be used after it.
  lines_.insert(where, added.begin(), added.end());
  return {at.line + piece.size() - 1, endColumn};
}

TextPiece TextBuffer::Extract(TextPos from, TextPos to) const {
  TextPiece piece;
  for (std::size_t line = from.line; line <= to.line; ++line) {
    const std::string& bytes = lines_[line].bytes;
    const std::size_t start = line == from.line ? from.column : 0;
    const std::size_t end = line == to.line ? to.column : bytes.size();
    piece.push_back(TextLine{bytes.substr(start, end - start), lines_[line].crlf});
  }
  return piece;
}

void TextBuffer::Erase(TextPos from, TextPos to) {
  TextLine& first = lines_[from.line];
  const TextLine& last = lines_[to.line];
  // Also right within one line: "abcdef" from 2 to 4 becomes "abef", and no line is erased below.
  first.bytes = first.bytes.substr(0, from.column) + last.bytes.substr(to.column);
  first.crlf = last.crlf;
  const auto begin = lines_.begin() + static_cast<std::ptrdiff_t>(from.line + 1);
  const auto end = lines_.begin() + static_cast<std::ptrdiff_t>(to.line + 1);
  lines_.erase(begin, end);
}

TextPos AfterInsert(TextPos place, TextPos at, TextPos end, bool movesWithInsert) {
  if (place < at || (place == at && !movesWithInsert)) return place;
  if (place.line == at.line) return {end.line, end.column + (place.column - at.column)};
  return {place.line + (end.line - at.line), place.column};
}

TextPos AfterErase(TextPos place, TextPos from, TextPos to) {
  if (place <= from) return place;
  if (place <= to) return from;
  if (place.line == to.line) return {from.line, from.column + (place.column - to.column)};
  return {place.line - (to.line - from.line), place.column};
}

}  // namespace sidewise
