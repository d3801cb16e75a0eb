#include "ui/options_menu.h"

#include <array>

#include "platform/event_reader.h"
#include "platform/keymap.h"

namespace sidewise {

namespace {

constexpr int kMenuTop = 20;
constexpr int kMenuRows = 3;
constexpr int kItemRow = 21;
// Where the pointer waits while the menu opens: the left frame of "MENU OFF".
constexpr int kStartPointerColumn = 3;
constexpr int kPointerPause = 250;

enum class MenuKey : std::uint8_t { kNext, kPrevious, kClose, kDumpLinks, kChoose };

// The keys of the open menu.
constexpr std::array kMenuKeymap{
    KeyRow<MenuKey>{Chord::Named(KeyName::kRight), MenuKey::kNext, "the next item"},
    KeyRow<MenuKey>{Chord::Named(KeyName::kLeft), MenuKey::kPrevious, "the previous item"},
    KeyRow<MenuKey>{Chord::Named(KeyName::kDel), MenuKey::kClose, "close the menu"},
    KeyRow<MenuKey>{Chord::Named(KeyName::kEsc), MenuKey::kClose, "close the menu"},
    KeyRow<MenuKey>{Chord::Ctrl('C'), MenuKey::kClose, "close the menu"},
    KeyRow<MenuKey>{Chord::Char('>'), MenuKey::kDumpLinks, "print the links of both lists"},
    KeyRow<MenuKey>{Chord::Named(KeyName::kEnter), MenuKey::kChoose, "the item highlighted"},
};

// One framed item: the frame's first and last columns and the label's column.
// The highlighted cells are the inside of the frame on the item row.
struct ItemPlace {
  const char* label;
  int frameLeft;
  int frameRight;
  int labelColumn;

  // The frame's own columns are left out. For "MENU OFF", with its frame at 3 and 14, the
  // highlight starts at column 4 and is 14 - 3 - 1 = 10 cells wide, so it ends at 13.
  [[nodiscard]] int HighlightColumn() const { return frameLeft + 1; }
  [[nodiscard]] int HighlightWidth() const { return frameRight - frameLeft - 1; }
  [[nodiscard]] bool UnderPointer(const PointerState& pointer) const {
    return pointer.row == kItemRow && pointer.column >= HighlightColumn() &&
           pointer.column < frameRight;
  }
};

// The order must match MenuItem, because Chosen() casts the index into this table straight to that
// enum. Each row holds the label, the frame's two columns and the label's column.
constexpr std::array<ItemPlace, 6> kItems{{
    {"MENU OFF", 3, 14, 5},
    {"DELETE", 19, 28, 21},
    {"EDIT", 32, 39, 34},
    {"COPY", 43, 50, 45},
    {"MOVE", 54, 61, 56},
    {"RENAME", 65, 74, 67},
}};
constexpr int kItemCount = static_cast<int>(kItems.size());

// The item under the pointer, or -1.
int ItemUnder(const PointerState& pointer) {
  for (int item = 0; item < kItemCount; ++item) {
    if (kItems[static_cast<std::size_t>(item)].UnderPointer(pointer)) return item;
  }
  return -1;
}

}  // namespace

OptionsMenu::OptionsMenu(const Canvas& canvas, EventSource& events, Clock& clock)
    : area_(canvas, Edge::kBottom),
      canvas_(area_.canvas()),
      events_(events),
      clock_(clock),
      layer_(canvas_.layers, [this] {
        area_.Follow();
        Draw();
      }) {
  Draw();
  if (HasMouse()) {
    pointerAtOpening_ = canvas_.mouse.State();
    canvas_.mouse.SetPosition(kStartPointerColumn, kItemRow);
    Pause(canvas_, clock_, kPointerPause);
    canvas_.mouse.ShowPointer();
  }
}

OptionsMenu::~OptionsMenu() {
  // Where the menu stands now, should a resize during a command have moved it.
  area_.Follow();
  if (chosen_ && HasMouse()) canvas_.mouse.ShowPointer();
  Paint(selected_, canvas_.colours.barAttr);
  canvas_.screen.ScrollWindow(kScrollUp, 0, 0, kMenuTop - 1, kScreenColumns - 1,
                              kMenuTop + kMenuRows - 2, canvas_.colours.normalAttr);
  canvas_.screen.RestoreCells(saved_, 1, kMenuTop, kScreenColumns, kMenuRows);
  if (HasMouse()) {
    canvas_.mouse.SetPosition(pointerAtOpening_.column, pointerAtOpening_.row);
    Pause(canvas_, clock_, kPointerPause);
    canvas_.mouse.HidePointer();
  }
}

MenuRequest OptionsMenu::Next() {
  for (;;) {
    Paint(selected_, canvas_.colours.barAttr);
    const InputEvent read = HasMouse() ? ReadKeyOrClick() : WaitKey(events_);
    if (read.kind == EventKind::kResize) canvas_.LayOutAnew();
    Paint(selected_, canvas_.colours.normalAttr);
    const auto* row = FindKey(kMenuKeymap, read);
    if (row == nullptr) continue;
    switch (row->action) {
      case MenuKey::kNext: selected_ = (selected_ + 1) % kItemCount; break;
      case MenuKey::kPrevious: selected_ = (selected_ + kItemCount - 1) % kItemCount; break;
      case MenuKey::kClose: return MenuRequest::kClose;
      case MenuKey::kDumpLinks: return MenuRequest::kDumpLinks;
      case MenuKey::kChoose:
        if (HasMouse()) canvas_.mouse.HidePointer();
        chosen_ = true;
        return MenuRequest::kChosen;
    }
  }
}

void OptionsMenu::Paint(int item, std::uint8_t attr) {
  const ItemPlace& place = kItems[static_cast<std::size_t>(item)];
  canvas_.screen.PaintAttr(place.HighlightColumn(), kItemRow, place.HighlightWidth(), attr);
}

void OptionsMenu::Draw() {
  Screen& screen = canvas_.screen;
  const std::uint8_t normal = canvas_.colours.normalAttr;
  screen.SaveAndClear(saved_, 1, kMenuTop, kScreenColumns, kMenuRows, normal);
  const std::uint8_t textAttr = screen.CurrentAttr();
  screen.SetCurrentAttr(normal);
  for (const ItemPlace& item : kItems) {
    screen.DrawBox('D', 'D', item.frameLeft, kMenuTop, item.frameRight - item.frameLeft + 1,
                   kMenuRows, normal);
    screen.MoveCursor(item.labelColumn, kItemRow);
    screen.WriteText(item.label);
  }
  screen.SetCurrentAttr(textAttr);
  Paint(selected_, canvas_.colours.barAttr);
}

// Waits for a key or a click on an item (read as Enter), moving the highlight
// with the pointer on the way; a click from before the wait does not count.
InputEvent OptionsMenu::ReadKeyOrClick() {
  Mouse& mouse = canvas_.mouse;
  EventReader reader(events_);
  for (;;) {
    const InputEvent event = reader.Next();
    if (event.IsInput() || event.kind == EventKind::kResize) return event;
    if (event.kind != EventKind::kMouse) continue;
    const int hovered = ItemUnder(mouse.State());
    if (hovered >= 0 && hovered != selected_) {
      mouse.HidePointer();
      Paint(selected_, canvas_.colours.normalAttr);
      Paint(hovered, canvas_.colours.barAttr);
      selected_ = hovered;
      mouse.ShowPointer();
    }
    // A release off the items is ignored.
    if (event.action == MouseAction::kRelease && hovered >= 0) {
      return InputEvent::Key(KeyName::kEnter);
    }
  }
}

}  // namespace sidewise
