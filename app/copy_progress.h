#pragma once
// The progress line of a long copy and of a copy or move of many entries:
// after half a second the row above the status numbers tells the name or the
// entries, the percent, the bytes, the rate and the time left, and Esc stops
// the run.

#include <cstdint>
#include <string>

#include "app/progress_row.h"

namespace sidewise {

// What the line of one copy says: "COPYING a.bin  25%  95.4 MiB OF 381.5 MiB
// 47.7 MiB/s  6 SECONDS LEFT", from the bytes copied of the total in the time taken.
[[nodiscard]] std::string CopyProgressText(const std::string& name, std::int64_t reached,
                                           std::int64_t total, std::int64_t milliseconds);

// What the line of a copy or move of many entries says: "COPYING 12 OF 40
// 31%  3.4 MiB OF 11.0 MiB  5.1 MiB/s  2 SECONDS LEFT".
[[nodiscard]] std::string ManyProgressText(const std::string& verb, std::size_t entriesDone,
                                           std::size_t entriesTotal, std::int64_t bytesDone,
                                           std::int64_t bytesTotal, std::int64_t milliseconds);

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
