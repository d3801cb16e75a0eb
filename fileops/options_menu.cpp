/*
 * Draws a row of framed items, lets keys or the pointer move the highlight, and runs the chosen
 * operation on one entry. OptionsMenu holds the loop: it saves the cells, reads input, calls
 * Menu::Act on Enter and restores the cells at the end. The selected index ties the parts
 * together, being both the place in kItems and the case in Act. Enter, a click on an item, Esc or
 * Del ends the menu; the dump key leaves it open.
 */
#include <array>

#include "fileops/entry_operations.h"
#include "fileops/messages.h"
#include "screen/status_area.h"
#include "screen/view.h"

namespace sidewise {

namespace {

constexpr int kMenuTop = 20;
constexpr int kMenuRows = 3;
constexpr int kItemRow = 21;
// Pointer positions count 8 to a cell from 0, while columns and rows count from 1: row 21 lies at
// 8 * 20 = 160.
constexpr int kItemPointerY = 8 * (kItemRow - 1);
// Where the pointer waits while the menu opens: the left frame of "MENU OFF".
constexpr int kStartPointerX = 20;
constexpr int kPointerPause = 250;

using keychar::kEnter;
using keychar::kEsc;
constexpr int kDumpKey = '>';

// One framed item: the frame's first and last columns and the label's column.
// The highlighted cells are the inside of the frame on the item row.
struct MenuItem {
  const char* label;
  int frameLeft;
  int frameRight;
  int labelColumn;

  [[nodiscard]] int HighlightColumn() const { return frameLeft + 1; }
  [[nodiscard]] int HighlightWidth() const { return frameRight - frameLeft - 1; }
  [[nodiscard]] bool UnderPointer(const PointerState& pointer) const {
    // For "MENU OFF" (frame 3 to 14) the highlight covers columns 4 to 13, so x may run from 24 to
    // 96, the start of column 13. The waiting pointer at x 20 is therefore on no item.
    const int lowest = 8 * (HighlightColumn() - 1);
    const int highest = 8 * (frameRight - 2);
    return pointer.y == kItemPointerY && pointer.x >= lowest && pointer.x <= highest;
  }
};

// In the order of kItems: `selected` indexes that table and is switched on by these names, so a
// new item needs the same place in both.
enum Item { kMenuOff, kDelete, kEdit, kCopy, kMove, kRename };

constexpr std::array<MenuItem, 6> kItems{{
    {"MENU OFF", 3, 14, 5},
    {"DELETE", 19, 28, 21},
    {"EDIT", 32, 39, 34},
    {"COPY", 43, 50, 45},
    {"MOVE", 54, 61, 56},
    {"RENAME", 65, 74, 67},
}};
constexpr int kItemCount = static_cast<int>(kItems.size());

// What the open menu works on.
struct Menu {
  ProgramState& state;
  Platform& platform;
  // A reference to the caller's slot, so what an operation stores in it is still there after the
  // menu closes.
  Slot& slot;
  int row;
  Side side;
  int selected = kMenuOff;

  [[nodiscard]] bool HasMouse() const { return state.mousePresent; }

  void Paint(int item, std::uint8_t attr) {
    const MenuItem& menuItem = kItems[static_cast<std::size_t>(item)];
    state.screen.PaintAttr(menuItem.HighlightColumn(), kItemRow, menuItem.HighlightWidth(), attr);
  }

  void Draw() {
    Screen& screen = state.screen;
    const std::uint8_t normal = state.colours.normalAttr;
    // Kept and set back at the end, so that drawing the menu leaves the screen's current attribute
    // as it was.
    const std::uint8_t textAttr = screen.CurrentAttr();
    screen.SetCurrentAttr(normal);
    for (const MenuItem& item : kItems) {
      screen.DrawBox('D', 'D', item.frameLeft, kMenuTop, item.frameRight - item.frameLeft + 1,
                     kMenuRows, normal);
      screen.MoveCursor(item.labelColumn, kItemRow);
      screen.WriteText(item.label);
    }
    screen.SetCurrentAttr(textAttr);
  }

  // The item under the pointer, or -1.
  [[nodiscard]] static int ItemUnder(const PointerState& pointer) {
    for (int item = 0; item < kItemCount; ++item) {
      if (kItems[static_cast<std::size_t>(item)].UnderPointer(pointer)) return item;
    }
    return -1;
  }

  // Waits for a key or a click on an item (read as Enter), moving the
  // highlight with the pointer on the way.
  [[nodiscard]] int ReadKeyOrClick() {
    Mouse& mouse = platform.mouse;
    // Drops releases from before the menu was ready, which would otherwise choose an item at once.
    static_cast<void>(mouse.LeftReleases());
    for (;;) {
      const int hovered = ItemUnder(mouse.State());
      // Repaints only when the pointer has reached another item; off the items the last highlight
      // stays, so Enter still has a selection.
      if (hovered >= 0 && hovered != selected) {
        mouse.HidePointer();
        Paint(selected, state.colours.normalAttr);
        Paint(hovered, state.colours.barAttr);
        selected = hovered;
        mouse.ShowPointer();
      }
      // A release off the items is taken by the query and ignored.
      if (mouse.LeftReleases() > 0 && hovered >= 0) return kEnter;
      // Hands on only the first value of a key; after a 0 the caller reads the second one itself.
      if (platform.keyboard.KeyWaiting()) return platform.keyboard.ReadRawKey();
    }
  }

  [[nodiscard]] bool Confirmed(WarningKind kind) {
    // With safety off the warning is skipped and the answer counts as yes.
    return !state.safety || AskWarning(state, platform, kind);
  }

  void Act() {
    switch (selected) {
      case kMenuOff: return;
      case kDelete:
        if (Confirmed(WarningKind::kDelete)) DeleteEntry(state, platform, slot, row, side);
        break;
      case kEdit: {
        DirList& list = state.List(side);
        // Taken before the edit, so that the list's total moves by the difference alone: a file
        // grown from 100 to 130 bytes adds 30.
        const std::int64_t sizeBefore = list[slot].size;
        EditEntry(state, platform, ColumnOfSide(side), slot, row);
        list.bytesUsed += list[slot].size - sizeBefore;
        // Looked up again by row, since the edit may leave another slot there.
        slot = SlotAtRowOf(state, side, row);
        break;
      }
      case kCopy: static_cast<void>(CopyEntry(state, platform, slot, row, side)); break;
      case kMove: static_cast<void>(MoveEntry(state, platform, slot, row, side)); break;
      case kRename:
        if (!Confirmed(WarningKind::kRename)) return;
        // The question comes first, so a row that shows nothing gets its error only after a yes.
        if (RowShown(row, state.View(side).rowMap)) {
          RenameEntry(state, platform, slot, row, side);
        } else {
          ShowError(state, platform, code::kNothingToRename);
        }
        // Leaves without ShowCounts, unlike delete, edit, copy and move, which go on to it below.
        return;
      default: return;
    }
    ShowCounts(state, platform);
  }
};

}  // namespace

void OptionsMenu(ProgramState& state, Platform& platform, Slot& slot, int row, Side side,
                 LinkDumper dumpLinks) {
  Screen& screen = state.screen;
  Menu menu{state, platform, slot, row, side};
  CellBuffer saved;
  screen.SaveAndClear(saved, 1, kMenuTop, kScreenColumns, kMenuRows, state.colours.normalAttr);
  menu.Draw();
  menu.Paint(menu.selected, state.colours.barAttr);
  PointerState pointerAtOpening;
  if (menu.HasMouse()) {
    // Remembered before the pointer is moved to its waiting place, and put back when the menu
    // closes.
    pointerAtOpening = platform.mouse.State();
    platform.mouse.SetPosition(kStartPointerX, kItemPointerY);
    Pause(platform, kPointerPause);
    platform.mouse.ShowPointer();
  }

  bool closing = false;
  while (!closing) {
    const int key = menu.HasMouse() ? menu.ReadKeyOrClick() : platform.keyboard.ReadRawKey();
    // The highlight comes off before the key is handled, because an arrow changes `selected` and
    // the old item could no longer be found.
    menu.Paint(menu.selected, state.colours.normalAttr);
    if (key == 0) {
      const int second = platform.keyboard.ReadRawKey();
      if (second == scan::kRight) menu.selected = (menu.selected + 1) % kItemCount;
      // Adding the count first keeps the left side from going negative: from item 0, (0 + 6 - 1) %
      // 6 is 5, the last item. Right from 5 wraps to 0.
      if (second == scan::kLeft) menu.selected = (menu.selected + kItemCount - 1) % kItemCount;
      // Del closes the menu without acting, as Esc does; it does not choose the delete item.
      if (second == scan::kDel) closing = true;
    } else if (key == kDumpKey) {
      dumpLinks(state, platform);
    } else if (key == kEsc) {
      closing = true;
    } else if (key == kEnter) {
      // Hidden while the operation draws, then shown again so that the hiding at the end has its
      // counterpart.
      if (menu.HasMouse()) platform.mouse.HidePointer();
      menu.Act();
      closing = true;
      if (menu.HasMouse()) platform.mouse.ShowPointer();
    }
    menu.Paint(menu.selected, state.colours.barAttr);
  }

  // This call counts cells from 0, so its rows 19 to 21 are rows 20 to 22 of SaveAndClear and
  // RestoreCells.
  screen.ScrollWindow(kScrollUp, 0, 0, kMenuTop - 1, kScreenColumns - 1, kMenuTop + kMenuRows - 2,
                      state.colours.normalAttr);
  screen.RestoreCells(saved, 1, kMenuTop, kScreenColumns, kMenuRows);
  if (menu.HasMouse()) {
    platform.mouse.SetPosition(pointerAtOpening.x, pointerAtOpening.y);
    Pause(platform, kPointerPause);
    platform.mouse.HidePointer();
  }
}

}  // namespace sidewise
