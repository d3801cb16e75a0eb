// A resize while a box, a menu, the help pages or a prompt on the detail row
// out anew behind them and the box in its new place at once: the screen is
// cell for cell what a program of that size shows with the box open.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/main_screen.h"
#include "app/read_sides.h"
#include "screen/frame.h"
#include "screen/status_area.h"
#include "screen/view.h"
#include "tests/fakes/recording_keyboard.h"
#include "tests/fakes/temp_tree.h"
#include "tests/fakes/test_keys.h"
#include "tests/fakes/test_program.h"
#include "tests/fakes/view_checker.h"

namespace sidewise::testing {
namespace {

constexpr ScreenSize kLarger{100, 30};

// Records the screen at each key read; a resize event comes with the terminal
// at the larger size.
struct ResizingKeyboard : RecordingKeyboard {
  explicit ResizingKeyboard(MemoryDisplay& shown) : RecordingKeyboard(shown), display(shown) {}
  MemoryDisplay& display;
  InputEvent WaitEvent(int timeoutMs) override {
    const InputEvent event = RecordingKeyboard::WaitEvent(timeoutMs);
    if (event.kind == EventKind::kResize) display.SetSize(kLarger);
    return event;
  }
};

// Two sides in a temporary tree: a.txt on both, b.txt on the left alone.
struct Sides {
  TempTree tree;
  Sides() {
    tree.File("left/a.txt", "older");
    tree.File("left/b.txt", "one side");
    tree.File("right/a.txt", "newer");
  }
};

// The sides in a program of the size, its main screen shown, run by the main
// loop on the script.
struct Run {
  TestProgram program;
  ResizingKeyboard keys{program.display};
  Platform platform = program.PlatformWith(keys);

  Run(const Sides& sides, ScreenSize size) {
    UseScreenSize(program, size.columns, size.rows);
    ProgramState& state = program.state;
    state.left.path = sides.tree.Path() + "/left/*.*";
    state.right.path = sides.tree.Path() + "/right/*.*";
    ReadSides(state, platform);
    state.comparison.Pair();
    ShowCounts(state, platform);
    RenderMainScreen(state);
  }
};

// The screen as text, row by row, with long numbers (the free bytes, which
// other programs change) as "#", and every cell's attribute.
struct Seen {
  std::vector<std::string> rows;
  std::vector<std::uint8_t> attrs;
  friend bool operator==(const Seen&, const Seen&) = default;
};

Seen SeenOn(const MemoryDisplay& screen) {
  static const std::regex kLongNumber("[0-9]{6,}");
  Seen seen;
  const ScreenSize size = screen.GridSize();
  for (int row = 1; row <= size.rows; ++row) {
    seen.rows.push_back(std::regex_replace(screen.RowText(row), kLongNumber, "#"));
    for (int column = 1; column <= size.columns; ++column) {
      seen.attrs.push_back(screen.Get(column, row).attr);
    }
  }
  return seen;
}

// The screen at the key that closes the box, after the keys that open it.
Seen ScreenAtClosingKey(const Sides& sides, ScreenSize size, const std::vector<TestKey>& opening, bool resize,
                        const std::vector<TestKey>& closing) {
  Run run(sides, size);
  for (const TestKey key : opening) run.keys.Add(key.event);
  if (resize) run.keys.Add(InputEvent::Resize());
  for (const TestKey key : closing) run.keys.Add(key.event);
  run.keys.Add(key::kEsc);
  MainLoop(run.program.state, run.platform);
  EXPECT_TRUE(run.keys.Empty());
  EXPECT_EQ(run.keys.ReadsPastEnd(), 0);
  const auto& screens = run.keys.screens;
  if (screens.size() < 2) {
    ADD_FAILURE() << "too few keys read";
    return {};
  }
  // The screen at the first closing key: the one read after the resize.
  return SeenOn(screens[screens.size() - 1 - closing.size()]);
}

TEST(ResizeInBoxes, EachBoxIsLaidOutAnewAtOnceOverTheMainScreenAtItsNewSize) {
  struct Case {
    const char* name;
    std::vector<TestKey> opening;
    std::vector<TestKey> closing;
    const char* shown;  // a text of the box that the larger screen shows
  };
  const Case cases[] = {
      {"the warning box", {key::kF5, 'D'}, {'N'}, "DELETE FILE?"},
      // Safety off; the bar on the right half of b.txt's row, which is empty.
      {"the error box", {key::kF5, 'S', key::kDown, key::kDown, key::kDown, key::kRight, 'R'},
       {'x'}, "NO FILE HERE TO RENAME"},
      {"the copy-over box", {key::kF5, key::kDown, key::kDown, 'C'}, {'N'},
       "COPY OVER FILE ?"},
      {"the rename box with a name half typed", {key::kF5, 'S', key::kDown, key::kDown, 'R', 'n', 'e'},
       {'w', key::kEsc}, "RENAME FILE"},
      {"the options menu", {key::kF5, key::kDown, key::kDown, key::kEnter}, {key::kEsc},
       "MENU OFF"},
      {"the options menu's warning", {key::kF5, key::kDown, key::kDown, key::kEnter, key::kRight},
       {}, "DELETE FILE?"},
      {"the print menu", {'P'}, {key::kEsc}, "PRINT OPTIONS"},
      {"the help pages", {key::kF1, key::kPgDn}, {key::kEsc}, "HELP SCREEN"},
      {"the search's prompt", {'/', 'b'}, {key::kEsc}, "/b"},
      {"the filter's prompt", {'F', 'b'}, {key::kEsc}, "show only the names that hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TestKey> opening = c.opening;
    std::vector<TestKey> closing = c.closing;
    if (closing.empty()) {
      // The menu's DELETE asks over the menu; N answers, and the menu closes.
      opening.push_back(key::kEnter);
      closing = {'N'};
    }
    const Sides sides;
    const Seen resized = ScreenAtClosingKey(sides, {80, 25}, opening, true, closing);
    const Seen fresh = ScreenAtClosingKey(sides, kLarger, opening, false, closing);
    EXPECT_EQ(resized.rows.size(), 30u);
    EXPECT_EQ(resized.rows, fresh.rows);
    EXPECT_TRUE(resized.attrs == fresh.attrs);
    bool boxShown = false;
    for (const std::string& row : resized.rows) {
      boxShown = boxShown || row.find(c.shown) != std::string::npos;
    }
    EXPECT_TRUE(boxShown) << c.shown;
  }
}

}  // namespace
}  // namespace sidewise::testing
