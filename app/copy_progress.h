#pragma once
// The progress line of a long copy: after half a second the row above the
// status numbers tells the name, the percent, the bytes, the rate and the time
// left, and Esc stops the copy.

#include <cstdint>
#include <string>

#include "screen/program_state.h"

namespace sidewise {

// What the line says, from the bytes copied of the total in the time taken.
[[nodiscard]] std::string ProgressText(const std::string& name, std::int64_t reached,
                                       std::int64_t total, std::int64_t milliseconds);

// Follows one copy; Step is its progress hook. The line goes when it does.
class CopyProgressLine {
 public:
  CopyProgressLine(ProgramState& state, Platform& platform, const DirEntry& entry);
  ~CopyProgressLine();
  CopyProgressLine(const CopyProgressLine&) = delete;
  CopyProgressLine& operator=(const CopyProgressLine&) = delete;

  // Hears the bytes copied of the total; false (the user pressed Esc) stops the copy.
  [[nodiscard]] bool Step(std::int64_t reached, std::int64_t total);
  // Counts the copy's time from now (after a question was answered).
  void Restart() {
    lastTicks_ = platform_.clock.Ticks();
    ticks_ = 0;
  }

 private:

  ProgramState& state_;
  Platform& platform_;
  const DirEntry& entry_;
  std::uint32_t lastTicks_;
  std::uint32_t ticks_ = 0;       // since the copy began
  std::uint32_t drawnAt_ = 0;     // the ticks of the line's last drawing
  bool shown_ = false;
  int row_;
  CellBuffer saved_;
};

}  // namespace sidewise
