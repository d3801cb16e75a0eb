#pragma once
// Two real directories in a temporary place, the program loaded on them, a
// keyboard that notes every box it answers, and snapshots of the disk and of
// the program to compare before and after an operation.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/read_sides.h"
#include "screen/frame.h"
#include "screen/status_area.h"
#include "screen/view.h"
#include "tests/fakes/child_process.h"
#include "tests/fakes/list_checks.h"
#include "tests/fakes/temp_tree.h"
#include "tests/fakes/test_program.h"
#include "tests/fakes/view_checker.h"

namespace sidewise::testing {

inline constexpr FileTime kOldTime{1234567890, 123456789};
inline constexpr FileTime kNewTime{1300000000, 987654321};

// The text of cells, without the blanks at either end.
inline std::string Trimmed(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A keyboard that plays a script and notes each error dialog and warning box
// that is on screen when a key is read: "ERROR: ..." or "WARNING: ...". A box
// once noted gets a mark in a blank cell of its own, which goes with the box.
class WatchingKeyboard : public EventSource {
 public:
  WatchingKeyboard(ScriptedEvents& keys, TestProgram& program) : keys_(keys), program_(program) {}

  [[nodiscard]] InputEvent WaitEvent(int timeoutMs) override {
    const std::string title = Trimmed(program_.Text(16, 21, 48));
    const Cell mark = program_.display.Get(kMarkColumn, kMarkRow);
    // A warning's title may carry a note ("WARNING: TARGET IS NEWER"): the
    // box is noted by its kind and question.
    const bool warning = title == "WARNING" || title.rfind("WARNING: ", 0) == 0;
    if ((title == "ERROR" || warning) && mark.ch != kMark) {
      dialogs.push_back((warning ? "WARNING" : title) + ": " + Trimmed(program_.Text(16, 22, 48)));
      program_.display.Put(kMarkColumn, kMarkRow, Cell{kMark, mark.attr});
    }
    return keys_.WaitEvent(timeoutMs);
  }
  [[nodiscard]] int Arrived() override { return keys_.Arrived(); }

  std::vector<std::string> dialogs;

 private:
  static constexpr int kMarkColumn = 16;
  static constexpr int kMarkRow = 23;
  static constexpr char32_t kMark = U'\u2591';

  ScriptedEvents& keys_;
  TestProgram& program_;
};

inline void SetTime(const std::string& path, FileTime time) {
  const timespec times[2] = {{0, UTIME_OMIT},
                             {static_cast<time_t>(time.seconds), static_cast<long>(time.nanoseconds)}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

inline void WriteFile(const std::string& path, const std::string& contents,
                      FileTime time = kOldTime, mode_t mode = 0644) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    ASSERT_TRUE(out.good()) << path;
  }
  ASSERT_EQ(chmod(path.c_str(), mode), 0);
  SetTime(path, time);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline FileTime TimeOf(const std::string& path) {
  struct stat info{};
  if (lstat(path.c_str(), &info) != 0) return {};
  return {info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

// Bytes that differ from block to block, so that a misplaced block shows.
inline std::string Pattern(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 7 + i / 2048) % 251);
  return text;
}

// Every entry of a directory, one line each: name, kind, permission bits,
// size, last write to the nanosecond, and the contents or the link's target.
inline std::string DiskSnapshot(const std::string& directory) {
  std::vector<std::string> lines;
  for (const auto& item : std::filesystem::directory_iterator(directory)) {
    const std::string path = item.path().string();
    struct stat info{};
    if (lstat(path.c_str(), &info) != 0) continue;
    std::ostringstream line;
    line << item.path().filename().string() << " mode=" << std::oct << info.st_mode << std::dec
         << " size=" << info.st_size << " time=" << info.st_mtim.tv_sec << "."
         << info.st_mtim.tv_nsec;
    if (S_ISREG(info.st_mode)) {
      line << " hash=" << std::hash<std::string>{}(ReadFile(path));
    } else if (S_ISLNK(info.st_mode)) {
      line << " link=" << std::filesystem::read_symlink(item.path()).string();
    }
    lines.push_back(line.str());
  }
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Both tables, both views and every cell of the screen, as text.
inline std::string ProgramSnapshot(const TestProgram& program) {
  std::ostringstream text;
  for (const Side side : {Side::kLeft, Side::kRight}) {
    const DirList& list = program.state.List(side);
    text << "count=" << list.count << " bytes=" << list.bytesUsed << "\n";
    for (std::size_t s = 0; s < list.slots.size(); ++s) {
      const DirEntry& e = list.slots[s];
      text << s << ":" << e.name << "," << e.size << "," << e.stamp << "," << int{e.attr} << ","
           << e.next << "," << e.prev << "," << e.deleted << "\n";
    }
  }
  text << "first=" << program.state.view.first << " rows:";
  for (const PairedRow& row : program.state.rows) text << " " << row.left << "," << row.right;
  text << "\n";
  for (int row = 1; row <= kScreenRows; ++row) {
    text << program.Row(row) << "|";
    for (int column = 1; column <= kScreenColumns; ++column) {
      text << std::hex << int{program.AttrAt(column, row)} << std::dec << ",";
    }
    text << "\n";
  }
  return text.str();
}

// A temporary place with the directories "left" and "right" of the two sides.
class Sides {
 public:
  // The right side's directory may lie on another file system.
  explicit Sides(const std::string& base = "/tmp", const std::string& rightBase = "")
      : tree_(base) {
    if (!rightBase.empty()) rightTree_.emplace(rightBase);
    chmod(tree_.Path().c_str(), 0755);
    if (rightTree_) chmod(rightTree_->Path().c_str(), 0755);
    mkdir(Dir(Side::kLeft).c_str(), 0777);
    mkdir(Dir(Side::kRight).c_str(), 0777);
    chmod(Dir(Side::kLeft).c_str(), 01777);
    chmod(Dir(Side::kRight).c_str(), 01777);
  }

  [[nodiscard]] std::string Root() const { return tree_.Path(); }
  // The side's directory, ending in "/".
  [[nodiscard]] std::string Dir(Side side) const {
    if (side == Side::kLeft) return tree_.Path("left") + "/";
    return (rightTree_ ? *rightTree_ : tree_).Path("right") + "/";
  }

  [[nodiscard]] std::string Path(Side side, const std::string& name) const {
    return Dir(side) + name;
  }
  void Put(Side side, const std::string& name, const std::string& contents,
           FileTime time = kOldTime, mode_t mode = 0644) const {
    WriteFile(Path(side, name), contents, time, mode);
  }

  // Reads both directories into the program and shows the first page.
  void Load(TestProgram& program) const {
    ProgramState& state = program.state;
    state.left.path = Dir(Side::kLeft) + "*.*";
    state.right.path = Dir(Side::kRight) + "*.*";
    ReadSides(state, program.platform);
    ASSERT_EQ(state.startError, 0);
    DrawFrame(state);
    ShowFromFirstRow(state);
    ShowCounts(state, program.platform);
  }

  // Both directories' snapshots.
  [[nodiscard]] std::string Disk() const {
    return "left:\n" + DiskSnapshot(Dir(Side::kLeft)) + "right:\n" +
           DiskSnapshot(Dir(Side::kRight));
  }

 private:
  TempTree tree_;
  std::optional<TempTree> rightTree_;  // the right side's place when it is another one
};

// Pairs of one file "same" of one time on both sides, named E01, E02 ... up
// to the count.
inline void PutEqualPairs(const Sides& sides, int count) {
  for (int i = 1; i <= count; ++i) {
    const std::string name = (i < 10 ? "E0" : "E") + std::to_string(i);
    sides.Put(Side::kLeft, name, "same");
    sides.Put(Side::kRight, name, "same");
  }
}

// The row on which the side shows the entry of that name, 0 when none.
inline int RowOf(const TestProgram& program, Side side, const std::string& name) {
  const ProgramState& state = program.state;
  const DirList& list = state.List(side);
  for (int row = kFirstListRow; row <= kLastListRow; ++row) {
    if (!ShowsEntry(state, side, row)) continue;
    if (list[SlotAtRowOf(state, side, row)].name == name) return row;
  }
  return 0;
}

// A program loaded on the two sides, with the keyboard that notes boxes.
struct Loaded {
  TestProgram program;
  WatchingKeyboard watcher{program.keyboard, program};
  Platform platform = program.PlatformWith(watcher);

  ProgramState& state() { return program.state; }
  // The slot and row of the named entry on the side, for the operations.
  [[nodiscard]] int Row(Side side, const std::string& name) const {
    return RowOf(program, side, name);
  }
  [[nodiscard]] Slot SlotAt(Side side, int row) const {
    return SlotAtRowOf(program.state, side, row);
  }
};

}  // namespace sidewise::testing
