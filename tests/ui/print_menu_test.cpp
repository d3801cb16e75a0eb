// The "PRINT OPTIONS" box: its cells, its width from the longer path, the keys
// and the mouse.

#include "ui/print_menu.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/cp437.h"
#include "tests/fakes/raw_key_events.h"
#include "tests/fakes/test_program.h"

namespace sidewise::testing {
namespace {

// Runs PrintMenu on a fake screen and checks what it draws and which item number, or kReportNone,
// it hands back. MenuProgram supplies the screen, the two paths and the fakes. Since the menu puts
// the covered cells back before it returns, the drawing tests look at the screen from inside
// ReadRawKey, which also supplies the next key. The tests of choice queue keys and mouse events
// beforehand, then look at the result and at what is left in the queue.
constexpr std::uint8_t kNormal = kColourScheme.normalAttr;
// Both the highlighted item and the cleared inside of the box carry this attribute, so an item
// turns to kNormal when the highlight moves on.
constexpr std::uint8_t kBar = kColourScheme.barAttr;

struct MenuProgram : TestProgram {
  MenuProgram(const std::string& first, const std::string& second) {
    state.left.path = first;
    state.right.path = second;
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        display.Put(column, row, Cell{U'.', 0x1E});
      }
    }
  }
  // Turns the mouse on.
  void WithMouse() {
    state.mousePresent = true;
    mouse.present = true;
  }
};

// Builds one expected row of the box: '+' and '*' stand for the upper corners, '<' and '>' for the
// lower ones, and any other character for the upright border.
std::string Line(char left, const std::string& inside, char right) {
  auto box = [](char ch) -> std::string {
    switch (ch) {
      case '+': return Cp437(0xDA);
      case '*': return Cp437(0xBF);
      case '<': return Cp437(0xC0);
      case '>': return Cp437(0xD9);
      default: return Cp437(0xB3);
    }
  };
  return box(left) + inside + box(right);
}

TEST(PrintMenu, DrawsTheBoxCellForCellAroundThreeCharacterPaths) {
  MenuProgram program("/ab", "/cd");
  std::vector<std::string> rows;
  struct Reader : RawKeyEvents {
    MenuProgram& p;
    std::vector<std::string>& rows;
    Reader(MenuProgram& program, std::vector<std::string>& out) : p(program), rows(out) {}
    int ReadRawKey() override {
      for (int row = 5; row <= 19; ++row) rows.push_back(p.Text(29, row, 22));
      // The highlight of item 0, the title's blanks and letters, the cleared inside.
      EXPECT_TRUE(p.AttrRun(30, 8, 12, kBar));
      EXPECT_EQ(p.AttrAt(42, 8), kBar);
      EXPECT_TRUE(p.AttrRun(30, 10, 8, kNormal));
      // The title row is 3 blanks, 13 characters of text and 4 blanks: columns 30 to 32, 33 to 45
      // and 46 to 49.
      EXPECT_TRUE(p.AttrRun(30, 6, 3, kBar));
      EXPECT_TRUE(p.AttrRun(33, 6, 13, kNormal));
      EXPECT_TRUE(p.AttrRun(46, 6, 4, kBar));
      EXPECT_EQ(p.AttrAt(29, 5), kNormal);
      EXPECT_EQ(p.AttrAt(29, 12), kNormal);
      EXPECT_EQ(p.AttrAt(28, 12), 0x1E);  // outside the box
      EXPECT_EQ(p.AttrAt(51, 12), 0x1E);
      return 27;
    }
  } reader(program, rows);
  Platform platform = program.PlatformWith(reader);
  EXPECT_EQ(PrintMenu(CanvasOf(program.state, platform), platform.events, program.state.left.path,
                      program.state.right.path),
            kReportNone);

  const std::string blank(20, ' ');
  const std::string horizontal = Cp437(0xC4, 20);
  const std::vector<std::string> expected = {
      Line('+', horizontal, '*'),
      Line('|', "   PRINT OPTIONS    ", '|'),
      Line('|', blank, '|'),
      Line('|', "SIDE BY SIDE        ", '|'),
      Line('|', blank, '|'),
      Line('|', "ONLY /ab            ", '|'),
      Line('|', "     IN DATE ORDER  ", '|'),
      Line('|', "     IN SIZE ORDER  ", '|'),
      Line('|', blank, '|'),
      Line('|', "ONLY /cd            ", '|'),
      Line('|', "     IN DATE ORDER  ", '|'),
      Line('|', "     IN SIZE ORDER  ", '|'),
      Line('|', blank, '|'),
      Line('|', blank, '|'),
      Line('<', horizontal, '>'),
  };
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(program.Row(12), std::string(80, '.'));  // put back
}

// The cases fit a width of the longer path plus 19, at most 80, and a left edge of (80 - width) /
// 2, at least 1. A path of 11 gives 30 and 25; one of 60 gives 79 and, as the division yields 0,
// column 1.
TEST(PrintMenu, WidthFollowsTheLongerPathAndStaysOnTheScreen) {
  const struct {
    std::size_t length;
    int x;
    int width;
  } cases[] = {{3, 29, 22}, {11, 25, 30}, {59, 1, 78}, {60, 1, 79}, {61, 1, 80}, {150, 1, 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string longer = "/" + std::string(c.length - 1, 'x');
    MenuProgram program("/ab", longer);
    const std::string before = program.Row(14);
    struct Reader : RawKeyEvents {
      MenuProgram& p;
      int x, width;
      const std::string& longer;
      int reads = 0;
      Reader(MenuProgram& program, int column, int w, const std::string& path)
          : p(program), x(column), width(w), longer(path) {}
      int ReadRawKey() override {
        // The counter goes up on each call, whatever this test gives, so the later tests against 2
        // to 5 see the number of the current call. Each look shows the effect of the keys returned
        // before it.
        if (reads++ == 0) {
          EXPECT_EQ(p.Text(x, 5, 1), Cp437(0xDA));
          EXPECT_EQ(p.Text(x + width - 1, 5, 1), Cp437(0xBF));
          if (x > 1) {
            EXPECT_EQ(p.Text(x - 1, 5, 1), ".");
          }
          if (x + width <= 80) {
            EXPECT_EQ(p.Text(x + width, 5, 1), ".");
          }
          // The second path's line ends inside the border, highlighted to its end.
          const std::string line = p.Text(x + 1, 14, width - 2);
          // The inside holds width - 2 cells and ONLY with its blank takes 5, which leaves width -
          // 7 for the path. At width 80 that is 73, so a path of 61 fits; of one of 150 the last
          // 70 characters follow three dots, and 5 + 3 + 70 = 78.
          if (longer.size() <= static_cast<std::size_t>(width - 7)) {
            EXPECT_EQ(line.substr(0, 5 + longer.size()), "ONLY " + longer);
          } else {
            EXPECT_EQ(line, "ONLY ..." + longer.substr(longer.size() - static_cast<std::size_t>(width - 10)));
          }
          EXPECT_EQ(p.Text(x + width - 1, 14, 1), Cp437(0xB3));
          return 0;
        }
        if (reads == 2) return scan::kUp;  // onto item 6
        if (reads == 3) {
          EXPECT_TRUE(p.AttrRun(x + 6, 16, 13, kBar));
          EXPECT_TRUE(p.AttrRun(x + 1, 8, 12, kNormal));
          return 'H';  // onto item 5
        }
        if (reads == 4) return 'H';  // onto item 4, the second path
        if (reads == 5) {
          // ONLY plus the path, cut at the inside of the box: 8 cells for a path of 3, and 78
          // rather than 155 for one of 150.
          const int span = std::min<int>(5 + static_cast<int>(longer.size()), width - 2);
          EXPECT_TRUE(p.AttrRun(x + 1, 14, span, kBar));
          return 27;
        }
        ADD_FAILURE() << "too many reads";
        return 27;
      }
    } reader(program, c.x, c.width, longer);
    Platform platform = program.PlatformWith(reader);
    EXPECT_EQ(PrintMenu(CanvasOf(program.state, platform), platform.events, program.state.left.path,
                        program.state.right.path),
              kReportNone);
    EXPECT_EQ(program.Row(14), before);
  }
}

// Seven items, numbered 0 to 6 from the top, form a ring. From item 0, eight times H runs 6, 5, 4,
// 3, 2, 1, 0, 6. A plain H or P moves up or down like the arrows, while x is passed over.
TEST(PrintMenu, ArrowsWrapAroundAndEnterChoosesTheHighlightedItem) {
  const struct {
    std::vector<int> keys;  // second codes of extended keys, or characters
    int kind;
  } cases[] = {
      {{13}, 0},
      {{-scan::kUp, 13}, 6},
      {{-scan::kUp, -scan::kDown, 13}, 0},
      {{'P', 'P', 'P', 13}, 3},
      {{'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H', 13}, 6},
      {{'x', -scan::kDown, 27}, kReportNone},
  };
  for (const auto& c : cases) {
    MenuProgram program("/ab", "/cd");
    for (const int key : c.keys) {
      if (key < 0) {
        program.keyboard.Extended(-key);
      } else {
        program.keyboard.Raw(key);
      }
    }
    EXPECT_EQ(PrintMenu(CanvasOf(program.state, program.platform), program.platform.events,
                        program.state.left.path, program.state.right.path),
              c.kind);
    EXPECT_TRUE(program.keyboard.Empty());
    EXPECT_FALSE(program.mouse.shown);  // no mouse: the pointer is left alone
  }
}

TEST(PrintMenu, PointerHighlightsAndAClickChooses) {
  MenuProgram program("/ab", "/cd");
  program.WithMouse();
  program.mouse.MoveToCell(70, 22);
  // Item 3 has its label in columns 35 to 47 of row 12, after the border and 5 blanks.
  program.keyboard.MoveTo(36, 12);  // on "IN SIZE ORDER" under the first path
  program.keyboard.ClickAt(36, 12);
  EXPECT_EQ(PrintMenu(CanvasOf(program.state, program.platform), program.platform.events,
                      program.state.left.path, program.state.right.path),
            3);
  EXPECT_EQ(program.mouse.pointer.column, 70);  // put back where it was
  EXPECT_EQ(program.mouse.pointer.row, 22);
}

TEST(PrintMenu, OldAndStrayClicksChooseNothing) {
  MenuProgram program("/ab", "/cd");
  program.WithMouse();
  program.keyboard.Early();
  program.keyboard.ClickAt(36, 12);  // on an item, but before the menu opened
  program.keyboard.Early(false);
  program.keyboard.ClickAt(50, 12);  // inside the box, beside the items
  // Esc is what ends the menu here; had either click chosen an item, the result would be its
  // number and this key would stay in the queue.
  program.keyboard.Raw(27);
  EXPECT_EQ(PrintMenu(CanvasOf(program.state, program.platform), program.platform.events,
                      program.state.left.path, program.state.right.path),
            kReportNone);
  EXPECT_TRUE(program.keyboard.Empty());
}

}  // namespace
}  // namespace sidewise::testing
