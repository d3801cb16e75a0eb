/*
 * Draws a framed box at a fixed place on the screen and later puts back the cells it covered. The
 * caller owns the buffer that links the two calls: opening fills it, closing reads it, so the same
 * buffer must go to both.
 */
#include "ui/message_box.h"

#include "platform/utf8.h"

namespace sidewise {

namespace {
constexpr int kBoxColumn = 15;
constexpr int kBoxRow = 20;
constexpr int kBoxWidth = 50;
constexpr int kBoxHeight = 6;
constexpr int kTextColumn = 16;
constexpr int kTextWidth = 48;
constexpr int kTitleRow = 21;
constexpr int kMessageRow = 22;
constexpr int kDetailRow = 23;
constexpr int kPromptRow = 24;
}  // namespace

void OpenMessageBox(const Canvas& canvas, CellBuffer& saved, std::uint8_t fillAttr,
                    const BoxText& text) {
  Screen& screen = canvas.screen;
  const std::uint8_t normal = canvas.colours.normalAttr;
  screen.SaveAndClear(saved, kBoxColumn, kBoxRow, kBoxWidth, kBoxHeight, fillAttr);
  screen.DrawBox('S', 'S', kBoxColumn, kBoxRow, kBoxWidth, kBoxHeight, normal);
  screen.WriteCentred(text.title, kTextColumn, kTitleRow, kTextWidth, fillAttr, normal);
  screen.WriteCentred(text.prompt, kTextColumn, kPromptRow, kTextWidth, fillAttr, normal);
  screen.WriteCentred(text.message, kTextColumn, kMessageRow, kTextWidth, fillAttr, normal);
  // Width is counted in cells, not bytes. A detail of 48 cells is shown; one of 49 is dropped
  // whole, leaving its row blank.
  if (!text.detail.empty() && CellWidth(text.detail) <= kTextWidth) {
    screen.WriteCentred(text.detail, kTextColumn, kDetailRow, kTextWidth, fillAttr, normal);
  }
}

void CloseMessageBox(const Canvas& canvas, const CellBuffer& saved) {
  canvas.screen.RestoreCells(saved, kBoxColumn, kBoxRow, kBoxWidth, kBoxHeight);
}

}  // namespace sidewise
