/*
 * Checks DrawFrame by building the expected screen a second way and comparing it with the test
 * display. Line places texts at columns, ExpectedFrame stacks 25 such rows, and ExpectFrame
 * compares their texts and the attribute of each cell. The remaining tests look mainly at the path
 * row: how paths are centred, shortened, measured in cells and shown when they hold a control
 * character. Paths and the mouse flag have to be in the program state before DrawFrame is called,
 * since it takes them from there.
 */
#include "screen/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/utf8.h"
#include "tests/fakes/test_program.h"

namespace sidewise::testing {
namespace {

// One expected screen row, built by placing texts at 1-based columns.
class Line {
 public:
  // Holds one char32_t per cell, so a column maps straight to an index; box characters take
  // several bytes in UTF-8 and would shift it.
  Line() : cells_(80, U' ') {}
  // Overwrites what stood there, so the later of two calls wins, and returns the line for
  // chaining. The text has to end by column 80.
  Line& At(int column, const std::u32string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      cells_[static_cast<std::size_t>(column - 1) + i] = text[i];
    }
    return *this;
  }
  Line& Repeat(int column, char32_t ch, int count) {
    return At(column, std::u32string(static_cast<std::size_t>(count), ch));
  }
  [[nodiscard]] std::string Text() const { return EncodeUtf8(cells_); }

 private:
  std::u32string cells_;
};

std::vector<std::string> ExpectedFrame(bool mouse, const std::u32string& leftPath, int leftAt,
                                       const std::u32string& rightPath, int rightAt) {
  // Row 0 stays unused so that the index is the screen row; the copy at the end starts at 1.
  std::vector<Line> rows(26);
  rows[1].At(36, U"SIDEWISE");
  rows[2].At(leftAt, leftPath).At(rightAt, rightPath);
  rows[4].At(31, U"Press F1 For Help");
  rows[5].Repeat(1, U'═', 80).At(40, U"╕╒");
  for (int row = 6; row <= 18; ++row) rows[static_cast<std::size_t>(row)].At(40, U"││");
  rows[19].Repeat(1, U'═', 80).At(40, U"╛╘");
  rows[23].At(20, U"FILES FOUND").At(60, U"FILES FOUND");
  rows[24].At(20, U"BYTES USED").At(60, U"BYTES USED");
  rows[25].At(20, U"BYTES FREE").At(60, U"BYTES FREE");
  // The boxes come last because they share rows 5 and 19 with the horizontal lines: their corners
  // and joints replace cells of a line already placed.
  if (mouse) {
    rows[3].At(1, U"╔══════╗").At(75, U"╔════╗");
    rows[4].At(1, U"║SCROLL║").At(75, U"║PAGE║");
    rows[5].At(1, U"╚").At(8, U"╩").At(75, U"╩").At(80, U"╝");
    rows[19].At(1, U"╔").At(8, U"╦").At(20, U"╦").At(26, U"╦").At(37, U"╦").At(44, U"╦");
    rows[19].At(56, U"╦").At(63, U"╦").At(75, U"╦").At(80, U"╗");
    rows[20].At(1, U"║SCROLL║").At(20, U"║PRINT║").At(37, U"║SAFETY║").At(56, U"║SELECT║");
    rows[20].At(75, U"║PAGE║");
    rows[21].At(1, U"╚══════╝").At(20, U"╚═════╝").At(37, U"╚══════╝").At(56, U"╚══════╝");
    rows[21].At(75, U"╚════╝");
  }
  std::vector<std::string> texts;
  for (int row = 1; row <= 25; ++row) texts.push_back(rows[static_cast<std::size_t>(row)].Text());
  return texts;
}

void ExpectFrame(const TestProgram& program, const std::vector<std::string>& want) {
  for (int row = 1; row <= 25; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(program.Row(row), want[static_cast<std::size_t>(row - 1)]);
    for (int column = 1; column <= 80; ++column) {
      // Rows 6 to 18 hold the lists; the divider at columns 40 and 41 belongs to the frame and
      // keeps 0x07.
      const bool listArea = row >= 6 && row <= 18 && column != 40 && column != 41;
      const std::uint8_t attr = listArea ? kColourScheme.listAttr : 0x07;
      // ASSERT leaves this function at the first wrong cell, so a wrong colour scheme doesn't
      // report up to 2000 cells.
      ASSERT_EQ(program.AttrAt(column, row), attr) << "column " << column;
    }
  }
}

struct FrameCase {
  const char* what;
  bool mouse;
};

TEST(DrawFrame, DrawsEveryCellWithAndWithoutAMouse) {
  for (const FrameCase c : {FrameCase{"no mouse", false}, FrameCase{"mouse", true}}) {
    SCOPED_TRACE(c.what);
    TestProgram program;
    program.state.mousePresent = c.mouse;
    program.state.left.path = "/a/b/c/*.x";   // 10 characters
    program.state.right.path = "/d/e/f/*.y";  // 10 characters
    // Row 5 holds the upper line, so the check fails if either the X or its attribute outlives the
    // drawing.
    program.display.Put(5, 5, Cell{U'X', 0x4F});  // left over from before: cleared
    DrawFrame(program.state);
    ExpectFrame(program, ExpectedFrame(c.mouse, U"/a/b/c/*.x", 15, U"/d/e/f/*.y", 55));
    EXPECT_EQ(program.state.screen.CurrentAttr(), 0x07);
  }
}

TEST(DrawFrame, CentresEachPathInItsHalf) {
  struct Case {
    std::string path;
    int leftAt;
    int rightAt;
  };
  // The start is (40 - length) / 2, rounded down: 11 characters give 14, one gives 19 and 38 give
  // 1. The right half adds 40.
  const Case cases[] = {
      {"/a/b/c/*.x", 15, 55},
      {"/a/b/c/d/*", 15, 55},
      {"/a/b/c/*.xy", 14, 54},
      {"/", 19, 59},
      {std::string(38, 'p'), 1, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TestProgram program;
    program.state.left.path = c.path;
    program.state.right.path = c.path;
    DrawFrame(program.state);
    EXPECT_EQ(program.Text(c.leftAt, 2, static_cast<int>(c.path.size())), c.path);
    EXPECT_EQ(program.Text(c.rightAt, 2, static_cast<int>(c.path.size())), c.path);
    // The blank shows that the path doesn't begin earlier; before column 1 there is no cell to
    // look at.
    if (c.leftAt > 1) {
      EXPECT_EQ(program.Text(c.leftAt - 1, 2, 1), " ");
    }
  }
}

TEST(DrawFrame, ALongPathShowsItsEndAfterThreeDotsInsideItsHalf) {
  TestProgram program;
  const std::string longPath = "/home/someone/projects/very/deep/directory/tree/*";  // 49
  program.state.left.path = longPath;
  program.state.right.path = "/srv/" + std::string(200, 'x') + "/*";
  DrawFrame(program.state);
  // Three dots and the last 35 characters fill 38 cells, which leaves columns 39 and 40 blank.
  const std::string leftShown = "..." + longPath.substr(longPath.size() - 35);
  EXPECT_EQ(program.Text(1, 2, 38), leftShown);
  EXPECT_EQ(program.Text(39, 2, 2), "  ");
  EXPECT_EQ(program.Text(41, 2, 38), "..." + std::string(33, 'x') + "/*");
  EXPECT_EQ(program.Text(79, 2, 2), "  ");
  // Nothing spilled onto the next rows.
  EXPECT_EQ(program.Row(3), std::string(80, ' '));
}

// The repeating constructor of std::string takes a single char, but the wide character repeated
// below is three bytes long.
std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(DrawFrame, APathShowsWideCharactersInTwoCellsAndMarksWithTheirLetter) {
  const std::string wide = "\xE4\xB8\xAD";  // two columns
  struct Case {
    const char* what;
    std::string path;
    int at;             // where the left path starts on row 2
    std::string shown;  // what stands there
  };
  // The starts follow from cells and not from bytes: 5 + 2 * 2 + 2 = 11 cells give column 14, and
  // the eight cells of the decomposed word give 16. In the long path 35 cells remain after the
  // dots; they hold 17 wide characters, and the odd cell is left over.
  const Case cases[] = {
      {"wide characters", "/srv/" + wide + wide + "/*", 14, "/srv/" + wide + wide + "/*"},
      {"a decomposed letter", "/e\xCC\x81" "cole/*", 16, "/e\xCC\x81" "cole/*"},
      // 39 cells: the end kept after "...", the cut never inside a character.
      {"a long path of wide characters", "/" + Repeated(wide, 19), 1, "..." + Repeated(wide, 17)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram program;
    program.state.left.path = c.path;
    program.state.right.path = "/r/*";
    DrawFrame(program.state);
    // Text() is asked for a number of cells, so the byte length would read too far.
    EXPECT_EQ(program.Text(c.at, 2, static_cast<int>(CellWidth(c.shown))), c.shown);
    EXPECT_EQ(program.Text(39, 2, 2), "  ");
  }
}

TEST(DrawFrame, AControlCharacterInAPathShowsAsAQuestionMark) {
  TestProgram program;
  // A terminal that receives ESC [ 2 J clears its screen. Only the ESC is replaced; the printable
  // rest stays in the path.
  program.state.left.path = "/tmp/a\x1b[2Jb/*";
  program.state.right.path = "/r/*";
  DrawFrame(program.state);
  EXPECT_NE(program.Row(2).find("/tmp/a?[2Jb/*"), std::string::npos);
}

}  // namespace
}  // namespace sidewise::testing
