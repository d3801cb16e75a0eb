#pragma once
// The progress line of a long copy: after half a second the row above the
// status numbers tells the name, the percent, the bytes, the rate and the time
// left, and Esc stops the copy.

#include <cstdint>
#include <functional>
#include <string>

#include "screen/program_state.h"

namespace sidewise {

// What the line says, from the bytes copied of the total in the time taken.
[[nodiscard]] std::string ProgressText(const std::string& name, std::int64_t reached,
                                       std::int64_t total, std::int64_t milliseconds);

// What the line of a copy or move of many entries says: "COPYING 12 OF 40
// 31%  3.4 MiB OF 11.0 MiB  5.1 MiB/s  0:02 LEFT".
[[nodiscard]] std::string ManyProgressText(const std::string& verb, std::size_t entriesDone,
                                           std::size_t entriesTotal, std::int64_t bytesDone,
                                           std::int64_t bytesTotal, std::int64_t milliseconds);

// The row of a progress line: nothing for half a second, then the text drawn
// at most once a tick (the row's cells kept and given back at the end), and
// Esc read.
class ProgressRow {
 public:
  ProgressRow(ProgramState& state, Platform& platform);
  ~ProgressRow();
  ProgressRow(const ProgressRow&) = delete;
  ProgressRow& operator=(const ProgressRow&) = delete;

  // Told the text for the row's width and the milliseconds taken; false once
  // the user pressed Esc.
  [[nodiscard]] bool Step(const std::function<std::string(int columns, std::int64_t ms)>& text);
  // Counts the time from now (after a question was answered).
  void Restart();

 private:
  ProgramState& state_;
  Platform& platform_;
  std::uint32_t lastTicks_;
  std::uint32_t ticks_ = 0;       // since the copy began
  std::uint32_t drawnAt_ = 0;     // the ticks of the line's last drawing
  bool shown_ = false;
  int row_;
  CellBuffer saved_;
};

// Follows one copy; Step is its progress hook. The line goes when it does.
class CopyProgressLine {
 public:
  CopyProgressLine(ProgramState& state, Platform& platform, const DirEntry& entry)
      : row_(state, platform), entry_(entry) {}

  // Hears the bytes copied of the total; false (the user pressed Esc) stops the copy.
  [[nodiscard]] bool Step(std::int64_t reached, std::int64_t total);
  // Counts the copy's time from now (after a question was answered).
  void Restart() { row_.Restart(); }

 private:
  ProgressRow row_;
  const DirEntry& entry_;
};

}  // namespace sidewise
