#pragma once
// A display that is only a grid in memory: the base of the terminal display and
// the screen that tests read back.

#include <array>
#include <string>

#include "platform/display.h"

namespace sidewise {

class MemoryDisplay : public Display {
 public:
  explicit MemoryDisplay(bool monochrome = false) : monochrome_(monochrome) {}

  [[nodiscard]] bool Monochrome() const override { return monochrome_; }
  [[nodiscard]] Cell Get(int column, int row) const override;
  void Put(int column, int row, Cell cell) override;
  void PlaceCursor(int column, int row, bool visible) override;
  void Flush() override {}
  void Bell() override { ++bells_; }
  [[nodiscard]] int Bells() const { return bells_; }

  [[nodiscard]] int CursorColumn() const { return cursorColumn_; }
  [[nodiscard]] int CursorRow() const { return cursorRow_; }
  [[nodiscard]] bool CursorVisible() const { return cursorVisible_; }

  // The characters of one row (1 to 25), as UTF-8, 80 columns.
  [[nodiscard]] std::string RowText(int row) const;

 protected:
  std::array<Cell, kScreenColumns * kScreenRows> cells_{};

 private:
  bool monochrome_;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  bool cursorVisible_ = false;
  int bells_ = 0;
};

}  // namespace sidewise
