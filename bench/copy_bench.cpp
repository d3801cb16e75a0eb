// Copying and moving one large file through CopyEntry and MoveEntry, side by
// side with cp and mv in the same run (page cache warm, nothing dirty): a copy
// within one file system, a move within it (a rename), a move to another file
// system (/dev/shm), and copies of a sparse file of 4 GiB within one file
// system and to another, against cp --sparse=auto. Prints the times, their
// ratios and the peak memory; exits 1 when a goal is missed (copy and move to
// another file system within 1.05 x cp and mv, a move within one file system
// and the sparse copies no slower than mv and cp, peak memory under 16 MiB).
//
//   copy_bench [MEBIBYTES] [ROUNDS]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "bench/program_on_sides.h"
#include "bench/side_by_side.h"
#include "fileops/entry_operations.h"
#include "platform/memory_display.h"
#include "platform/posix/posix_files.h"

namespace {

using namespace sidewise::bench;
namespace fs = std::filesystem;


void MakeFile(const std::string& path, std::size_t mebibytes) {
  std::vector<char> block(1 << 20);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 % 251);
  std::ofstream out(path, std::ios::binary);
  for (std::size_t m = 0; m < mebibytes; ++m) {
    block[0] = static_cast<char>(m);
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
}

// Reads the file once so that every run finds it in the page cache, and
// writes out what is dirty, so that no run pays for an earlier one's writes.
void Warm(const std::string& path) {
  std::vector<char> block(1 << 20);
  std::ifstream in(path, std::ios::binary);
  while (in.read(block.data(), static_cast<std::streamsize>(block.size()))) {
  }
  ::sync();
}

// A sparse file of `gibibytes`: four runs of 4 MiB of data, holes between.
void MakeSparseFile(const std::string& path, std::size_t gibibytes) {
  std::vector<char> block(4 << 20);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 % 251 + 1);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto size = static_cast<off_t>(gibibytes) << 30;
  for (off_t at = 0; at < size; at += size / 4) {
    if (::pwrite(fd, block.data(), block.size(), at) < 0) std::perror("pwrite");
  }
  if (::ftruncate(fd, size) != 0) std::perror("ftruncate");
  ::close(fd);
}

off_t AllocatedBytes(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<off_t>(info.st_blocks) * 512 : -1;
}

bool SameContents(const std::string& a, const std::string& b) {
  return std::system(("cmp -s '" + a + "' '" + b + "'").c_str()) == 0;
}

// The program on the two directories.
struct Program : ProgramOnSides {
  using ProgramOnSides::ProgramOnSides;

  // Copies or moves the entry of that name from the left side.
  std::uint16_t Run(const std::string& name, bool move) {
    const int row = LeftRowOf(name);
    if (row == 0) return 1;
    state.view.barOn = true;
    state.view.side = sidewise::Side::kLeft;
    state.view.cursor = sidewise::RowIndexAt(state, row);
    return move ? sidewise::MoveCommand(state, platform) : sidewise::CopyCommand(state, platform);
  }
};

double Ours(const std::string& left, const std::string& right, bool move) {
  Program program(left, right);
  ::sync();
  const Clock::time_point start = Clock::now();
  const std::uint16_t result = program.Run("big", move);
  const double seconds = Seconds(start);
  if (result != 0) std::fprintf(stderr, "%s failed: %u\n", move ? "MoveEntry" : "CopyEntry", result);
  return seconds;
}

using sidewise::bench::Pair;
using sidewise::bench::Print;

std::uint64_t FreeBytes(const std::string& path) {
  struct statvfs info{};
  if (statvfs(path.c_str(), &info) != 0) return 0;
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t mebibytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1024;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  const std::string root = fs::temp_directory_path() / ("sidewise-copy-bench-" + std::to_string(getpid()));
  const std::string left = root + "/left";
  const std::string right = root + "/right";
  fs::create_directories(left);
  fs::create_directories(right);
  const std::string source = left + "/big";
  const std::string target = right + "/big";
  MakeFile(source, mebibytes);
  Warm(source);
  std::printf("copy_bench: a file of %zu MiB, best of %d rounds\n", mebibytes, rounds);

  bool missed = false;
  Pair copy;
  for (int round = 0; round < rounds; ++round) {
    copy.ours = std::min(copy.ours, Ours(left, right, false));
    if (!SameContents(source, target)) {
      std::fprintf(stderr, "the copy differs from its source\n");
      missed = true;
    }
    fs::remove(target);
    copy.reference = std::min(copy.reference, RunShell("cp '" + source + "' '" + target + "'"));
    fs::remove(target);
  }
  Print("copy within one file system", copy, 1.05, missed);

  Pair move;
  for (int round = 0; round < rounds; ++round) {
    move.ours = std::min(move.ours, Ours(left, right, true));
    fs::rename(target, source);
    move.reference = std::min(move.reference, RunShell("mv '" + source + "' '" + target + "'"));
    fs::rename(target, source);
  }
  Print("move within one file system", move, 1.0, missed);

  const std::string shm = "/dev/shm/sidewise-copy-bench-" + std::to_string(getpid());
  if (FreeBytes("/dev/shm") > 2 * (mebibytes << 20)) {
    fs::create_directories(shm);
    const std::string across = shm + "/big";
    Pair far;
    for (int round = 0; round < rounds; ++round) {
      far.ours = std::min(far.ours, Ours(left, shm, true));
      if (fs::exists(source)) std::fprintf(stderr, "the moved source is still there\n");
      RunShell("mv '" + across + "' '" + source + "'");
      Warm(source);
      far.reference = std::min(far.reference, RunShell("mv '" + source + "' '" + across + "'"));
      RunShell("mv '" + across + "' '" + source + "'");
      Warm(source);
    }
    Print("move to another file system", far, 1.05, missed);
    fs::remove_all(shm);
  } else {
    std::printf("move to another file system: skipped, /dev/shm has too little room\n");
  }

  // The sparse file takes the big file's place on the left side.
  fs::remove(source);
  MakeSparseFile(source, 4);
  Warm(source);
  for (const bool elsewhere : {false, true}) {
    const std::string to = elsewhere ? shm : right;
    fs::create_directories(to);
    Pair sparse;
    for (int round = 0; round < rounds; ++round) {
      sparse.ours = std::min(sparse.ours, Ours(left, to, false));
      if (AllocatedBytes(to + "/big") > (64 << 20)) {
        std::fprintf(stderr, "the sparse copy is not sparse\n");
        missed = true;
      }
      fs::remove(to + "/big");
      sparse.reference = std::min(
          sparse.reference, RunShell("cp --sparse=auto '" + source + "' '" + to + "/big'"));
      fs::remove(to + "/big");
    }
    Print(elsewhere ? "sparse 4 GiB to another file system" : "sparse 4 GiB within one file system",
          sparse, 1.0, missed);
  }
  fs::remove_all(shm);

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  const bool memoryMet = peakMiB < 16.0;
  if (!memoryMet) missed = true;
  std::printf("peak memory %.1f MiB (goal < 16 MiB) %s\n", peakMiB, memoryMet ? "ok" : "MISSED");
  fs::remove_all(root);
  return missed ? 1 : 0;
}
