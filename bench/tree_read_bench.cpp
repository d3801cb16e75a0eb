// Reading two trees to a drawn tree view: 2 x 200,000 files in 2 x 4,000
// directories (40 directories of 99 subdirectories each, 50 files in every
// directory), both sides read at once, sorted and paired by relative path and
// the first page drawn, as "T" and --tree do, against a reference run side by
// side in the same run: GNU find printing every entry's relative path, size
// and time below both trees, piped into sort. Each reading of ours is a
// process of its own, so that its peak memory is the figure of one reading.
// Prints the medians, their ratio and the peak memory per entry; exits 1
// when a goal is missed (no slower than the reference; under 150 bytes per
// entry, the process's own few MiB included).
//
//   tree_read_bench [FILES_A_SIDE]        (default: 200000)

#include <fcntl.h>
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
#include "bench/null_platform.h"
#include "bench/run_figures.h"
#include "screen/frame.h"
#include "screen/view.h"

namespace {

using sidewise::bench::ChildRun;
using sidewise::bench::Clock;
using sidewise::bench::Median;
using sidewise::bench::PeakKib;
using sidewise::bench::RunOneChild;
using sidewise::bench::Seconds;
using sidewise::bench::ShellSeconds;
namespace fs = std::filesystem;

constexpr double kTimeGoal = 1.0;
constexpr double kBytesPerEntryGoal = 150.0;
constexpr int kTopDirectories = 40;
constexpr int kSubdirectories = 99;  // each top directory's: 40 + 40 x 99 = 4,000 in all

// A tree of empty files, the same directories on both sides; `shift` moves
// the names of the files, so that part of them pair.
void MakeTree(const std::string& root, int files, int shift) {
  std::vector<std::string> directories;
  for (int top = 0; top < kTopDirectories; ++top) {
    char name[32];
    std::snprintf(name, sizeof name, "/dir%02d", top);
    directories.push_back(root + name);
    for (int sub = 0; sub < kSubdirectories; ++sub) {
      char subName[32];
      std::snprintf(subName, sizeof subName, "/sub%02d", sub);
      directories.push_back(root + name + subName);
    }
  }
  for (const std::string& directory : directories) fs::create_directories(directory);
  const int perDirectory = files / static_cast<int>(directories.size());
  for (std::size_t d = 0; d < directories.size(); ++d) {
    for (int i = 0; i < perDirectory; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/file%05d.txt", i + shift);
      const int fd = ::open((directories[d] + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd >= 0) ::close(fd);
    }
  }
}

// One reading to a drawn tree view, in this process: prints the entries read
// and the peak memory.
int OneReading(const std::string& left, const std::string& right) {
  sidewise::bench::NullPlatform null;
  sidewise::ProgramState state(null.platform);
  state.layout = sidewise::LayoutFor(sidewise::kMinColumns, sidewise::kClassicRows);
  state.comparison.SetTreeView(true);
  state.left.path = left + "/*.*";
  state.right.path = right + "/*.*";
  sidewise::ReadSides(state, null.platform);
  if (state.startError != 0) std::fprintf(stderr, "read failed: %d\n", state.startError);
  sidewise::DrawFrame(state);
  sidewise::ShowFromFirstRow(state);
  std::printf("%d %zu %ld\n", state.left.count + state.right.count, state.rows.size(), PeakKib());
  return 0;
}

struct Run {
  double seconds = 0;
  long entries = 0;
  long rows = 0;
  long peakKib = 0;
};

Run Ours(const std::string& self, const std::string& left, const std::string& right) {
  const ChildRun child = RunOneChild(self, left, right);
  Run run;
  run.seconds = child.seconds;
  if (std::sscanf(child.line.c_str(), "%ld %ld %ld", &run.entries, &run.rows, &run.peakKib) != 3) {
    std::fprintf(stderr, "our reading failed\n");
  }
  return run;
}

double Reference(const std::string& left, const std::string& right) {
  return ShellSeconds("find '" + left + "' '" + right +
                      "' -printf '%P %s %T@\\n' | LC_ALL=C sort >/dev/null");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--one") return OneReading(argv[2], argv[3]);
  const int files = argc > 1 ? std::atoi(argv[1]) : 200000;
  const std::string self = fs::canonical("/proc/self/exe").string();
  std::random_device seed;
  const fs::path root = fs::temp_directory_path() / ("sidewise-bench-" + std::to_string(seed()));
  const std::string left = (root / "left").string();
  const std::string right = (root / "right").string();
  std::printf("2 x %d files in 2 x %d directories in %s\n", files,
              kTopDirectories * (kSubdirectories + 1), root.c_str());
  std::fflush(stdout);
  MakeTree(left, files, 0);
  MakeTree(right, files, 25);

  // Once each to warm the caches, then in turns.
  (void)Ours(self, left, right);
  (void)Reference(left, right);
  constexpr int kRounds = 3;
  std::vector<double> ours;
  std::vector<double> reference;
  Run last;
  long peakKib = 0;
  for (int round = 0; round < kRounds; ++round) {
    last = Ours(self, left, right);
    ours.push_back(last.seconds);
    peakKib = std::max(peakKib, last.peakKib);
    reference.push_back(Reference(left, right));
  }
  const double ratio = Median(ours) / Median(reference);
  const double perEntry = static_cast<double>(peakKib) * 1024.0 / static_cast<double>(last.entries);
  const bool timeMet = ratio <= kTimeGoal;
  const bool memoryMet = perEntry < kBytesPerEntryGoal;
  std::printf("  entries read: %ld, rows: %ld\n", last.entries, last.rows);
  std::printf(
      "  tree read to a drawn view, median of %d: sidewise %.3f s, find | sort %.3f s,"
      " ratio %.2f (goal <= %.2f) %s\n",
      kRounds, Median(ours), Median(reference), ratio, kTimeGoal, timeMet ? "ok" : "MISSED");
  std::printf("  peak memory of one reading: %.1f MiB, %.0f bytes per entry (goal < %.0f) %s\n",
              static_cast<double>(peakKib) / 1024.0, perEntry, kBytesPerEntryGoal,
              memoryMet ? "ok" : "MISSED");
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return timeMet && memoryMet ? 0 : 1;
}
