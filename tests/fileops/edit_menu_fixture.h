#pragma once
// A program with two real directories for the tests of the options menu and
// the edit: the sides are filled from the files on disk and shown as a page,
// and every key read records the screen and the message of the box on it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/view.h"
#include "tests/dirmodel/temp_tree.h"
#include "tests/fakes/list_builder.h"
#include "tests/fakes/test_program.h"

namespace sidewise::testing {

// The trimmed text of columns 16 to 63 of a row.
inline std::string BoxLine(const Display& display, int row) {
  std::string text;
  for (int column = 16; column <= 63; ++column)
    text += static_cast<char>(display.Get(column, row).ch);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The message or question of the error or warning box on screen, "" when none is open.
inline std::string BoxMessage(const Display& display) {
  const std::string title = BoxLine(display, 21);
  return title == "ERROR" || title == "WARNING" ? BoxLine(display, 22) : "";
}

using Picture = std::vector<Cell>;

inline Picture Capture(const Display& display) {
  Picture cells;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column)
      cells.push_back(display.Get(column, row));
  }
  return cells;
}

// Scripted keys that note the screen and the box message whenever a key is read. With
// `alwaysWaiting` a wait for a key never spins: a read past the script fails
// the test and gives Esc.
class MessageKeyboard : public FakeKeyboard {
 public:
  explicit MessageKeyboard(const Display& display) : display_(display) {}
  std::vector<std::string> messages;  // one for each key read, "" when no box
  std::vector<Picture> pictures;      // the screen, one for each key read
  bool alwaysWaiting = true;

  [[nodiscard]] bool KeyWaiting() override { return alwaysWaiting || FakeKeyboard::KeyWaiting(); }
  [[nodiscard]] int ReadRawKey() override {
    if (!secondCodeNext_) {
      messages.push_back(BoxMessage(display_));
      pictures.push_back(Capture(display_));
    }
    const int key = FakeKeyboard::ReadRawKey();
    secondCodeNext_ = key == 0 && !secondCodeNext_;
    return key;
  }

  // The non-empty messages, in order.
  [[nodiscard]] std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const std::string& message : messages) {
      if (!message.empty()) shown.push_back(message);
    }
    return shown;
  }

 private:
  const Display& display_;
  bool secondCodeNext_ = false;
};

// The first cell where two pictures differ, as "column C row R", or "".
inline std::string FirstDifference(const Picture& a, const Picture& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) {
      return "column " + std::to_string(i % kScreenColumns + 1) + " row " +
             std::to_string(i / kScreenColumns + 1);
    }
  }
  return "";
}

struct TwoSides {
  TwoSides() {
    tree.Dir("L");
    tree.Dir("R");
  }

  TempTree tree;
  TestProgram base;
  MessageKeyboard keyboard{base.display};
  Platform platform{base.display, keyboard,     base.mouse, base.clock,
                    base.files,   base.printer, base.editor};
  ProgramState state{platform};

  [[nodiscard]] std::string Dir(Side side) const {
    return tree.Path(side == Side::kLeft ? "L" : "R") + "/";
  }

  // Fills a side with the named entries as they stand on disk.
  void Fill(Side side, const std::vector<std::string>& names) {
    std::vector<EntrySpec> entries;
    for (const std::string& name : names) {
      FoundEntry found;
      EXPECT_EQ(base.files.Lookup(Dir(side) + name, found), code::kOk) << name;
      entries.push_back({name, found.stamp, found.size, found.attr});
    }
    FillList(state.List(side), entries, Dir(side) + "*.*");
  }

  // Shows the first page with the bar on a row of a column.
  void Show(int barColumn = kLeftColumn, int barRow = kFirstListRow) {
    state.leftView = ColumnView{};
    state.rightView = ColumnView{};
    BuildPage(state, 0, 0, state.left[0].next, state.right[0].next);
    PaintBar(state, barColumn, barRow);
  }

  // The slot of a name on a side, 0 when it is not linked.
  [[nodiscard]] Slot SlotOf(Side side, const std::string& name) const {
    const DirList& list = state.List(side);
    for (Slot slot = list[0].next; slot > 0 && list[slot].next != kListEnd;
         slot = list[slot].next) {
      if (list[slot].name == name) return slot;
    }
    return 0;
  }
};

}  // namespace sidewise::testing
