// Symbolic links listed and compared as links: their own date and the length
// of their text, alike when their texts are, unlike a file or a directory;
// and every copy and move of a link copies the link with its date.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/detail_line.h"
#include "app/input.h"
#include "app/main_loop.h"
#include "screen/row_look.h"
#include "tests/fakes/test_keys.h"
#include "tests/fileops/sides_fixture.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

namespace fs = std::filesystem;

// Drives the program over two real directories and checks how it treats symbolic links. A test
// makes its entries on disk with PutLink, PutDirectory and Sides::Put, loads both sides through
// LinkSides, sets the bar on a row and presses keys. Results are read from the program's state and
// its screen cells, and after a copy or move also from the disk through RightOf. Order matters:
// the entries are made before Load, BarOn comes before a key that acts on the selected entry, and
// a change made on disk after Load is followed by Ctrl+R.
constexpr std::uint8_t kUnlike = kColourScheme.unlikeAttr;
constexpr std::uint8_t kNormal = kColourScheme.normalAttr;
// The divider's two plain strokes. They stay on a row where a link faces a file or a directory,
// since "=" puts neither "==" nor "<>" there.
const char* const kLines = "\u2502\u2502";

// A symbolic link of the side with this text and last write.
void PutLink(const Sides& sides, Side side, const std::string& name, const std::string& text,
             FileTime time = kOldTime) {
  // symlink does not look at the text it stores, so a name that leads nowhere, such as "gone",
  // makes a dangling link. A failed ASSERT leaves only this helper, and the calling test runs on.
  ASSERT_EQ(symlink(text.c_str(), sides.Path(side, name).c_str()), 0) << name;
  // A new link carries the time of its making, so the date is set afterwards. Links of both sides
  // then share kOldTime unless a test passes another.
  SetTime(sides.Path(side, name), time);
}

void PutDirectory(const Sides& sides, Side side, const std::string& name,
                  FileTime time = kOldTime) {
  ASSERT_EQ(mkdir(sides.Path(side, name).c_str(), 0755), 0) << name;
  SetTime(sides.Path(side, name), time);
}

// The program loaded on both sides, Safety off, and its keys.
struct LinkSides {
  Sides sides;
  Loaded loaded;
  ScreenBar selection;

  explicit LinkSides(const std::string& rightBase = "") : sides("/tmp", rightBase) {}

  // Reads the sides as they are on disk now. Safety goes off because with it on, a copy or move of
  // an entry without a partner opens a question and waits for an answer.
  void Load() {
    sides.Load(loaded.program);
    loaded.state().safety = false;
  }
  void Press(TestKey code) { HandleKey(loaded.state(), loaded.platform, selection, code); }
  // Selects an entry by name. Row gives 0 for a name that is not on the page, which fails here
  // before anything is painted.
  void BarOn(Side side, const std::string& name) {
    const int row = loaded.Row(side, name);
    ASSERT_NE(row, 0) << name;
    // The old bar is lifted while selection still holds its place; once selection is overwritten,
    // that row could no longer be given back its colours.
    if (selection.barOn) LiftBar(loaded.state(), selection.column, selection.row);
    const int column = loaded.state().layout.ColumnOf(side);
    selection = ScreenBar{true, row, column, loaded.SlotAt(side, row)};
    PaintBar(loaded.state(), column, row);
    ShowDetail(loaded.state(), selection);
  }
  // Turns a screen row into an index of state.rows: the distance from the first list row plus the
  // rows scrolled off above. On the first page the third list row gives 2 + 0. The name must be on
  // the page's left side, because a Row of 0 would make the distance negative and wrap the index.
  [[nodiscard]] const PairedRow& RowOfName(const std::string& name) const {
    const int row = loaded.Row(Side::kLeft, name);
    return loaded.program.state.rows[loaded.program.state.view.first +
                                     static_cast<std::size_t>(row - kFirstListRow)];
  }
  [[nodiscard]] std::string Detail() const { return loaded.program.Row(22); }
};

TEST(LinkPairs, TwoLinksCompareByTheirTextsAndALinkIsUnlikeAFileOrADirectory) {
  struct Case {
    const char* title;
    std::function<void(const Sides&)> make;  // the entries "e" of both sides
    RowState state;          // after "="
    std::uint8_t colour;     // of the right half
    const char* divider;     // after "="
    const char* said;        // on the detail line after "="
    const char* comparison;  // how the pair compares, after "="
  };
  const Case cases[] = {
      {"two links of one text, to files that differ",
       [](const Sides& s) {
         // The targets differ in bytes while the link texts agree, so "same target" can only come
         // from comparing the texts. The next case turns this round: equal bytes behind unequal
         // texts.
         s.Put(Side::kLeft, "t", "abc");
         s.Put(Side::kRight, "t", "xyz");
         PutLink(s, Side::kLeft, "e", "t");
         PutLink(s, Side::kRight, "e", "t");
       },
       RowState::kSameContents, kNormal, "==", "- same target", "same target"},
      {"two links of other texts, to files of the same bytes",
       [](const Sides& s) {
         s.Put(Side::kLeft, "t", "abc");
         s.Put(Side::kRight, "u", "abc");
         PutLink(s, Side::kLeft, "e", "t");
         PutLink(s, Side::kRight, "e", "u");
       },
       RowState::kContentsDiffer, kUnlike, "<>", "- same date, targets differ",
       "same date, targets differ"},
      {"a link and a file of the bytes it leads to",
       [](const Sides& s) {
         s.Put(Side::kLeft, "t", "abc");
         PutLink(s, Side::kLeft, "e", "t");
         s.Put(Side::kRight, "e", "abc");
       },
       RowState::kFileAndDirectory, kUnlike, kLines, "= compares a link only with a link",
       "left a link, right a file"},
      {"a link to a directory and a directory",
       [](const Sides& s) {
         PutDirectory(s, Side::kLeft, "d");
         PutLink(s, Side::kLeft, "e", "d");
         PutDirectory(s, Side::kRight, "e");
       },
       RowState::kFileAndDirectory, kUnlike, kLines, "= compares a link only with a link",
       "left a link, right a directory"},
      {"a directory and a link to one",
       [](const Sides& s) {
         PutDirectory(s, Side::kLeft, "e");
         PutDirectory(s, Side::kRight, "d");
         PutLink(s, Side::kRight, "e", "d");
       },
       RowState::kFileAndDirectory, kUnlike, kLines, "= compares a link only with a link",
       "left a directory, right a link"},
      {"a dangling link and a file as long as its text",
       [](const Sides& s) {
         // The text "gone" and the file's contents are both 4 bytes long, so the size cannot tell
         // the two apart; only the kind of entry does.
         PutLink(s, Side::kLeft, "e", "gone");
         s.Put(Side::kRight, "e", "gone");
       },
       RowState::kFileAndDirectory, kUnlike, kLines, "= compares a link only with a link",
       "left a link, right a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Each case gets sides and a program of its own, so the names "e", "t" and "d" can be used
    // again.
    LinkSides s;
    c.make(s.sides);
    s.Load();
    s.BarOn(Side::kLeft, "e");
    s.Press('=');
    const ProgramState& state = s.loaded.program.state;
    const PairedRow& row = s.RowOfName("e");
    EXPECT_EQ(state.comparison.StateOf(row), c.state);
    EXPECT_NE(s.Detail().find(c.said), std::string::npos) << s.Detail();
    EXPECT_EQ(ComparisonText(state, row), c.comparison);
    const int screenRow = s.loaded.Row(Side::kLeft, "e");
    // The right half begins at column 42: 39 columns on the left, 2 of divider at 40 and 41, then
    // 39 on the right.
    EXPECT_TRUE(s.loaded.program.AttrRun(42, screenRow, 39, c.colour))
        << int{s.loaded.program.AttrAt(42, screenRow)};
    EXPECT_EQ(s.loaded.program.Text(40, screenRow, 2), c.divider);
    // A link facing another kind of entry counts as differing too, although no contents were
    // compared; only the pair with one text does not.
    EXPECT_EQ(RowDiffers(state.comparison.StateOf(row)), c.state != RowState::kSameContents);
    ExpectViewConsistent(s.loaded.program, &s.selection);
  }
}

TEST(LinkPairs, ALinkRowShowsItsOwnDateAndTheLengthOfItsText) {
  LinkSides s;
  // The target has another size and date than the link, so following the link would show 5000
  // bytes and kNewTime instead of 6, the length of "target", and kOldTime.
  s.sides.Put(Side::kLeft, "target", std::string(5000, 'x'), kNewTime);
  PutLink(s.sides, Side::kLeft, "e", "target", kOldTime);
  s.Load();
  s.BarOn(Side::kLeft, "e");
  const DirEntry& entry = s.loaded.state().left[s.selection.slot];
  EXPECT_TRUE(entry.link);
  EXPECT_EQ(entry.size, 6);
  EXPECT_EQ(entry.stamp, kOldTime.seconds);
  const std::string row = s.loaded.program.Text(1, s.selection.row, 39);
  // The size stands right-aligned at the end of the 39 columns: seven blanks and the 6.
  EXPECT_EQ(row.substr(row.size() - 8), "       6") << row;
  EXPECT_NE(s.Detail().find("6 bytes  " + DateText(entry)), std::string::npos) << s.Detail();
  EXPECT_NE(s.Detail().find("link to target  - left only"), std::string::npos) << s.Detail();
}

TEST(LinkPairs, TheTextOfALinkShowsWithoutItsControls) {
  LinkSides s;
  // The text holds an escape sequence that clears a terminal, and a line feed. Each control byte
  // becomes one "?", while the printable "[2J" stays.
  PutLink(s.sides, Side::kLeft, "e", "a\x1b[2J\nb");
  s.Load();
  s.BarOn(Side::kLeft, "e");
  EXPECT_NE(s.Detail().find("link to a?[2J?b  - left only"), std::string::npos) << s.Detail();
}

TEST(LinkPairs, ALinkReplacedByAFileOfItsTargetsBytesDiffersOnceReadAgain) {
  LinkSides s;
  for (const Side side : {Side::kLeft, Side::kRight}) {
    s.sides.Put(side, "t", "abc");
    PutLink(s.sides, side, "e", "t");
  }
  s.Load();
  s.Press('A');
  // Makes sure the pair was found alike first; otherwise the later check would not show that an
  // old verdict is dropped.
  ASSERT_EQ(s.loaded.program.Text(40, s.loaded.Row(Side::kLeft, "e"), 2), "==");
  s.Press('V');
  EXPECT_EQ(s.loaded.Row(Side::kLeft, "e"), 0) << "alike links do not differ";
  // V switches between the differing rows and the full list, so the second press brings "e" back
  // and the one after Ctrl+R filters the newly read rows.
  s.Press('V');
  // Behind the program's back: the right link becomes a file of the bytes it
  // led to, of the link's date.
  ASSERT_EQ(unlink(s.sides.Path(Side::kRight, "e").c_str()), 0);
  s.sides.Put(Side::kRight, "e", "abc");
  s.Press(key::kCtrlR);
  s.Press('V');
  ASSERT_NE(s.loaded.Row(Side::kLeft, "e"), 0);
  EXPECT_EQ(s.loaded.state().comparison.StateOf(s.RowOfName("e")), RowState::kFileAndDirectory);
}

// What the right side holds after a copy or move of the left link "e".
struct Copied {
  bool link = false;
  std::string text;
  FileTime time;
};

// Looks at the entry itself without following it. read_symlink throws on anything but a link, so a
// plain file leaves text empty and the test fails on its checks instead.
Copied RightOf(const LinkSides& s) {
  Copied copied;
  const std::string path = s.sides.Path(Side::kRight, "e");
  copied.link = fs::is_symlink(path);
  if (copied.link) copied.text = fs::read_symlink(path).string();
  copied.time = TimeOf(path);
  return copied;
}

TEST(LinkCopies, EveryCopyAndMoveOfALinkCopiesTheLinkWithItsDate) {
  enum class How { kCopy, kMove, kCopyMarked, kMoveMarked };
  struct Case {
    const char* title;
    How how;
    const char* text;         // of the link; "d" is a directory, "t" a file, "gone" nothing
    // A rename cannot cross file systems, so a move to /dev/shm has to make the link anew and
    // remove the old one, which is where its date could get lost.
    const char* rightBase;    // "" for the same file system
    bool targetThere;         // the right side holds a file "e" already
  };
  const Case cases[] = {
      {"C on a link to a file", How::kCopy, "t", "", false},
      {"C on a dangling link", How::kCopy, "gone", "", false},
      {"C on a link to a directory", How::kCopy, "d", "", false},
      {"C on a link over a file", How::kCopy, "t", "", true},
      {"M on a link to a file", How::kMove, "t", "", false},
      {"M on a dangling link to another file system", How::kMove, "gone", "/dev/shm", false},
      {"M on a link to a file to another file system", How::kMove, "t", "/dev/shm", false},
      {"C on a marked link", How::kCopyMarked, "t", "", false},
      {"C on a marked dangling link over a file", How::kCopyMarked, "gone", "", true},
      {"M on a marked link", How::kMoveMarked, "t", "", false},
      {"M on a marked link to another file system", How::kMoveMarked, "d", "/dev/shm", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    LinkSides s(c.rightBase);
    // The targets exist on the left only and are dated kNewTime. A copy that followed the link
    // would leave a file or directory on the right, or the wrong date.
    s.sides.Put(Side::kLeft, "t", "the target's bytes", kNewTime);
    PutDirectory(s.sides, Side::kLeft, "d", kNewTime);
    PutLink(s.sides, Side::kLeft, "e", c.text, kOldTime);
    if (c.targetThere) s.sides.Put(Side::kRight, "e", "older", FileTime{1000000000, 0});
    s.Load();
    s.BarOn(Side::kLeft, "e");
    const bool marked = c.how == How::kCopyMarked || c.how == How::kMoveMarked;
    if (marked) {
      s.Press(' ');
      // The bar is set on "e" again after marking, so that C or M starts from the same row whether
      // or not the entry is marked.
      s.BarOn(Side::kLeft, "e");
    }
    const bool move = c.how == How::kMove || c.how == How::kMoveMarked;
    s.Press(move ? 'M' : 'C');

    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(s.loaded.watcher.dialogs.empty()) << s.loaded.watcher.dialogs.front();
    const Copied copied = RightOf(s);
    EXPECT_TRUE(copied.link);
    EXPECT_EQ(copied.text, c.text);
    EXPECT_EQ(copied.time, kOldTime);
    EXPECT_EQ(fs::is_symlink(s.sides.Path(Side::kLeft, "e")), !move);
    // Neither a copy nor a move may touch what the link leads to, even when the move removes the
    // link.
    EXPECT_EQ(ReadFile(s.sides.Path(Side::kLeft, "t")), "the target's bytes");
    // The right side lists the link as the disk has it.
    const int row = s.loaded.Row(Side::kRight, "e");
    ASSERT_NE(row, 0);
    const DirList& right = s.loaded.state().right;
    const DirEntry& entry = right[s.loaded.SlotAt(Side::kRight, row)];
    EXPECT_TRUE(entry.link);
    EXPECT_EQ(LinkText(right, entry), c.text);
    EXPECT_EQ(entry.stamp, kOldTime.seconds);
    EXPECT_EQ(entry.size, static_cast<std::int64_t>(std::string(c.text).size()));
    // After a copy both sides hold the link with one date and size, so the pair is equal without
    // "=" being pressed. After a move the left has no "e", and RowOfName could not find the row.
    if (!move) {
      EXPECT_EQ(s.loaded.state().comparison.StateOf(s.RowOfName("e")), RowState::kEqual);
    }
    ExpectListConsistent(right);
    ExpectViewConsistent(s.loaded.program, &s.selection);
  }
}

}  // namespace
}  // namespace sidewise::testing
