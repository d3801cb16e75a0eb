#pragma once
// A display that is only a grid in memory: the base of the terminal display and
// the screen that tests read back.

#include <string>
#include <vector>

#include "platform/display.h"

namespace sidewise {

class MemoryDisplay : public Display {
 public:
  explicit MemoryDisplay(bool monochrome = false, ScreenSize size = {})
      : monochrome_(monochrome), size_(size) {
    ResizeGrid(size);
  }

  [[nodiscard]] bool Monochrome() const override { return monochrome_; }
  // The size set by SetSize (the grid's own size at first).
  [[nodiscard]] ScreenSize Size() const override { return size_; }
  [[nodiscard]] ScreenSize GridSize() const override { return grid_; }
  void ResizeGrid(ScreenSize size) override;
  [[nodiscard]] Cell Get(int column, int row) const override;
  void Put(int column, int row, Cell cell) override;
  void PlaceCursor(int column, int row, bool visible) override;
  void Flush() override {}
  void Bell() override { ++bells_; }
  [[nodiscard]] int Bells() const { return bells_; }

  // What Size reports from now on, as a terminal that was resized.
  void SetSize(ScreenSize size) { size_ = size; }

  [[nodiscard]] int CursorColumn() const { return cursorColumn_; }
  [[nodiscard]] int CursorRow() const { return cursorRow_; }
  [[nodiscard]] bool CursorVisible() const { return cursorVisible_; }

  // The characters of one row, as UTF-8, the whole width of the grid (a
  // character of two columns once, each cell's marks after its character).
  [[nodiscard]] std::string RowText(int row) const;

 protected:
  std::vector<Cell> cells_;
  ScreenSize grid_;

 private:
  [[nodiscard]] bool OnGrid(int column, int row) const;
  [[nodiscard]] std::size_t IndexOf(int column, int row) const;

  bool monochrome_;
  ScreenSize size_;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  bool cursorVisible_ = false;
  int bells_ = 0;
};

}  // namespace sidewise
