#pragma once
// Steps that several end-to-end tests share: a file's contents, and the bar
// put on a row with Safety off.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/pty_term.h"
#include "tests/e2e/screen_cells.h"

namespace sidewise::e2e {

inline std::string FileContents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Shows the bar, moves it down to the list row (6 to 18) and switches Safety
// off, so that a command acts at once.
inline void BarOnRowWithSafetyOff(PtyTerm& term, int row) {
  ASSERT_TRUE(term.WaitIdle()) << term.Screen();
  term.FunctionKey(5);
  for (int r = 6; r < row; ++r) term.Key(VTERM_KEY_DOWN);
  term.Char('S');
  ASSERT_TRUE(term.WaitShown([&] {
    return Cells(term, 36, 25, 10) == "Safety OFF" && term.CellAttr(1, row) == kBar;
  })) << term.Screen();
}

}  // namespace sidewise::e2e
