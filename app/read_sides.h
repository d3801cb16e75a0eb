#pragma once
// Reading both sides' directories at once, a thread for each side, then
// sorting and linking them by name. Leaves its outcome in startError.

#include <cstddef>
#include <exception>
#include <latch>
#include <string>
#include <thread>

#include "dirmodel/read_directory.h"
#include "screen/program_state.h"

namespace sidewise {

// The reads of both sides, each in a thread of its own that reads, sorts and
// links a table of its own; nothing else touches that table until the read
// is waited for, so the tables need no lock. Both first count their names,
// so that each table is sized once: for what its side holds, what copies
// from the other side can add, and the sentinels.
class SideReads {
 public:
  // Starts reading both paths through the file services (which both threads
  // use); once only.
  void Start(Files& files, const std::string& leftPath, const std::string& rightPath);
  [[nodiscard]] bool Started() const { return started_; }
  // Waits for one side's read and hands over its table (the path stays the
  // list's own); rethrows what the read threw.
  [[nodiscard]] ReadResult Take(Side side, DirList& list);
  // Asks a side's read to stop, without waiting for it.
  void Stop(Side side) { Of(side).thread.request_stop(); }
  // Stops a side's read, waits for it and drops its table.
  void Abandon(Side side);

 private:
  struct Read {
    std::size_t counted = 0;  // the names the side's pattern matches
    DirList list;
    ReadResult result;
    std::exception_ptr failure;
    std::jthread thread;  // last: joined before the table it fills goes
  };
  Read& Of(Side side) { return side == Side::kLeft ? left_ : right_; }
  void Run(Read& read, Files& files, const std::stop_token& stop);

  std::latch counted_{2};  // both sides have counted their names
  Read left_;
  Read right_;
  bool started_ = false;
};

// Waits for both reads (starting them first when the paths' prompt did not)
// and shows the first failure, the left side's first.
void ReadSides(ProgramState& state, Platform& platform, SideReads& reads);
// Starts both reads and waits for them.
void ReadSides(ProgramState& state, Platform& platform);

}  // namespace sidewise
