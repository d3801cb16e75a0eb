/*
 * Holds a text as a list of pieces, each a run of bytes in the file's block or in added_, so that
 * an edit moves pieces and not text. Store appends new bytes to added_, Insert splices their
 * pieces in, and Erase cuts pieces out and returns them, fit to be inserted again because the
 * bytes stay where they are. Offsets and lines are looked up in an index that is built when first
 * needed and dropped by edits, with a hint for the line found last.
 */
#include "editor/text_buffer.h"

#include <algorithm>
#include <cstring>

namespace sidewise {

namespace {

std::size_t CountLineFeeds(const char* bytes, std::size_t length) {
  std::size_t count = 0;
  const char* end = bytes + length;
  for (const char* at = bytes; at < end; ++count) {
    const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    if (found == nullptr) break;
    at = static_cast<const char*>(found) + 1;
  }
  return count;
}

// The offset just past the n-th line feed (from 1) of the bytes, or npos
// when they hold fewer.
std::size_t PastLineFeed(const char* bytes, std::size_t length, std::size_t n) {
  std::size_t at = 0;
  while (n > 0) {
    const void* found = at < length ? std::memchr(bytes + at, '\n', length - at) : nullptr;
    if (found == nullptr) return std::string_view::npos;
    at = static_cast<std::size_t>(static_cast<const char*>(found) - bytes) + 1;
    --n;
  }
  return at;
}

// Pieces of at most kMaxPieceBytes over the bytes of one block from `start`.
void AppendPieces(std::vector<Piece>& pieces, bool added, std::size_t start, const char* bytes,
                  std::size_t length) {
  // An empty run adds no piece, so the list holds none of length 0.
  for (std::size_t done = 0; done < length; done += kMaxPieceBytes) {
    const std::size_t part = std::min(kMaxPieceBytes, length - done);
    pieces.push_back(Piece{added, start + done, part, CountLineFeeds(bytes + done, part)});
  }
}

}  // namespace

TextBuffer::TextBuffer(ByteBlock file) : file_(std::move(file)) {
  AppendPieces(pieces_, false, 0, file_.data.get(), file_.size);
  size_ = file_.size;
  for (const Piece& piece : pieces_) lineFeeds_ += piece.lineFeeds;
}

// A pointer into added_ holds only until the next Store, which may move that string; the offsets
// in the pieces stay good.
const char* TextBuffer::Data(const Piece& piece) const {
  return (piece.added ? added_.data() : file_.data.get()) + piece.start;
}

void TextBuffer::Changed() {
  indexBuilt_ = false;
  hintLine_ = 0;
  hintOffset_ = 0;
}

void TextBuffer::BuildIndex() const {
  if (indexBuilt_) return;
  pieceOffsets_.resize(pieces_.size() + 1);
  pieceLines_.resize(pieces_.size() + 1);
  std::size_t offset = 0;
  std::size_t lines = 0;
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    pieceOffsets_[i] = offset;
    pieceLines_[i] = lines;
    offset += pieces_[i].length;
    lines += pieces_[i].lineFeeds;
  }
  pieceOffsets_.back() = offset;
  pieceLines_.back() = lines;
  indexBuilt_ = true;
}

// With offsets 0, 5, 8, offset 5 gives piece 1, and offset 8, the text's end, gives 2, one past
// the last piece. The index is built here, so callers may read its tables afterwards.
std::size_t TextBuffer::PieceAt(std::size_t offset) const {
  BuildIndex();
  const auto after = std::upper_bound(pieceOffsets_.begin(), pieceOffsets_.end(), offset);
  return static_cast<std::size_t>(after - pieceOffsets_.begin()) - 1;
}

char TextBuffer::ByteAt(std::size_t offset) const {
  const std::size_t i = PieceAt(offset);
  return Data(pieces_[i])[offset - pieceOffsets_[i]];
}

std::size_t TextBuffer::LineStart(std::size_t line) const {
  if (line == 0) return 0;
  if (line > lineFeeds_) return size_;
  if (line == hintLine_) return hintOffset_;
  std::size_t start = std::string_view::npos;
  // The line after the last one found: its line feed is usually in the same piece.
  if (line == hintLine_ + 1) start = NextLineStart(hintOffset_);
  if (start == std::string_view::npos) {
    BuildIndex();
    // The piece that holds the line's line feed: the last with fewer before it.
    const auto first = std::lower_bound(pieceLines_.begin(), pieceLines_.end(), line);
    const auto i = static_cast<std::size_t>(first - pieceLines_.begin()) - 1;
    start = pieceOffsets_[i] +
            PastLineFeed(Data(pieces_[i]), pieces_[i].length, line - pieceLines_[i]);
  }
  hintLine_ = line;
  hintOffset_ = start;
  return start;
}

std::size_t TextBuffer::NextStart(std::size_t line, std::size_t start) const {
  const std::size_t next = NextLineStart(start);
  if (next != std::string_view::npos) return next;
  const std::size_t found = LineStart(line + 1);
  // Keep the hint on the line asked for.
  hintLine_ = line;
  hintOffset_ = start;
  return found;
}

// Looks only in the piece that holds `start`, so npos can also mean that the line feed lies in a
// later piece.
std::size_t TextBuffer::NextLineStart(std::size_t start) const {
  if (start >= size_) return std::string_view::npos;
  const std::size_t i = PieceAt(start);
  const std::size_t local = start - pieceOffsets_[i];
  const std::size_t past = PastLineFeed(Data(pieces_[i]) + local, pieces_[i].length - local, 1);
  return past == std::string_view::npos ? past : start + past;
}

TextPos TextBuffer::PosOf(std::size_t offset) const {
  const std::size_t i = PieceAt(offset);
  std::size_t line = pieceLines_[i];
  if (i < pieces_.size()) line += CountLineFeeds(Data(pieces_[i]), offset - pieceOffsets_[i]);
  return {line, offset - LineStart(line)};
}

// The view points into a block or into lineCopy_, so a later Line or Store may end its use.
std::string_view TextBuffer::Line(std::size_t line) const {
  const std::size_t start = LineStart(line);
  std::size_t end = size_;
  if (line < lineFeeds_) {
    end = NextStart(line, start) - 1;
    // For "ab\r\n" at offset 0 the next line starts at 4, so the end goes to 3 and then to 2. The
    // last line has no line feed and keeps a final '\r'.
    if (end > start && ByteAt(end - 1) == '\r') --end;
  }
  if (start == end) return {};
  // In place when the line lies in one run of one block.
  std::size_t i = PieceAt(start);
  const char* begin = Data(pieces_[i]) + (start - pieceOffsets_[i]);
  std::size_t j = i;
  while (pieceOffsets_[j + 1] < end && pieces_[j + 1].added == pieces_[j].added &&
         pieces_[j + 1].start == pieces_[j].start + pieces_[j].length) {
    ++j;
  }
  if (pieceOffsets_[j + 1] >= end) return {begin, end - start};
  lineCopy_.clear();
  for (std::size_t at = start; at < end; ++i) {
    const std::size_t local = at - pieceOffsets_[i];
    const std::size_t part = std::min(pieces_[i].length - local, end - at);
    lineCopy_.append(Data(pieces_[i]) + local, part);
    at += part;
  }
  return lineCopy_;
}

bool TextBuffer::EndsWithCrlf(std::size_t line) const {
  if (line >= lineFeeds_) return false;
  const std::size_t start = LineStart(line);
  const std::size_t lineFeed = NextStart(line, start) - 1;
  // The line feed of an empty line is at its start, where the byte before belongs to another line.
  return lineFeed > start && ByteAt(lineFeed - 1) == '\r';
}

TextPiece TextBuffer::Store(std::string_view bytes) {
  TextPiece piece;
  const std::size_t start = added_.size();
  added_.append(bytes);
  AppendPieces(piece.pieces, true, start, added_.data() + start, bytes.size());
  piece.length = bytes.size();
  return piece;
}

// Gives the index of the piece that starts at the offset, cutting one in two if need be, or the
// piece count at the text's end.
std::size_t TextBuffer::SplitAt(std::size_t offset) {
  const std::size_t i = PieceAt(offset);
  if (i == pieces_.size() || pieceOffsets_[i] == offset) return i;
  const std::size_t local = offset - pieceOffsets_[i];
  Piece& whole = pieces_[i];
  const Piece left{whole.added, whole.start, local, CountLineFeeds(Data(whole), local)};
  const Piece right{whole.added, whole.start + local, whole.length - local,
                    whole.lineFeeds - left.lineFeeds};
  whole = left;
  pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(i + 1), right);
  // The text is the same, so the line hint still holds and only the index is dropped.
  indexBuilt_ = false;
  return i + 1;
}

TextPos TextBuffer::Insert(TextPos at, const TextPiece& piece) {
  if (piece.length == 0) return at;
  const std::size_t offset = OffsetOf(at);
  std::size_t i = SplitAt(offset);
  auto next = piece.pieces.begin();
  // Text typed on after the last text typed extends its piece.
  if (i > 0) {
    Piece& before = pieces_[i - 1];
    const Piece& first = *next;
    // If "a" and then "b" are stored at 100 and 101 of added_, the piece at 100 grows to 2 bytes
    // and no new piece is needed. The cap bounds how far a search within one piece can run.
    if (before.added == first.added && before.start + before.length == first.start &&
        before.length + first.length <= kMaxPieceBytes) {
      before.length += first.length;
      before.lineFeeds += first.lineFeeds;
      ++next;
    }
  }
  pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(i), next, piece.pieces.end());
  size_ += piece.length;
  for (const Piece& p : piece.pieces) lineFeeds_ += p.lineFeeds;
  Changed();
  return PosOf(offset + piece.length);
}

// Copies piece records, not bytes; only a piece taken in part has its line feeds counted again.
TextPiece TextBuffer::Copy(std::size_t from, std::size_t to) const {
  TextPiece piece;
  if (from >= to) return piece;
  for (std::size_t i = PieceAt(from), at = from; at < to; ++i) {
    const Piece& whole = pieces_[i];
    const std::size_t local = at - pieceOffsets_[i];
    const std::size_t part = std::min(whole.length - local, to - at);
    const bool all = local == 0 && part == whole.length;
    const std::size_t lineFeeds = all ? whole.lineFeeds : CountLineFeeds(Data(whole) + local, part);
    piece.pieces.push_back(Piece{whole.added, whole.start + local, part, lineFeeds});
    at += part;
  }
  piece.length = to - from;
  return piece;
}

TextPiece TextBuffer::Extract(TextPos from, TextPos to) const {
  return Copy(OffsetOf(from), OffsetOf(to));
}

TextPiece TextBuffer::Erase(TextPos from, TextPos to) {
  const std::size_t begin = OffsetOf(from);
  const std::size_t end = OffsetOf(to);
  if (begin >= end) return {};
  const std::size_t first = SplitAt(begin);
  // The end is cut second: it lies past `begin`, so its cut adds a piece behind `first` and leaves
  // that index right.
  const std::size_t last = SplitAt(end);
  TextPiece removed;
  removed.pieces.assign(pieces_.begin() + static_cast<std::ptrdiff_t>(first),
                        pieces_.begin() + static_cast<std::ptrdiff_t>(last));
  removed.length = end - begin;
  pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(first),
                pieces_.begin() + static_cast<std::ptrdiff_t>(last));
  size_ -= removed.length;
  for (const Piece& p : removed.pieces) lineFeeds_ -= p.lineFeeds;
  Changed();
  return removed;
}

std::vector<std::string_view> TextBuffer::Runs() const {
  std::vector<std::string_view> runs;
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    const Piece& piece = pieces_[i];
    // Pieces that follow each other in one block become one run, so a file that was cut into many
    // pieces on loading still gives a single run.
    const bool continues = i > 0 && pieces_[i - 1].added == piece.added &&
                           pieces_[i - 1].start + pieces_[i - 1].length == piece.start;
    if (continues) {
      runs.back() = {runs.back().data(), runs.back().size() + piece.length};
    } else {
      runs.emplace_back(Data(piece), piece.length);
    }
  }
  return runs;
}

std::string TextBuffer::Bytes() const {
  std::string out;
  out.reserve(size_);
  for (const std::string_view run : Runs()) out += run;
  return out;
}

TextPos AfterInsert(TextPos place, TextPos at, TextPos end, bool movesWithInsert) {
  if (place < at || (place == at && !movesWithInsert)) return place;
  if (place.line == at.line) return {end.line, end.column + (place.column - at.column)};
  return {place.line + (end.line - at.line), place.column};
}

TextPos AfterErase(TextPos place, TextPos from, TextPos to) {
  if (place <= from) return place;
  if (place <= to) return from;
  // Erasing (2, 5) to (4, 3) takes (4, 7) to (2, 9), and (6, 1) to (4, 1).
  if (place.line == to.line) return {from.line, from.column + (place.column - to.column)};
  return {place.line - (to.line - from.line), place.column};
}

}  // namespace sidewise
