// Start-up of two directories of N entries each (names of 12 to 20 bytes):
// both sides read at once, sorted by name and linked, as the program does
// during its title's pause, against a reference run side by side in the same
// run: GNU find printing each entry's name, size and time, piped into sort,
// for both directories. Each start-up of ours is a process of its own, so
// that its peak memory is the figure of one start-up. Prints the medians,
// their ratio and the peak memory per entry; exits 1 when a goal is missed
// (0.5 x the reference or less; under 100 bytes per entry at 1,000,000 a
// side and more, where the process's own few MiB no longer count).
//
//   startup_bench [ENTRIES...]        (default: 100000 1000000)

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/read_sides.h"
#include "bench/run_figures.h"
#include "platform/posix/posix_files.h"

namespace {

using sidewise::bench::ChildRun;
using sidewise::bench::Clock;
using sidewise::bench::Median;
using sidewise::bench::PeakKib;
using sidewise::bench::RunOneChild;
using sidewise::bench::Seconds;
using sidewise::bench::ShellSeconds;
namespace fs = std::filesystem;

constexpr double kTimeGoal = 0.5;
constexpr double kBytesPerEntryGoal = 100.0;
constexpr int kMemoryGoalEntries = 1000000;

// Fills a directory with empty files whose names are 12 to 20 bytes long, in
// no order, a seventh of them hidden.
void MakeEntries(const std::string& directory, int entries, unsigned seed) {
  fs::create_directories(directory);
  std::mt19937 random(seed);
  const char* extensions[] = {"", ".c", ".txt", ".h", ".jpeg"};
  for (int i = 0; i < entries; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%07d", i);
    const std::string extension = extensions[i % 5];
    const std::size_t length = 12 + random() % 9;
    std::string name = i % 7 == 0 ? "." : "";
    while (name.size() + 7 + extension.size() < length) {
      name += static_cast<char>('a' + random() % 26);
    }
    name += number + extension;
    const int fd = ::open((directory + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) ::close(fd);
  }
}

// One start-up, in this process: prints the entries read and the peak memory.
int OneStartUp(const std::string& left, const std::string& right) {
  sidewise::PosixFiles files;
  sidewise::DirList sides[2];
  {
    sidewise::SideReads reads;
    reads.Start(files, left + "/*.*", right + "/*.*");
    for (const sidewise::Side side : {sidewise::Side::kLeft, sidewise::Side::kRight}) {
      const sidewise::ReadResult result =
          reads.Take(side, sides[side == sidewise::Side::kLeft ? 0 : 1]);
      if (result.code != 0) std::fprintf(stderr, "read failed: %d\n", result.code);
    }
  }
  std::printf("%d %ld\n", sides[0].count + sides[1].count, PeakKib());
  return 0;
}

struct Run {
  double seconds = 0;
  long entries = 0;
  long peakKib = 0;
};

// Our start-up as a process of its own, timed from its start to its end.
Run Ours(const std::string& self, const std::string& left, const std::string& right) {
  const ChildRun child = RunOneChild(self, left, right);
  Run run;
  run.seconds = child.seconds;
  if (std::sscanf(child.line.c_str(), "%ld %ld", &run.entries, &run.peakKib) != 2) {
    std::fprintf(stderr, "our start-up failed\n");
  }
  return run;
}

double Reference(const std::string& left, const std::string& right) {
  return ShellSeconds(sidewise::bench::FindSortCommand(left, right));
}

// Measures one size; false when a goal was missed.
bool Measure(const std::string& self, int entries) {
  std::random_device seed;
  const fs::path root = fs::temp_directory_path() / ("sidewise-bench-" + std::to_string(seed()));
  const std::string left = (root / "left").string();
  const std::string right = (root / "right").string();
  std::printf("2 x %d entries in %s\n", entries, root.c_str());
  std::fflush(stdout);
  MakeEntries(left, entries, 1);
  MakeEntries(right, entries, 2);

  // Once each to warm the caches, then in turns.
  (void)Ours(self, left, right);
  (void)Reference(left, right);
  const int rounds = entries >= 500000 ? 3 : 5;
  std::vector<double> ours;
  std::vector<double> reference;
  long peakKib = 0;
  long read = 0;
  for (int round = 0; round < rounds; ++round) {
    const Run run = Ours(self, left, right);
    ours.push_back(run.seconds);
    peakKib = std::max(peakKib, run.peakKib);
    read = run.entries;
    reference.push_back(Reference(left, right));
  }
  const double ratio = Median(ours) / Median(reference);
  const double perEntry = static_cast<double>(peakKib) * 1024.0 / static_cast<double>(read);
  const bool timeMet = ratio <= kTimeGoal;
  const bool memoryCounts = entries >= kMemoryGoalEntries;
  const bool memoryMet = !memoryCounts || perEntry < kBytesPerEntryGoal;
  std::printf("  entries read (with . and ..): %ld\n", read);
  std::printf("  start-up, median of %d: sidewise %.3f s, find | sort %.3f s, ratio %.2f"
              " (goal <= %.2f) %s\n",
              rounds, Median(ours), Median(reference), ratio, kTimeGoal, timeMet ? "ok" : "MISSED");
  std::printf("  peak memory of one start-up: %.1f MiB, %.0f bytes per entry",
              static_cast<double>(peakKib) / 1024.0, perEntry);
  if (memoryCounts) {
    std::printf(" (goal < %.0f) %s", kBytesPerEntryGoal, memoryMet ? "ok" : "MISSED");
  }
  std::printf("\n");
  std::fflush(stdout);
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return timeMet && memoryMet;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--one") return OneStartUp(argv[2], argv[3]);
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {100000, 1000000};
  const std::string self = fs::canonical("/proc/self/exe").string();
  bool met = true;
  for (const int entries : sizes) met = Measure(self, entries) && met;
  return met ? 0 : 1;
}
