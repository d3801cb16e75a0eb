#pragma once
// Drawing the difference view: the head rows, the aligned rows of a text
// pair or the hex rows of a binary pair, the detail row and the key line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dirmodel/text_difference.h"
#include "screen/canvas.h"
#include "ui/diff_view.h"

namespace sidewise {

// A run of bytes that differ between the files of a binary pair (past the
// end of the shorter file every byte differs).
struct ByteRun {
  std::int64_t offset = 0;
  std::int64_t length = 0;
};

// The runs of differing bytes, in order.
[[nodiscard]] std::vector<ByteRun> DifferingRuns(const std::string& left, const std::string& right);

// Where the user looks in the view.
struct DiffWindow {
  std::size_t top = 0;      // the first row shown (a text row, or a hex row of bytes)
  std::size_t shift = 0;    // the cells of the texts scrolled off to the left
  std::size_t current = 0;  // the change (or run of bytes) N, B, ">" and "<" act on
  std::string message;      // on the detail row until the next key, else "change 2 of 3"
  Side side = Side::kLeft;  // the side whose file E edits, its path lit
};

// The rows of the list between the head rows and the two rows at the foot.
[[nodiscard]] int DiffListRows(int screenRows);
// The bytes one hex row shows of each file: 16 where the screen has room, else 8.
[[nodiscard]] std::size_t HexBytesPerRow(int screenColumns);

void DrawTextDifference(const Canvas& canvas, const DiffFiles& files,
                        const TextDifference& difference, const DiffWindow& window);
void DrawHexDifference(const Canvas& canvas, const DiffFiles& files,
                       const std::vector<ByteRun>& runs, const DiffWindow& window);

}  // namespace sidewise
