// Start-up of two directories of 100,000 entries each, read, sorted by name
// and linked, against a reference pipeline run side by side in the same run:
// GNU find printing each entry's name, size and time, piped into sort, for
// both directories. Prints both times, their ratio and the peak memory.
//
//   startup_bench [ENTRIES] [ROUNDS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dirmodel/dir_list.h"
#include "dirmodel/orders.h"
#include "dirmodel/read_directory.h"
#include "platform/posix/posix_files.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Fills a directory with empty files under varied names.
void MakeEntries(const fs::path& directory, int entries, unsigned seed) {
  fs::create_directories(directory);
  std::mt19937 random(seed);
  const char* extensions[] = {".txt", ".c", ".h", "", ".tar.gz", ".jpeg"};
  for (int i = 0; i < entries; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%08x-%d%s", i % 7 == 0 ? "." : "",
                  static_cast<unsigned>(random()), i, extensions[i % 6]);
    std::ofstream(directory / name);
  }
}

// Reads, sorts and links both sides as the program's start-up does.
double OurStartUp(const std::string& left, const std::string& right, std::size_t& entries) {
  const Clock::time_point start = Clock::now();
  sidewise::PosixFiles files;
  sidewise::DirList sides[2];
  sides[0].path = left + "/*.*";
  sides[1].path = right + "/*.*";
  for (sidewise::DirList& side : sides) {
    sidewise::ClearList(side);
    const sidewise::ReadResult result = sidewise::ReadDirectory(files, side);
    if (result.code != 0) std::fprintf(stderr, "read failed: %d\n", result.code);
    side.count = result.count;
  }
  const auto slots = static_cast<std::size_t>(sides[0].count + sides[1].count) + 2;
  for (sidewise::DirList& side : sides) sidewise::ReserveSlots(side, slots);
  for (sidewise::DirList& side : sides) {
    sidewise::SortEntries(side, 1, side.count, sidewise::SortKey::kName);
  }
  for (sidewise::DirList& side : sides) sidewise::LinkInOrder(side, side.count);
  entries = static_cast<std::size_t>(sides[0].count + sides[1].count);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double ReferenceStartUp(const std::string& left, const std::string& right) {
  const std::string pipeline = "find '" + left + "' -maxdepth 1 -printf '%f %s %T@\\n' | LC_ALL=C sort >/dev/null && find '" +
                               right + "' -maxdepth 1 -printf '%f %s %T@\\n' | LC_ALL=C sort >/dev/null";
  const Clock::time_point start = Clock::now();
  if (std::system(pipeline.c_str()) != 0) std::fprintf(stderr, "reference pipeline failed\n");
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The peak resident memory of this process, in KiB (VmHWM).
long PeakKib() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == "VmHWM:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
  }
  return -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int entries = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  std::random_device seed;
  const fs::path root = fs::temp_directory_path() / ("sidewise-bench-" + std::to_string(seed()));
  const std::string left = (root / "left").string();
  const std::string right = (root / "right").string();
  std::printf("making 2 x %d entries in %s\n", entries, root.c_str());
  MakeEntries(left, entries, 1);
  MakeEntries(right, entries, 2);
  const long peakBefore = PeakKib();

  std::size_t read = 0;
  // The first start-up of the process is the program's own case: its peak
  // memory is the figure that counts. It also warms the caches for both.
  (void)OurStartUp(left, right, read);
  const long peakOfOne = PeakKib();
  (void)ReferenceStartUp(left, right);
  std::vector<double> ours;
  std::vector<double> reference;
  for (int round = 0; round < rounds; ++round) {
    ours.push_back(OurStartUp(left, right, read));
    reference.push_back(ReferenceStartUp(left, right));
  }
  const double oursMedian = Median(ours);
  const double referenceMedian = Median(reference);
  const long peak = PeakKib();
  std::printf("entries read (with . and ..): %zu\n", read);
  std::printf("start-up, median of %d: sidewise %.3f s, find | sort %.3f s\n", rounds, oursMedian,
              referenceMedian);
  std::printf("ratio sidewise / reference: %.2f (goal <= 1.00)\n", oursMedian / referenceMedian);
  std::printf("peak memory of one start-up: %.1f MiB (goal < 64 MiB; %.1f MiB before reading,"
              " %.1f MiB after all %d rounds)\n",
              static_cast<double>(peakOfOne) / 1024.0, static_cast<double>(peakBefore) / 1024.0,
              static_cast<double>(peak) / 1024.0, rounds + 1);
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return oursMedian <= referenceMedian && peakOfOne < 64 * 1024 ? 0 : 1;
}
