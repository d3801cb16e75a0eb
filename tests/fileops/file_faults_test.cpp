// Copy, copy over and move under real faults of the host: each one made for
// real in a child process (a private mount namespace, a file-size limit, the
// unprivileged user). Whatever the fault, the source and an old target stay
// as they were, no temporary file is left, the message is shown and the
// tables and screen are as before.

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "app/commands.h"
#include "fileops/entry_operations.h"
#include "tests/fileops/sides_fixture.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

enum class Fault {
  kDiskFull,               // the target on another file system: the copy reads and writes
  kDiskFullOneFileSystem,  // both sides on one: the kernel copies
  kFileSizeLimit,
  kUnreadableSource,
  kReadOnlyTarget,
  kSourceVanished,
  kFifo,
  kReadOnlyFileSystem,
};
enum class Action { kCopy, kCopyOver, kMove };

struct FaultCase {
  const char* title;
  Fault fault;
  const char* message;  // the error dialog's text
  bool askedFirst;      // a copy over asks before the fault shows
  bool noTrash = false; // ... and then, the target's file system having no trash, asks again
};

constexpr std::size_t kSourceBytes = 200 * 1024;
constexpr const char* kSkip = "SKIP ";

// Mounts a small tmpfs on the directory in a mount namespace of this process
// alone; an empty result when that worked, else the reason.
std::string MountTmpfs(const std::string& directory, const char* options = "size=64k,mode=1777") {
  if (std::string why = EnterPrivateMounts(); !why.empty()) return kSkip + why;
  if (mount("tmpfs", directory.c_str(), "tmpfs", 0, options) != 0) {
    return std::string(kSkip) + "mount tmpfs: " + std::strerror(errno);
  }
  return {};
}

std::string Same(const std::string& before, const std::string& after) {
  return before == after ? "unchanged" : "CHANGED\n" + before + "--- became ---\n" + after;
}

// The scenario, run in the child: set up, read, break, act, report.
std::string Scenario(const Sides& sides, const FaultCase& c, Action action) {
  const std::string source = sides.Path(Side::kLeft, "f");
  const std::string target = sides.Path(Side::kRight, "f");
  const bool isolated = c.fault == Fault::kDiskFull || c.fault == Fault::kReadOnlyFileSystem;
  if (isolated) {
    if (std::string why = MountTmpfs(sides.Dir(Side::kRight)); !why.empty()) return why;
  }
  if (c.fault == Fault::kDiskFullOneFileSystem) {
    // Room for the source, not for its copy beside it.
    if (std::string why = MountTmpfs(sides.Root(), "size=320k,mode=755"); !why.empty()) return why;
    for (const Side side : {Side::kLeft, Side::kRight}) {
      mkdir(sides.Dir(side).c_str(), 0777);
      chmod(sides.Dir(side).c_str(), 01777);
    }
  }
  switch (c.fault) {
    case Fault::kFifo: mkfifo(source.c_str(), 0644); break;
    default: WriteFile(source, Pattern(kSourceBytes), kOldTime, 0644); break;
  }
  if (action == Action::kCopyOver) WriteFile(target, "old target", kNewTime, 0644);
  switch (c.fault) {
    case Fault::kUnreadableSource: chmod(source.c_str(), 0200); break;
    case Fault::kReadOnlyTarget:
      chmod(sides.Dir(Side::kRight).c_str(), 0755);
      if (action == Action::kCopyOver) chmod(target.c_str(), 0444);
      break;
    case Fault::kReadOnlyFileSystem:
      if (mount(nullptr, sides.Dir(Side::kRight).c_str(), nullptr, MS_REMOUNT | MS_RDONLY,
                nullptr) != 0) {
        return std::string(kSkip) + "remount read-only: " + std::strerror(errno);
      }
      break;
    default: break;
  }
  std::string diskBefore = sides.Disk();
  const bool unprivileged =
      c.fault == Fault::kUnreadableSource || c.fault == Fault::kReadOnlyTarget;
  if (unprivileged && !BecomeNobody()) return std::string(kSkip) + "cannot become nobody";

  Loaded l;
  sides.Load(l.program);
  if (c.fault == Fault::kSourceVanished) {
    unlink(source.c_str());
    diskBefore = sides.Disk();
  }
  l.state().safety = true;
  const bool asked = action == Action::kCopyOver && c.askedFirst;
  l.program.keyboard.Type(asked ? (c.noTrash ? "yy\r" : "y\r") : "\r");
  const std::string programBefore = ProgramSnapshot(l.program);
  if (c.fault == Fault::kFileSizeLimit) {
    IgnoreFileSizeSignal();  // as the program does at start
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
  }

  const int row = l.Row(Side::kLeft, "f");
  Slot slot = l.SlotAt(Side::kLeft, row);
  const std::uint16_t result = action == Action::kMove
                                   ? MoveCommand(l.state(), l.platform, slot, row, Side::kLeft)
                                   : CopyCommand(l.state(), l.platform, slot, row, Side::kLeft);
  const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &none);
  if (unprivileged) BecomeRootAgain();

  std::string report = "result " + std::to_string(result) + "\n";
  for (const std::string& dialog : l.watcher.dialogs) report += dialog + "\n";
  report += "disk " + Same(diskBefore, sides.Disk()) + "\n";
  if (c.fault == Fault::kSourceVanished) {
    report += l.Row(Side::kLeft, "f") == 0 && l.state().left.count == 2
                  ? "program: the entry left\n"
                  : "program: the entry stayed\n";
  } else {
    report += "program " + Same(programBefore, ProgramSnapshot(l.program)) + "\n";
  }
  report += l.program.keyboard.Empty() && l.program.keyboard.ReadsPastEnd() == 0
                ? "keys used\n"
                : "keys not as scripted\n";
  return report;
}

class FileFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FileFaults, LeaveEverythingAsItWasAndSaySo) {
  const FaultCase& c = GetParam();
  if (geteuid() != 0 && c.fault != Fault::kSourceVanished &&
      c.fault != Fault::kFifo && c.fault != Fault::kFileSizeLimit) {
    GTEST_SKIP() << "needs root to make this fault";
  }
  for (const Action action : {Action::kCopy, Action::kCopyOver, Action::kMove}) {
    // A move within one file system is a rename: it needs no room.
    if (c.fault == Fault::kDiskFullOneFileSystem && action == Action::kMove) continue;
    const char* name = action == Action::kCopy       ? "copy"
                       : action == Action::kCopyOver ? "copy over"
                                                     : "move";
    SCOPED_TRACE(name);
    // A file-size limit must not meet a rename within one file system.
    const std::string rightBase = c.fault == Fault::kFileSizeLimit ? "/dev/shm" : "";
    Sides sides("/tmp", rightBase);
    const ChildReport report = RunInChild([&] { return Scenario(sides, c, action); });
    ASSERT_TRUE(report.finished) << "the operation blocked or the child died";
    if (report.text.rfind(kSkip, 0) == 0) GTEST_SKIP() << report.text;
    const bool asked = action == Action::kCopyOver && c.askedFirst;
    // A source that has gone from disk leaves the list (and the view) too.
    const char* program =
        c.fault == Fault::kSourceVanished ? "program: the entry left" : "program unchanged";
    const std::string expected = std::string("result 1\n") +
                                 (asked ? "WARNING: COPY OVER FILE ?\n" : "") +
                                 (asked && c.noTrash ? "WARNING: NO TRASH HERE: REPLACE FOR GOOD?\n"
                                                     : "") +
                                 "ERROR: " +
                                 c.message + "\ndisk unchanged\n" + program + "\nkeys used\n";
    EXPECT_EQ(report.text, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachFault, FileFaults,
    ::testing::Values(
        // A tmpfs has no trash, nor has a user who cannot write the home.
        FaultCase{"DiskFull", Fault::kDiskFull, "DISK FULL", true, true},
        FaultCase{"DiskFullOneFileSystem", Fault::kDiskFullOneFileSystem, "DISK FULL", true, true},
        FaultCase{"FileSizeLimit", Fault::kFileSizeLimit, "FILE TOO LARGE FOR TARGET", true, true},
        FaultCase{"UnreadableSource", Fault::kUnreadableSource, "FILE ACCESS DENIED", true, true},
        FaultCase{"ReadOnlyTarget", Fault::kReadOnlyTarget, "FILE ACCESS DENIED", true, true},
        FaultCase{"SourceVanished", Fault::kSourceVanished, "FILE NOT FOUND", false},
        FaultCase{"Fifo", Fault::kFifo, "FILE ACCESS DENIED", true},
        FaultCase{"ReadOnlyFileSystem", Fault::kReadOnlyFileSystem, "DISK IS WRITE PROTECTED",
                  true, true}),
    [](const ::testing::TestParamInfo<FaultCase>& row) { return std::string(row.param.title); });

}  // namespace
}  // namespace sidewise::testing
