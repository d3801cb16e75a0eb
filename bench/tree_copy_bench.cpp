// Copying many entries through the program's commands, side by side with cp
// in the same run (sources in the page cache, nothing dirty at the start of
// a run): a whole tree of 10,000 small files (C on its directory row) against
// `cp -a`, and a batch of marked files, 10,000 of 4 KiB and 10 of 100 MiB,
// against `cp -p` of the same files. Prints the times and their ratios;
// exits 1 when a goal is missed (1.25 x for the small files, 1.05 x for the
// large ones).
//
//   tree_copy_bench [ROUNDS] [LARGE_MEBIBYTES]

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/many_commands.h"
#include "bench/program_on_sides.h"
#include "bench/side_by_side.h"

namespace {

using namespace sidewise::bench;
namespace fs = std::filesystem;


void MakeFile(const std::string& path, std::size_t bytes, std::size_t seed) {
  std::string data(bytes, '\0');
  for (std::size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>((i * 31 + seed) % 251);
  std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(bytes));
}

// Reads every file once so that each run finds them in the page cache.
void Warm(const std::string& directory) {
  std::system(("cat $(find '" + directory + "' -type f) > /dev/null 2>&1 || true").c_str());
  ::sync();
}


bool SameTrees(const std::string& a, const std::string& b) {
  return std::system(("diff -r '" + a + "' '" + b + "' > /dev/null").c_str()) == 0;
}

// The program on the two directories, the bar on the left side.
struct Program : ProgramOnSides {
  Program(const std::string& left, const std::string& right) : ProgramOnSides(left, right) {
    state.view.barOn = true;
    state.view.side = sidewise::Side::kLeft;
  }

  // C on the directory row of that name.
  std::string CopyDirectory(const std::string& name) {
    const int row = LeftRowOf(name);
    if (row == 0) return "no row " + name;
    state.view.cursor = sidewise::RowIndexAt(state, row);
    return sidewise::TransferMany(state, platform, false, false, false);
  }

  // C with every file of the left side marked.
  std::string CopyMarked() {
    for (sidewise::Slot slot = state.left.slots.size() > 0 ? 1 : 0;
         slot < static_cast<sidewise::Slot>(state.left.slots.size()); ++slot) {
      sidewise::DirEntry& entry = state.left[slot];
      if (!entry.deleted && !sidewise::attr::IsDirectory(entry.attr)) entry.marked = true;
    }
    state.view.cursor = state.view.first;
    return sidewise::TransferMany(state, platform, false, true, false);
  }
};

double OursTree(const std::string& left, const std::string& right) {
  Program program(left, right);
  ::sync();
  const Clock::time_point start = Clock::now();
  const std::string summary = program.CopyDirectory("tree");
  const double seconds = Seconds(start);
  if (summary.find("failed 0") == std::string::npos) std::fprintf(stderr, "%s\n", summary.c_str());
  return seconds;
}

double OursMarked(const std::string& left, const std::string& right) {
  Program program(left, right);
  ::sync();
  const Clock::time_point start = Clock::now();
  const std::string summary = program.CopyMarked();
  const double seconds = Seconds(start);
  if (summary.find("failed 0") == std::string::npos) std::fprintf(stderr, "%s\n", summary.c_str());
  return seconds;
}

std::uint64_t FreeBytes(const std::string& path) {
  struct statvfs info{};
  if (statvfs(path.c_str(), &info) != 0) return 0;
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

// Ours and the reference in turns, each into an empty `right`, the best of
// each; what ours made at `copy` is checked against `source`.
Pair Race(int rounds, const std::function<double()>& ours, const std::string& reference,
          const std::string& source, const std::string& copy, const std::string& right,
          bool& missed) {
  Pair pair;
  for (int round = 0; round < rounds; ++round) {
    fs::create_directories(right);
    pair.ours = std::min(pair.ours, ours());
    if (!SameTrees(source, copy)) {
      std::fprintf(stderr, "the copy differs from its source\n");
      missed = true;
    }
    fs::remove_all(right);
    fs::create_directories(right);
    pair.reference = std::min(pair.reference, RunShell(reference));
    fs::remove_all(right);
  }
  return pair;
}

// One batch: files made in a directory, all marked and copied by ours, and by cp -p.
Pair Batch(const std::string& root, std::size_t count, std::size_t bytes, int rounds, bool& missed) {
  const std::string left = root + "/batch-left";
  const std::string right = root + "/batch-right";
  fs::create_directories(left);
  for (std::size_t k = 0; k < count; ++k) {
    MakeFile(left + "/f" + std::to_string(100000 + k), bytes, k);
  }
  Warm(left);
  const Pair pair = Race(
      rounds, [&] { return OursMarked(left, right); },
      "cp -p '" + left + "'/* '" + right + "'/", left, right, right, missed);
  fs::remove_all(left);
  return pair;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  std::size_t largeMebibytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100;
  const std::string root =
      fs::temp_directory_path() / ("sidewise-tree-copy-bench-" + std::to_string(getpid()));
  const std::string left = root + "/left";
  const std::string right = root + "/right";
  bool missed = false;

  // 10,000 small files (100 to 4,000 bytes) in 100 directories of 100.
  for (int d = 0; d < 100; ++d) {
    const std::string directory = left + "/tree/d" + std::to_string(d);
    fs::create_directories(directory);
    for (int f = 0; f < 100; ++f) {
      const auto k = static_cast<std::size_t>(d * 100 + f);
      MakeFile(directory + "/f" + std::to_string(f), 100 + k * 37 % 3900, k);
    }
  }
  Warm(left);
  std::printf("tree_copy_bench: best of %d rounds\n", rounds);
  const Pair tree = Race(
      rounds, [&] { return OursTree(left, right); },
      "cp -a '" + left + "/tree' '" + right + "/tree'", left + "/tree", right + "/tree", right,
      missed);
  Print("tree of 10,000 small files vs cp -a", tree, 1.25, missed);
  fs::remove_all(left);

  Print("batch of 10,000 files of 4 KiB vs cp -p", Batch(root, 10000, 4096, rounds, missed), 1.25,
        missed);

  // Room for the sources and one copy, with a margin.
  const std::uint64_t free = FreeBytes(fs::temp_directory_path());
  while (largeMebibytes > 1 && 25 * (largeMebibytes << 20) > free) largeMebibytes /= 2;
  const std::string what = "batch of 10 files of " + std::to_string(largeMebibytes) + " MiB vs cp -p";
  Print(what.c_str(), Batch(root, 10, largeMebibytes << 20, rounds, missed), 1.05, missed);
  fs::remove_all(root);
  return missed ? 1 : 0;
}
