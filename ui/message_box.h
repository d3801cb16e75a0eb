#pragma once
// The box that the error dialog and the warning box share: columns 15 to 64 of
// rows 20 to 25, with a title, a message and a prompt centred in it, and a
// line of detail below the message where it fits.

#include <string_view>

#include "screen/canvas.h"

namespace sidewise {

// The three lines of a box.
struct BoxText {
  std::string_view title;
  std::string_view message;
  std::string_view prompt;
  std::string_view detail = {};  // shown only when it fits the box's width
};

// Keeps the cells under the box in `saved` and draws the box filled in `fillAttr`.
void OpenMessageBox(const Canvas& canvas, CellBuffer& saved, std::uint8_t fillAttr,
                    const BoxText& text);

// Gives back the cells that the box covered.
void CloseMessageBox(const Canvas& canvas, const CellBuffer& saved);

}  // namespace sidewise
