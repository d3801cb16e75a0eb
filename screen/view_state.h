#pragma once
// The view state of the main screen: the bar as a row index and a side (and
// whether it is shown), the window's first row, the detail row's own
// text and the mouse label lit under the pointer. Screen rows and slots are derived from it where they are needed.

#include <cstddef>
#include <string>

#include "dirmodel/dir_list.h"

namespace sidewise {

struct ViewState {
  std::size_t first = 0;     // the paired row shown on the first list row
  bool barOn = false;        // the selection bar is shown
  std::size_t cursor = 0;    // the bar's row; below the last row it stands on a blank one
  Side side = Side::kLeft;   // the bar's half
  std::string detail;        // a key's own text on the detail row, kept until the next key
  int hoverState = 0;        // the lit mouse label, 0 for none
  std::string lastSearch;    // the text "/" last looked for, which "/" and Enter look for again
};

}  // namespace sidewise
