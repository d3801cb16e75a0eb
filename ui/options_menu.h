#pragma once
// The options menu: six framed items on rows 20 to 22, chosen with the arrow
// keys, Enter or the mouse. It only tells what was asked for; the main loop
// runs it.

#include <memory>

#include "platform/clock.h"
#include "platform/input_event.h"
#include "screen/canvas.h"
#include "screen/classic_area.h"

namespace sidewise {

// The items, left to right.
enum class MenuItem { kMenuOff, kDelete, kEdit, kCopy, kMove, kRename };

// What a key or a click in the open menu asks for.
enum class MenuRequest {
  kClose,      // Esc or the Delete key: nothing chosen
  kDumpLinks,  // ">": the menu stays open afterwards
  kChosen,     // Enter or a click on an item: Chosen() tells which
};

// The menu, open while it lives: drawn over rows 20 to 22 at the bottom of
// the classic screen, the cells under it given back when it goes.
class OptionsMenu {
 public:
  OptionsMenu(const Canvas& canvas, EventSource& events, Clock& clock);
  ~OptionsMenu();
  OptionsMenu(const OptionsMenu&) = delete;
  OptionsMenu& operator=(const OptionsMenu&) = delete;

  // Waits for the next request, moving the highlight on the way. After
  // kChosen the pointer is hidden until the menu closes.
  [[nodiscard]] MenuRequest Next();
  [[nodiscard]] MenuItem Chosen() const { return static_cast<MenuItem>(selected_); }

 private:
  void Paint(int item, std::uint8_t attr);
  // Keeps the cells under the menu and draws it, the selected item highlighted.
  void Draw();
  [[nodiscard]] InputEvent ReadKeyOrClick();
  [[nodiscard]] bool HasMouse() const { return canvas_.mousePresent; }

  ClassicArea area_;
  const Canvas& canvas_;  // the area's canvas: the menu's mouse works in its cells
  EventSource& events_;
  Clock& clock_;
  CellBuffer saved_;
  PointerState pointerAtOpening_;
  int selected_ = 0;
  bool chosen_ = false;
  BoxLayer layer_;  // the menu drawn again in its place after a resize
};

}  // namespace sidewise
