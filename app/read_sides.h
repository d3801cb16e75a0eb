#pragma once
// Reading both sides' directories at once, a thread for each side, then
// sorting and linking them by name. Leaves its outcome in startError.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <latch>
#include <mutex>
#include <string>
#include <thread>

#include "dirmodel/exclude_patterns.h"
#include "dirmodel/read_directory.h"
#include "screen/program_state.h"

namespace sidewise {

// The reads of both sides, each in a thread of its own that reads, sorts and
// links a table of its own; nothing else touches that table until the read
// is waited for, so the tables need no lock. A read of the directories first
// counts their names, so that each table is sized once: for what its side
// holds, what copies from the other side can add, and the sentinels; a read
// of the trees (the tree view) sizes each table for what it read.
class SideReads {
 public:
  // Starts reading both paths through the file services (which both threads
  // use), their directories or their whole trees; once only.
  // Entries that `leaveOut` names are not read.
  void Start(Files& files, const std::string& leftPath, const std::string& rightPath,
             bool trees = false, const ExcludePatterns& leaveOut = {});
  [[nodiscard]] bool Started() const { return started_; }
  // Waits for one side's read and hands over its table (the path stays the
  // list's own); rethrows what the read threw.
  [[nodiscard]] ReadResult Take(Side side, DirList& list);
  // Asks a side's read to stop, without waiting for it.
  void Stop(Side side) { Of(side).thread.request_stop(); }
  // Stops a side's read, waits for it and drops its table.
  void Abandon(Side side);
  // Waits at most that long for both reads to end; true when both have.
  [[nodiscard]] bool WaitFor(int milliseconds);
  // The entries both reads of the trees have read so far.
  [[nodiscard]] std::size_t EntriesRead() const {
    return left_.entriesRead.load(std::memory_order_relaxed) +
           right_.entriesRead.load(std::memory_order_relaxed);
  }

 private:
  struct Read {
    std::size_t counted = 0;  // the names the side's pattern matches
    DirList list;
    ReadResult result;
    std::exception_ptr failure;
    std::atomic<std::size_t> entriesRead{0};
    std::jthread thread;  // last: joined before the table it fills goes
  };
  Read& Of(Side side) { return side == Side::kLeft ? left_ : right_; }
  void Run(Read& read, Files& files, const std::stop_token& stop);
  void Fill(Read& read, Files& files, const std::stop_token& stop);

  std::latch counted_{2};  // both sides have counted their names
  bool trees_ = false;
  ExcludePatterns leaveOut_;
  std::mutex endedLock_;
  std::condition_variable ended_;
  int endedReads_ = 0;  // the reads that have ended, under endedLock_
  Read left_;
  Read right_;
  bool started_ = false;
};

// Waits for both reads. One that takes longer than half a second tells the
// entries read so far on the detail row, and Esc stops both reads: false then.
[[nodiscard]] bool AwaitReads(ProgramState& state, Platform& platform, SideReads& reads);

// Waits for both reads (starting them first when the paths' prompt did not,
// of the trees in the tree view) and shows the first failure, the left
// side's first. A read of the trees that Esc stops gives the directories.
void ReadSides(ProgramState& state, Platform& platform, SideReads& reads);
// Starts both reads and waits for them.
void ReadSides(ProgramState& state, Platform& platform);

}  // namespace sidewise
