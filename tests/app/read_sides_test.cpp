#include "app/read_sides.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/acquire_paths.h"
#include "app/start_up.h"
#include "tests/app/start_harness.h"

namespace sidewise {
namespace {

using testing::StartHarness;
using testing::TempTree;

// Names along the links from the head, checking both directions and the sentinels.
std::vector<std::string> LinkedNames(const DirList& list) {
  std::vector<std::string> names;
  Slot last = 0;
  for (Slot s = list[0].next; list[s].next > 0; s = list[s].next) {
    EXPECT_EQ(list[s].prev, last);
    names.push_back(list[s].name);
    last = s;
  }
  EXPECT_EQ(list[0].prev, kListEnd);
  EXPECT_EQ(static_cast<Slot>(names.size()), list.count);
  return names;
}

// The real file services with a first search that fails with a chosen code
// for one pattern: for the errors a real directory cannot give on demand.
class FailingFiles : public testing::PlacedFiles {
 public:
  FailingFiles(std::string current, std::string pattern, MessageCode failure)
      : PlacedFiles(current, current), pattern_(std::move(pattern)), failure_(failure) {}
  MessageCode FindFirst(const std::string& pattern, std::uint8_t mask, FoundEntry& first,
                        std::unique_ptr<DirectorySearch>& search) override {
    if (pattern == pattern_) return failure_;
    return PlacedFiles::FindFirst(pattern, mask, first, search);
  }

 private:
  std::string pattern_;
  MessageCode failure_;
};

TEST(ReadSides, ReadsSortsAndLinksBothSidesWithRoomForEveryCopy) {
  TempTree tree;
  tree.File("left/b.txt", "12345");
  tree.File("left/A", "1");
  tree.File("left/.rc", "22");
  for (int i = 0; i < 700; ++i) tree.File("right/n" + std::to_string(1000 + i), "x");
  StartHarness h(tree.Path());
  h.state.left.path = tree.Path("left") + "/*.*";
  h.state.right.path = tree.Path("right") + "/*.*";
  h.state.left.bytesUsed = 99;

  ReadSides(h.state, h.platform);

  EXPECT_EQ(h.state.startError, 0);
  EXPECT_EQ(LinkedNames(h.state.left),
            (std::vector<std::string>{".", "..", ".rc", "A", "b.txt"}));
  EXPECT_EQ(h.state.left.count, 5);
  EXPECT_EQ(h.state.right.count, 702);
  EXPECT_EQ(h.state.left.bytesUsed, 8);
  EXPECT_EQ(h.state.right.bytesUsed, 700);
  const std::vector<std::string> right = LinkedNames(h.state.right);
  EXPECT_TRUE(std::is_sorted(right.begin(), right.end()));
  // Room set aside, not filled: the slots beyond the tail are not made yet.
  EXPECT_EQ(h.state.left.slots.capacity(), 5u + 702u + 2u);
  EXPECT_EQ(h.state.right.slots.capacity(), 5u + 702u + 2u);
  EXPECT_EQ(h.state.left.slots.size(), 5u + 2u);
  EXPECT_EQ(h.state.right.slots.size(), 702u + 2u);
  EXPECT_EQ(h.state.left[6].next, kListEnd);
  EXPECT_TRUE(h.keyboard.screens.empty());
}

TEST(ReadSides, EndsOnAMissingDirectoryWithItsMessage) {
  TempTree tree;
  tree.File("there/f", "1");
  tree.File("notes", "a plain file");
  struct Case {
    std::vector<std::string> arguments;
    int leftCount;  // -1: the left side is not read
    int rightCount;
  };
  const Case cases[] = {
      {{"missing/", "there"}, 0, 0},
      {{"missing/sub", "there"}, 0, 0},
      {{"there", "missing/"}, 3, 0},
      {{"notes", "there"}, 0, 0},  // a plain file named alone is taken as a directory
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    StartHarness h(tree.Path());
    h.keyboard.Type("k");
    AcquirePaths(h.state, h.platform, c.arguments);
    ASSERT_EQ(h.state.startError, 0);
    ReadSides(h.state, h.platform);
    EXPECT_EQ(h.state.startError, code::kDirectoryNotFound);
    ASSERT_EQ(h.keyboard.screens.size(), 1u);
    EXPECT_TRUE(StartHarness::RowHas(h.keyboard.screens[0], 22, "DIRECTORY NOT FOUND"));
    EXPECT_EQ(h.state.left.count, c.leftCount);
    EXPECT_EQ(h.state.right.count, c.rightCount);
  }
}

TEST(ReadSides, LeavesASideEmptyQuietlyWhenNothingMatches) {
  TempTree tree;
  tree.File("l/one.txt");
  tree.File("r/two.doc");
  StartHarness h(tree.Path());
  h.state.left.path = tree.Path("l") + "/*.doc";
  h.state.right.path = tree.Path("r") + "/*.doc";
  ReadSides(h.state, h.platform);
  EXPECT_EQ(h.state.startError, 0);
  EXPECT_EQ(h.state.left.count, 0);
  EXPECT_EQ(h.state.right.count, 1);
  EXPECT_TRUE(LinkedNames(h.state.left).empty());
  EXPECT_EQ(h.state.left[0].next, 1);
  EXPECT_EQ(h.state.left[1].next, kListEnd);
  EXPECT_TRUE(h.keyboard.screens.empty());
}

TEST(ReadSides, EndsOnAnyOtherFirstSearchErrorAndDropsTheRightSide) {
  TempTree tree;
  tree.File("l/a");
  tree.File("r/b");
  struct Case {
    MessageCode failure;
    const char* text;  // nullptr: a code without a text shows nothing
  };
  const Case cases[] = {{code::kInvalidDrive, "INVALID DRIVE NUMBER"},
                        {code::kAccessDenied, "FILE ACCESS DENIED"},
                        {code::kUnmapped, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    const std::string leftPattern = tree.Path("l") + "/*.*";
    FailingFiles files(tree.Path(), leftPattern, c.failure);
    StartHarness h(tree.Path());
    Platform platform{h.program.display, h.keyboard, h.mouse,  h.program.clock,
                      files,             h.program.printer, h.program.editor, h.program.trash};
    h.state.left.path = leftPattern;
    h.state.right.path = tree.Path("r") + "/*.*";
    if (c.text != nullptr) h.keyboard.Type("k");
    ReadSides(h.state, platform);
    EXPECT_EQ(h.state.startError, c.failure);
    EXPECT_EQ(h.state.right.count, 0);
    if (c.text != nullptr) {
      ASSERT_EQ(h.keyboard.screens.size(), 1u);
      EXPECT_TRUE(StartHarness::RowHas(h.keyboard.screens[0], 22, c.text));
    } else {
      EXPECT_TRUE(h.keyboard.screens.empty());
    }
  }
}

// The real file services with a right side whose search never ends by
// itself: it gives each entry only once the dialog of the left side's failure
// has asked for its key. A start-up that waited for the right side before it
// showed the left side's failure would wait here in vain.
class EndlessRightFiles : public testing::PlacedFiles {
 public:
  EndlessRightFiles(std::string current, std::string rightPattern)
      : PlacedFiles(current, current), rightPattern_(std::move(rightPattern)) {}

  std::atomic<bool> keyAsked{false};
  std::atomic<bool> waitedInVain{false};
  std::atomic<int> entriesAfterKey{0};

  MessageCode FindFirst(const std::string& pattern, std::uint8_t mask, FoundEntry& first,
                        std::unique_ptr<DirectorySearch>& search) override {
    if (pattern != rightPattern_) return PlacedFiles::FindFirst(pattern, mask, first, search);
    first.name = "first";
    search = std::make_unique<Endless>(*this);
    return code::kOk;
  }

 private:
  class Endless : public DirectorySearch {
   public:
    explicit Endless(EndlessRightFiles& files) : files_(files) {}
    MessageCode Next(FoundEntry& entry) override {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!files_.keyAsked) {
        if (std::chrono::steady_clock::now() > giveUp) {
          files_.waitedInVain = true;
          return code::kNoMoreFiles;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      entry.name = "n" + std::to_string(++files_.entriesAfterKey);
      return files_.entriesAfterKey < 1000000 ? code::kOk : code::kNoMoreFiles;
    }

   private:
    EndlessRightFiles& files_;
  };

  std::string rightPattern_;
};

// Keys that tell the files when the first one is asked for.
class TellingKeyboard : public testing::RecordingKeyboard {
 public:
  TellingKeyboard(const MemoryDisplay& display, std::atomic<bool>& asked)
      : RecordingKeyboard(display), asked_(asked) {}
  [[nodiscard]] InputEvent WaitEvent(int timeoutMs) override {
    if (timeoutMs != 0) asked_ = true;
    return RecordingKeyboard::WaitEvent(timeoutMs);
  }

 private:
  std::atomic<bool>& asked_;
};

TEST(ReadSides, ShowsTheLeftSidesFailureWhileTheRightSideIsStillBeingRead) {
  TempTree tree;
  tree.File("there/f", "1");
  StartHarness h(tree.Path());
  EndlessRightFiles files(tree.Path(), tree.Path("there") + "/*.*");
  TellingKeyboard keyboard(h.program.display, files.keyAsked);
  keyboard.Type("k");
  Platform platform{h.program.display, keyboard,          h.mouse,        h.program.clock,
                    files,             h.program.printer, h.program.editor, h.program.trash};
  ProgramState state{platform};

  EXPECT_EQ(RunProgram(state, platform, {"missing/", "there"}), 1);

  EXPECT_EQ(keyboard.Shown(), std::vector<std::string>{"DIRECTORY NOT FOUND"});
  EXPECT_FALSE(files.waitedInVain);
  // The right side's read was stopped before the key came: at most the entry
  // it was waiting for arrived after it.
  EXPECT_LE(files.entriesAfterKey, 1);
  EXPECT_EQ(state.startError, code::kDirectoryNotFound);
  EXPECT_EQ(state.right.count, 0);
  EXPECT_EQ(h.program.display.RowText(22).find_first_not_of(' '), std::string::npos);
}

}  // namespace
}  // namespace sidewise
