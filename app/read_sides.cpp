#include "app/read_sides.h"

#include "app/progress_row.h"
#include "dirmodel/orders.h"
#include "dirmodel/read_tree.h"
#include "ui/messages.h"

namespace sidewise {

void SideReads::Fill(Read& read, Files& files, const std::stop_token& stop) {
  if (trees_) {
    read.result = ReadTree(files, read.list, read.entriesRead, stop, leaveOut_);
    return;
  }
  try {
    read.counted = files.CountNames(read.list.path);
  } catch (...) {
    read.counted = 0;  // the read that follows reports what went wrong
  }
  counted_.arrive_and_wait();
  // A side that needs more (renames free names for further copies) grows
  // its table when an entry is added.
  ReserveRoom(read.list, left_.counted + right_.counted + 2);
  read.result = ReadDirectory(files, read.list, stop, leaveOut_);
}

void SideReads::Run(Read& read, Files& files, const std::stop_token& stop) {
  try {
    Fill(read, files, stop);
    read.list.count = read.result.count;
    if (!stop.stop_requested()) {
      SortEntries(read.list, 1, read.list.count, SortKey::kName);
      LinkInOrder(read.list, read.list.count);
    }
  } catch (...) {
    read.failure = std::current_exception();
  }
  {
    const std::lock_guard lock(endedLock_);
    ++endedReads_;
  }
  ended_.notify_all();
}

bool SideReads::WaitFor(int milliseconds) {
  std::unique_lock lock(endedLock_);
  return ended_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                         [this] { return endedReads_ == 2; });
}

void SideReads::Start(Files& files, const std::string& leftPath, const std::string& rightPath,
                      bool trees, const ExcludePatterns& leaveOut) {
  trees_ = trees;
  leaveOut_ = leaveOut;
  for (Read* read : {&left_, &right_}) {
    ClearList(read->list);
    read->list.path = read == &left_ ? leftPath : rightPath;
    read->thread = std::jthread(
        [this, read, &files](const std::stop_token& stop) { Run(*read, files, stop); });
  }
  started_ = true;
}

ReadResult SideReads::Take(Side side, DirList& list) {
  Read& read = Of(side);
  if (read.thread.joinable()) read.thread.join();
  if (read.failure) std::rethrow_exception(read.failure);
  std::string path = std::move(list.path);
  list = std::move(read.list);
  list.path = std::move(path);
  return read.result;
}

void SideReads::Abandon(Side side) {
  Read& read = Of(side);
  read.thread.request_stop();
  if (read.thread.joinable()) read.thread.join();
  ClearList(read.list);
}

namespace {

// Takes one side's table; a failure of its first search is shown and left in
// startError, but for "no matching entry", which leaves the side empty.
// False when the start-up ends here.
bool TakeSide(ProgramState& state, Platform& platform, SideReads& reads, Side side) {
  const ReadResult result = reads.Take(side, state.List(side));
  if (result.code == code::kOk) return true;
  state.startError =
      result.code == code::kPathNotFound ? code::kDirectoryNotFound : result.code;
  const bool ends = result.code != code::kNoMoreFiles;
  // The right side's read is of no use now: it stops while the message waits
  // for its key.
  if (ends && side == Side::kLeft) reads.Stop(Side::kRight);
  ShowError(CanvasOf(state, platform), platform.events, platform.clock, state.startError);
  if (!ends) state.startError = code::kOk;
  if (ends && side == Side::kLeft) reads.Abandon(Side::kRight);
  return !ends;
}

}  // namespace

bool AwaitReads(ProgramState& state, Platform& platform, SideReads& reads) {
  constexpr int kLookEveryMilliseconds = 55;
  // After half a second the count read so far shows, from the row's left end.
  ProgressRow row(state, platform, ProgressLook{false, false});
  while (!reads.WaitFor(kLookEveryMilliseconds)) {
    const bool goOn = row.Step([&reads](int, std::int64_t) {
      const auto entries = static_cast<std::int64_t>(reads.EntriesRead());
      return "Reading: " + WithThousands(entries) + " entries  (Esc stops)";
    });
    if (!goOn) {
      reads.Stop(Side::kLeft);
      reads.Stop(Side::kRight);
      while (!reads.WaitFor(kLookEveryMilliseconds)) {}
      return false;
    }
  }
  return true;
}

void ReadSides(ProgramState& state, Platform& platform, SideReads& reads) {
  if (!reads.Started()) {
    reads.Start(platform.files, state.left.path, state.right.path, state.comparison.TreeView(),
                state.comparison.Excludes());
  }
  if (state.comparison.TreeView() && !AwaitReads(state, platform, reads)) {
    state.comparison.SetTreeView(false);
    SideReads directories;
    ReadSides(state, platform, directories);
    return;
  }
  if (!TakeSide(state, platform, reads, Side::kLeft)) return;
  (void)TakeSide(state, platform, reads, Side::kRight);
}

void ReadSides(ProgramState& state, Platform& platform) {
  SideReads reads;
  ReadSides(state, platform, reads);
}

}  // namespace sidewise
