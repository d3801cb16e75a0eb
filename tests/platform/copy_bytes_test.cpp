// Moving a file's bytes: by the kernel, or by reads and writes when the kernel
// refuses (forced here through the copy step's seam). Either way the bytes
// arrive whole, holes stay holes, a full disk is reported, and the progress
// hook hears every step of a few MiB.

#include "platform/posix/copy_bytes.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/posix_files.h"
#include "tests/fakes/child_process.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::testing {
namespace {

constexpr off_t kMiB = 1024 * 1024;

// How many calls of the kernel's copy moved bytes, in this process.
std::atomic<int> kernelCopies{0};

ssize_t CountedKernelCopy(int from, off_t* fromOffset, int to, off_t* toOffset, std::size_t length,
                          unsigned flags) {
  const ssize_t n = KernelCopyRange(from, fromOffset, to, toOffset, length, flags);
  if (n > 0) ++kernelCopies;
  return n;
}

template <int kError>
ssize_t Refusing(int, off_t*, int, off_t*, std::size_t, unsigned) {
  errno = kError;
  return -1;
}

// A file system that gives short counts: a few KiB a call.
ssize_t ShortCounts(int from, off_t* fromOffset, int to, off_t* toOffset, std::size_t length,
                    unsigned flags) {
  return CountedKernelCopy(from, fromOffset, to, toOffset, std::min<std::size_t>(length, 4096),
                           flags);
}

// A file system that copies one short part, then gives nothing before the end.
ssize_t StopsGiving(int from, off_t* fromOffset, int to, off_t* toOffset, std::size_t length,
                    unsigned flags) {
  if (*fromOffset > 0) return 0;
  return CountedKernelCopy(from, fromOffset, to, toOffset, std::min<std::size_t>(length, 10000),
                           flags);
}

// The bytes of a data run at an offset: never zero, and telling where they are.
std::string RunBytes(off_t at, off_t size) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  for (off_t i = 0; i < size; ++i) {
    bytes[static_cast<std::size_t>(i)] = static_cast<char>('A' + ((at + i) / 4093 + i) % 26);
  }
  return bytes;
}

struct DataRun {
  off_t at;
  off_t size;
};

// A sparse file: the runs of data, holes between them and up to `size`.
std::string MakeSparse(const std::string& path, const std::vector<DataRun>& runs, off_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return "cannot create " + path;
  for (const DataRun& run : runs) {
    const std::string bytes = RunBytes(run.at, run.size);
    if (pwrite(fd, bytes.data(), bytes.size(), run.at) != static_cast<ssize_t>(bytes.size())) {
      close(fd);
      return "cannot write " + path;
    }
  }
  const bool sized = ftruncate(fd, size) == 0;
  close(fd);
  return sized ? "" : "cannot size " + path;
}

std::string Contents(const std::string& path) {
  std::string bytes;
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return "(none)";
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return bytes;
}

off_t AllocatedBytes(const std::string& path) {
  struct stat info{};
  return stat(path.c_str(), &info) == 0 ? static_cast<off_t>(info.st_blocks) * 512 : -1;
}

struct Copied {
  MessageCode result = code::kUnmapped;
  std::vector<std::int64_t> reached;  // what the progress hook heard
};

Copied Copy(const std::string& from, const std::string& to, KernelCopy kernelCopy,
            bool stopAtOnce = false) {
  Copied copied;
  const int in = open(from.c_str(), O_RDONLY);
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const CopyProgress progress = [&](std::int64_t reached, std::int64_t) {
    copied.reached.push_back(reached);
    return !stopAtOnce;
  };
  if (in >= 0 && out >= 0) copied.result = CopyBytes(in, out, progress, kernelCopy);
  if (in >= 0) close(in);
  if (out >= 0) close(out);
  return copied;
}

// 64 KiB of data, a hole, 9 MiB of data (three steps), and a hole at the end.
const std::vector<DataRun> kRuns = {{0, 64 * 1024}, {16 * kMiB, 9 * kMiB}};
constexpr off_t kSparseSize = 40 * kMiB;
constexpr off_t kDataBytes = 64 * 1024 + 9 * kMiB;

TEST(CopyBytes, EveryWayCopiesTheBytesWholeAndKeepsTheHoles) {
  struct Case {
    const char* title;
    KernelCopy kernelCopy;
    bool kernelMoves;  // the kernel moves bytes on this way
  };
  const Case cases[] = {
      {"kernel", CountedKernelCopy, true},
      {"kernel with short counts", ShortCounts, true},
      {"kernel gives nothing before the end", StopsGiving, true},
      {"refused: another file system", Refusing<EXDEV>, false},
      {"refused: no such call", Refusing<ENOSYS>, false},
      {"refused: not supported", Refusing<EOPNOTSUPP>, false},
      {"refused: invalid for these files", Refusing<EINVAL>, false},
  };
  TempTree tree;
  const std::string source = tree.Path("source");
  ASSERT_EQ(MakeSparse(source, kRuns, kSparseSize), "");
  if (AllocatedBytes(source) >= kSparseSize / 2) GTEST_SKIP() << "this file system has no holes";
  const std::string expected = Contents(source);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    kernelCopies = 0;
    const std::string target = tree.Path("target");
    const Copied copied = Copy(source, target, c.kernelCopy);
    EXPECT_EQ(copied.result, code::kOk);
    EXPECT_TRUE(Contents(target) == expected) << "the bytes differ";
    EXPECT_LE(AllocatedBytes(target), kDataBytes + kMiB);
    EXPECT_EQ(kernelCopies > 0, c.kernelMoves);
    // One step of at most a few MiB between two calls of the hook, through
    // both data runs.
    ASSERT_FALSE(copied.reached.empty());
    std::int64_t last = 0;
    for (const std::int64_t reached : copied.reached) {
      EXPECT_GT(reached, last);
      if (reached > 16 * kMiB + static_cast<off_t>(kCopyStepBytes)) {
        EXPECT_LE(reached - last, static_cast<std::int64_t>(kCopyStepBytes));
      }
      last = reached;
    }
    EXPECT_EQ(last, 16 * kMiB + 9 * kMiB);
    std::remove(target.c_str());
  }
}

TEST(CopyBytes, AFileWithoutHolesAndAnEmptyFileCopyWhole) {
  TempTree tree;
  for (const off_t size : {off_t{0}, off_t{1}, 5 * kMiB + 3}) {
    SCOPED_TRACE(size);
    const std::string source = tree.Path("source");
    ASSERT_EQ(MakeSparse(source, size > 0 ? std::vector<DataRun>{{0, size}} : std::vector<DataRun>{}, size),
              "");
    for (const KernelCopy kernelCopy : {KernelCopy{KernelCopyRange}, KernelCopy{Refusing<EXDEV>}}) {
      EXPECT_EQ(Copy(source, tree.Path("target"), kernelCopy).result, code::kOk);
      EXPECT_TRUE(Contents(tree.Path("target")) == Contents(source));
      // Blocks set aside before the bytes came are all used: none is left
      // past the end (one block more may be the file system's own index).
      struct stat info{};
      ASSERT_EQ(stat(tree.Path("target").c_str(), &info), 0);
      EXPECT_LE(AllocatedBytes(tree.Path("target")), AllocatedBytes(source) + info.st_blksize);
    }
  }
}

TEST(CopyBytes, AFileThatHoldsMoreThanItsSizeSaysIsCopiedWholeEitherWay) {
  // A file of /proc tells the size 0 and reads as its text.
  const std::string source = "/proc/self/mountinfo";
  const std::string bytes = Contents(source);
  ASSERT_FALSE(bytes.empty());
  TempTree tree;
  const std::pair<const char*, KernelCopy> ways[] = {{"by the kernel", KernelCopyRange},
                                                     {"by reads and writes", Refusing<ENOSYS>}};
  for (const auto& [way, kernelCopy] : ways) {
    SCOPED_TRACE(way);
    const Copied copied = Copy(source, tree.Path("target"), kernelCopy);
    EXPECT_EQ(copied.result, code::kOk);
    EXPECT_EQ(Contents(tree.Path("target")), bytes);
  }
}

TEST(CopyBytes, TheProgressHookCanStopACopy) {
  TempTree tree;
  const std::string source = tree.Path("source");
  ASSERT_EQ(MakeSparse(source, {{0, 9 * kMiB}}, 9 * kMiB), "");
  for (const KernelCopy kernelCopy : {KernelCopy{KernelCopyRange}, KernelCopy{Refusing<EXDEV>}}) {
    const Copied copied = Copy(source, tree.Path("target"), kernelCopy, true);
    EXPECT_EQ(copied.result, code::kCopyStopped);
    EXPECT_EQ(copied.reached, std::vector<std::int64_t>{static_cast<std::int64_t>(kCopyStepBytes)});
  }
}

// A kernel copy as slow as a far disk: every call takes 60 ms, whatever its
// length, and notes the length asked for.
std::vector<std::size_t> slowLengths;
ssize_t SlowKernelCopy(int from, off_t* fromOffset, int to, off_t* toOffset, std::size_t length,
                       unsigned flags) {
  slowLengths.push_back(length);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  return KernelCopyRange(from, fromOffset, to, toOffset, length, flags);
}

TEST(CopyBytes, ASlowCopyTakesSmallerStepsSoThatTheHookHearsOfItOften) {
  TempTree tree;
  const std::string source = tree.Path("source");
  ASSERT_EQ(MakeSparse(source, {{0, 8 * kMiB}}, 8 * kMiB), "");
  slowLengths.clear();
  const Copied copied = Copy(source, tree.Path("target"), SlowKernelCopy);
  EXPECT_EQ(copied.result, code::kOk);
  EXPECT_TRUE(Contents(tree.Path("target")) == Contents(source));
  ASSERT_GE(slowLengths.size(), 3u);
  EXPECT_EQ(slowLengths[0], kCopyStepBytes);
  EXPECT_EQ(slowLengths[1], kCopyStepBytes / 2);
  EXPECT_EQ(slowLengths[2], kCopyStepBytes / 4);
  // The hook hears every step; the end past the size is found by a read, not
  // by one more call of the kernel.
  EXPECT_EQ(copied.reached.size(), slowLengths.size());
}

// Mounts a tmpfs of `size` on a new directory of the tree, in a mount
// namespace of this process alone; an empty result when that worked.
std::string MountTmpfs(const std::string& directory, const std::string& size) {
  if (std::string why = EnterPrivateMounts(); !why.empty()) return why;
  mkdir(directory.c_str(), 0755);
  const std::string options = "size=" + size;
  if (mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    return std::string("mount tmpfs: ") + std::strerror(errno);
  }
  return {};
}

TEST(CopyBytes, AFullDiskIsReportedOnEitherWay) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
  TempTree tree;
  const ChildReport report = RunInChild([&] {
    const std::string disk = tree.Path("disk");
    if (std::string why = MountTmpfs(disk, "4m"); !why.empty()) return "SKIP " + why;
    // The source fills most of the disk: its copy cannot fit beside it.
    if (std::string why = MakeSparse(disk + "/source", {{0, 3 * kMiB}}, 3 * kMiB); !why.empty()) {
      return why;
    }
    std::string text;
    kernelCopies = 0;
    const Copied byKernel = Copy(disk + "/source", disk + "/target", CountedKernelCopy);
    text += "kernel " + std::to_string(byKernel.result) +
            (kernelCopies > 0 ? " moved bytes\n" : " moved nothing\n");
    const Copied byWrites = Copy(disk + "/source", disk + "/target", Refusing<ENOSYS>);
    text += "writes " + std::to_string(byWrites.result) + "\n";
    return text;
  });
  ASSERT_TRUE(report.finished);
  if (report.text.rfind("SKIP ", 0) == 0) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "kernel " + std::to_string(code::kDiskFull) + " moved bytes\nwrites " +
                             std::to_string(code::kDiskFull) + "\n");
}

TEST(CopyBytes, ACopyOntoAnotherFileSystemArrivesWholeAndSparse) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a file system";
  TempTree tree;
  const std::string source = tree.Path("source");
  ASSERT_EQ(MakeSparse(source, kRuns, kSparseSize), "");
  const ChildReport report = RunInChild([&] {
    const std::string disk = tree.Path("disk");
    if (std::string why = MountTmpfs(disk, "64m"); !why.empty()) return "SKIP " + why;
    // Through the file services, as a copy of the program goes: the source
    // opened for reading, a temporary file in the target directory.
    PosixFiles files;
    std::unique_ptr<OpenFile> from;
    std::unique_ptr<OpenFile> to;
    std::string temporary;
    if (files.OpenForReading(source, from) != code::kOk) return std::string("open failed");
    if (files.CreateTemporary(disk + "/", temporary, to) != code::kOk) {
      return std::string("create failed");
    }
    const MessageCode result = from->CopyInto(*to, {});
    const MessageCode closed = to->Close();
    std::string text = "result " + std::to_string(result) + " closed " + std::to_string(closed);
    text += Contents(temporary) == Contents(source) ? " whole" : " DIFFERENT";
    text += AllocatedBytes(temporary) <= kDataBytes + kMiB ? " sparse" : " NOT SPARSE";
    return text;
  });
  ASSERT_TRUE(report.finished);
  if (report.text.rfind("SKIP ", 0) == 0) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "result 0 closed 0 whole sparse");
}

}  // namespace
}  // namespace sidewise::testing
