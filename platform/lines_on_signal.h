#pragma once
// The seam by which a log that gathers its lines before writing them has a
// signal that ends the program write them first. The log keeps the lines in a
// fixed buffer; the real program's handler (platform/posix/signal_cleanup.h)
// appends them to the log's file with write(2).

#include <atomic>
#include <cstddef>
#include <string>

namespace sidewise {

// Lines gathered for a file, as a signal handler may read them at any moment:
// `length` counts the bytes of whole lines at the front of `bytes`, and grows
// only after a line has been copied in whole.
struct GatheredLines {
  static constexpr std::size_t kBytes = 64 * 1024;
  static_assert(std::atomic<std::size_t>::is_always_lock_free);
  char bytes[kBytes] = {};
  std::atomic<std::size_t> length{0};
};

// What the host does with gathered lines when a signal ends the program.
class LinesOnSignal {
 public:
  virtual ~LinesOnSignal() = default;
  // From now on a signal that ends the program appends the lines to the file
  // at `path` (made owner-only when missing), in place of any kept before;
  // false (none kept) when the path is longer than the host's longest.
  virtual bool Keep(const std::string& path, GatheredLines& lines) = 0;
  // The lines kept are no longer written on a signal.
  virtual void Forget() = 0;
  // Holds the ending signals back until `Release` (and a handler that runs
  // on another thread waits), so that lines written and their length set
  // back to 0 come about together for a handler.
  virtual void Hold() = 0;
  virtual void Release() = 0;
};

}  // namespace sidewise
