#pragma once
// The lines of two texts and where they differ, found by libgit2's diff
// (the patience algorithm) on the texts with their line ends made alike, so
// that a difference of CRLF against LF alone is no change of a line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sidewise {

// One line of a text: its bytes without the line end, and the end's bytes.
// Small, as a large file has millions (a line is under 4 GiB).
struct TextLine {
  std::size_t start = 0;      // the offset of its first byte in the text
  std::uint32_t length = 0;   // its bytes before the line end
  std::uint8_t endBytes = 0;  // 0 (the last line without one), 1 (LF) or 2 (CRLF)
};

// The lines of a text; an empty text has none, and a text ending in a line
// end has no empty line after it.
[[nodiscard]] std::vector<TextLine> SplitLines(std::string_view text);

// One change: lines of the left text that stand where lines of the right
// text do; either count may be 0 (an insertion or a deletion), and the start
// of an empty side is the line before which the other side's lines stand.
struct LineChange {
  std::size_t leftStart = 0;
  std::size_t leftCount = 0;
  std::size_t rightStart = 0;
  std::size_t rightCount = 0;
};

struct LineDiff {
  std::vector<LineChange> changes;  // in the order of the texts
  bool failed = false;              // the library could not compare them
};

// The changes that turn the left text's lines into the right's; with
// `ignoreBlanks`, lines that differ only in blanks are alike.
[[nodiscard]] LineDiff DiffLines(std::string_view left, const std::vector<TextLine>& leftLines,
                                 std::string_view right, const std::vector<TextLine>& rightLines,
                                 bool ignoreBlanks);

// True when a text is binary for the difference view: a NUL byte in its
// first 8 KiB, or more than a quarter of them not valid UTF-8.
[[nodiscard]] bool LooksBinary(std::string_view text);

}  // namespace sidewise
