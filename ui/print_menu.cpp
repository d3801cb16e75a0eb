/*
 * Shows a box of seven print choices over the screen and waits until one is chosen or the box is
 * left. Menu works out the size, place and items from the two paths; PrintMenu draws them, moves
 * one highlight by key or pointer, and returns the index of the chosen item or kReportNone. The
 * drawing, the pointer test and the returned number all rest on the same item array, so its order
 * and widths matter to each of them. The cells under the box are saved before it is drawn and put
 * back at the end.
 */
#include "ui/print_menu.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/event_reader.h"
#include "platform/keymap.h"
#include "platform/utf8.h"
#include "screen/classic_area.h"

namespace sidewise {

namespace {

constexpr int kTopRow = 5;
constexpr int kHeight = 15;
constexpr int kTitleRow = 6;
constexpr int kExtraWidth = 19;  // the box around the longer path
constexpr int kItems = 7;
// The first item's row. The pointer is put there on the box's left border, one column before the
// items, so it starts on none of them.
constexpr int kPointerRow = 8;
constexpr const char* kDateItem = "IN DATE ORDER";
constexpr const char* kSizeItem = "IN SIZE ORDER";

enum class PrintKey : std::uint8_t { kUp, kDown, kChoose, kLeave };

// The keys of the box. "H" and "P" share their codes with Up and Down on the PC.
constexpr std::array kPrintMenuKeymap{
    KeyRow<PrintKey>{Chord::Named(KeyName::kUp), PrintKey::kUp, "the report above"},
    KeyRow<PrintKey>{Chord::ExactCase('H'), PrintKey::kUp, "the report above"},
    KeyRow<PrintKey>{Chord::Named(KeyName::kDown), PrintKey::kDown, "the report below"},
    KeyRow<PrintKey>{Chord::ExactCase('P'), PrintKey::kDown, "the report below"},
    KeyRow<PrintKey>{Chord::Named(KeyName::kEnter), PrintKey::kChoose, "print the report"},
    KeyRow<PrintKey>{Chord::Named(KeyName::kEsc), PrintKey::kLeave, "print nothing"},
    KeyRow<PrintKey>{Chord::Ctrl('C'), PrintKey::kLeave, "print nothing"},
};

struct Item {
  int row;
  int column;
  std::string text;
  int width;  // the highlighted cells from `column`
};

// The path as its menu line shows it: whole when it fits in `room` cells, else
// its last characters after "...".
std::string FittedPath(const std::string& path, std::size_t room) {
  // Works on characters, not bytes, so a multi-byte one is not split. With room 10, a path of 14
  // characters becomes "..." and its last 7. The room must be at least 3.
  std::u32string chars = DisplayChars(path);
  if (chars.size() > room) chars = U"..." + chars.substr(chars.size() - (room - 3));
  return EncodeUtf8(chars);
}

struct Menu {
  int x = 1;
  int width = 0;
  std::array<Item, kItems> items;

  Menu(const std::string& first, const std::string& second) {
    const auto longer = static_cast<int>(
        std::max(DisplayChars(first).size(), DisplayChars(second).size()));
    // A longer path of 30 characters asks for 49 columns. The width stops at the screen's, and
    // then FittedPath may have to shorten a path.
    width = std::min(longer + kExtraWidth, kScreenColumns);
    x = std::max(1, (kScreenColumns - width) / 2);
    // "ONLY " and the path end at the last column inside the border.
    const auto room = static_cast<std::size_t>(width - 7);
    const std::string firstLine = "ONLY " + FittedPath(first, room);
    const std::string secondLine = "ONLY " + FittedPath(second, room);
    // The position in this array is what PrintMenu returns, so reordering the items changes what a
    // choice means to the caller. The order items start at x + 6, under the path that follows
    // "ONLY ". Each width must match its text, as it sets both the highlight and the cells that
    // the pointer can hit.
    items = {{{8, x + 1, "SIDE BY SIDE", 12},
              {10, x + 1, firstLine, Cells(firstLine)},
              {11, x + 6, kDateItem, 13},
              {12, x + 6, kSizeItem, 13},
              {14, x + 1, secondLine, Cells(secondLine)},
              {15, x + 6, kDateItem, 13},
              {16, x + 6, kSizeItem, 13}}};
  }

  static int Cells(const std::string& text) {
    return static_cast<int>(DisplayChars(text).size());
  }

  // The item under the pointer, or -1.
  [[nodiscard]] int ItemAt(const PointerState& pointer) const {
    const int column = pointer.column;
    const int row = pointer.row;
    for (int i = 0; i < kItems; ++i) {
      const Item& item = items[static_cast<std::size_t>(i)];
      if (row == item.row && column >= item.column && column < item.column + item.width) return i;
    }
    return -1;
  }
};

void Paint(const Canvas& canvas, const Item& item, std::uint8_t attr) {
  canvas.screen.PaintAttr(item.column, item.row, item.width, attr);
}

}  // namespace

int PrintMenu(const Canvas& outer, EventSource& events, const std::string& leftPath,
              const std::string& rightPath) {
  ClassicArea area(outer, Edge::kTop);
  const Canvas& canvas = area.canvas();
  Screen& screen = canvas.screen;
  Mouse& mouse = canvas.mouse;
  const std::uint8_t normal = canvas.colours.normalAttr;
  const std::uint8_t bar = canvas.colours.barAttr;
  const Menu menu(leftPath, rightPath);
  auto item = [&](int i) -> const Item& { return menu.items[static_cast<std::size_t>(i)]; };

  if (canvas.mousePresent) mouse.ShowPointer();
  CellBuffer saved;
  int current = 0;
  // Also run again by the layer below, so it draws the whole box and highlights `current` as it
  // stands then, not the first item.
  const auto draw = [&] {
    screen.SaveAndClear(saved, menu.x, kTopRow, menu.width, kHeight, bar);
    screen.DrawBox('S', 'S', menu.x, kTopRow, menu.width, kHeight, normal);
    screen.WriteCentred("PRINT OPTIONS", menu.x + 1, kTitleRow, menu.width - 2, bar, normal);
    const std::uint8_t previousAttr = screen.CurrentAttr();
    screen.SetCurrentAttr(normal);
    for (const Item& each : menu.items) {
      screen.MoveCursor(each.column, each.row);
      screen.WriteText(each.text);
    }
    screen.SetCurrentAttr(previousAttr);
    Paint(canvas, item(current), bar);
  };
  draw();
  // Declared after all that its callback uses, so it is destroyed before them.
  const BoxLayer layer(canvas.layers, [&] {
    area.Follow();
    draw();
  });
  PointerState remembered;
  if (canvas.mousePresent) {
    remembered = mouse.State();
    mouse.SetPosition(menu.x, kPointerRow);
  }

  int chosen = kReportNone;
  // A click made before the box opened does not count.
  EventReader reader(events);
  for (;;) {
    const InputEvent event = reader.Next();
    if (event.kind == EventKind::kResize) canvas.LayOutAnew();
    bool click = false;
    if (canvas.mousePresent && event.kind == EventKind::kMouse) {
      // The highlight moves to the item under the pointer before a click is looked at, so the
      // choice below can take `current`. Off the items, the highlight stays where it was.
      const int over = menu.ItemAt(mouse.State());
      if (over >= 0 && over != current) {
        mouse.HidePointer();
        Paint(canvas, item(current), normal);
        current = over;
        Paint(canvas, item(current), bar);
        mouse.ShowPointer();
      }
      // A click counts on the button's release, and only over an item.
      click = event.action == MouseAction::kRelease && over >= 0;
    }
    const auto* row = FindKey(kPrintMenuKeymap, event);
    if (!click && row == nullptr) continue;
    // A click may come with no key row, so `row` is read only when there was no click.
    const PrintKey key = click ? PrintKey::kChoose : row->action;
    if (key == PrintKey::kUp || key == PrintKey::kDown) {
      Paint(canvas, item(current), normal);
      // Wraps at both ends: Up from 0 gives (0 + 6) % 7 = 6, and Down from 6 gives 7 % 7 = 0.
      // Adding kItems - 1 keeps the sum from going negative.
      current = (current + (key == PrintKey::kUp ? kItems - 1 : 1)) % kItems;
      Paint(canvas, item(current), bar);
    } else if (key == PrintKey::kChoose) {
      chosen = current;
      break;
    } else {
      break;
    }
  }

  // The pointer goes back to where it stood before the box moved it, whether a report was chosen
  // or not.
  if (canvas.mousePresent) mouse.SetPosition(remembered.column, remembered.row);
  screen.RestoreCells(saved, menu.x, kTopRow, menu.width, kHeight);
  // The box is gone from the terminal before a report keeps the program busy.
  canvas.Flush();
  return chosen;
}

}  // namespace sidewise
