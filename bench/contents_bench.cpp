// Comparing contents: every pair of two directories of 2,000 files of 1 MiB,
// a tenth of them differing at one byte, through CompareAllPairs side by side
// with `diff -rq` and with `cmp` on each pair in the same run; then one pair of
// 1 GiB files through ContentsComparer against `cmp`. Warm cache (the files
// were just written or read), and cold for our files (their cached pages
// dropped with posix_fadvise before each run, so other programs keep theirs).
// Prints the times and ratios; exits 1 when a warm goal is missed (all pairs
// no slower than diff -rq; the 1 GiB pair within 1.1 x cmp).
//
//   contents_bench [FILES] [ROUNDS]

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "dirmodel/compare_pairs.h"
#include "dirmodel/orders.h"
#include "dirmodel/read_directory.h"
#include "platform/posix/posix_files.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr std::size_t kMiB = 1024 * 1024;

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Writes a file of `size` bytes of a pattern that differs from file to file.
void MakeFile(const std::string& path, std::size_t size, unsigned seed) {
  std::vector<char> bytes(size);
  unsigned value = seed * 2654435761u;
  for (char& byte : bytes) {
    value = value * 1103515245u + 12345u;
    byte = static_cast<char>(value >> 24);
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

void FlipByte(const std::string& path, std::size_t offset) {
  const int fd = ::open(path.c_str(), O_RDWR);
  char byte = 0;
  if (::pread(fd, &byte, 1, static_cast<off_t>(offset)) == 1) {
    byte = static_cast<char>(~byte);
    if (::pwrite(fd, &byte, 1, static_cast<off_t>(offset)) != 1) std::perror(path.c_str());
  }
  ::close(fd);
}

// Drops the cached pages of every file below `root` (after writing them out).
void DropCache(const std::string& root) {
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY);
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

void Warm(const std::string& root) {
  std::vector<char> block(kMiB);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY);
    while (::read(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }
}

// The status of a shell command, which may be 1 (differences found) as well.
double RunShell(const std::string& command) {
  const Clock::time_point start = Clock::now();
  const int status = std::system(command.c_str());
  if (status != 0 && status != 256) std::fprintf(stderr, "failed: %s\n", command.c_str());
  return Seconds(start);
}

sidewise::DirList ReadSide(sidewise::Files& files, const std::string& directory) {
  sidewise::DirList list;
  sidewise::ClearList(list);
  list.path = directory + "/*";
  const sidewise::ReadResult read = sidewise::ReadDirectory(files, list);
  sidewise::SortEntries(list, 1, read.count, sidewise::SortKey::kName);
  sidewise::LinkInOrder(list, read.count);
  list.count = read.count;
  return list;
}

using sidewise::bench::Pair;
using sidewise::bench::Print;

// Times CompareAllPairs over both directories, read afresh; checks its counts.
double OursAll(sidewise::Files& files, const std::string& left, const std::string& right,
               std::int64_t expectedDiffer, bool& wrong) {
  const sidewise::DirList leftList = ReadSide(files, left);
  const sidewise::DirList rightList = ReadSide(files, right);
  sidewise::PairComparisons results;
  const Clock::time_point start = Clock::now();
  const sidewise::PairsOutcome outcome =
      sidewise::CompareAllPairs(files, leftList, rightList, results);
  const double seconds = Seconds(start);
  if (outcome.counts.differ != expectedDiffer || outcome.counts.unreadable != 0) {
    std::fprintf(stderr, "CompareAllPairs found %lld differing and %lld unreadable\n",
                 static_cast<long long>(outcome.counts.differ),
                 static_cast<long long>(outcome.counts.unreadable));
    wrong = true;
  }
  return seconds;
}

double OursOne(sidewise::Files& files, const std::string& a, const std::string& b,
               std::size_t block, bool& wrong) {
  sidewise::ContentsComparer comparer(files, block);
  const Clock::time_point start = Clock::now();
  const sidewise::ContentsResult result = comparer.Compare(a, b);
  const double seconds = Seconds(start);
  if (result.verdict != sidewise::ContentsVerdict::kSame) wrong = true;
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  const std::string root =
      fs::temp_directory_path() / ("sidewise-contents-bench-" + std::to_string(getpid()));
  const std::string left = root + "/left";
  const std::string right = root + "/right";
  fs::create_directories(left);
  fs::create_directories(right);
  std::int64_t differing = 0;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/file%05d", i);
    MakeFile(left + name, kMiB, static_cast<unsigned>(i));
    fs::copy_file(left + name, right + name);
    if (i % 10 == 3) {
      FlipByte(right + name, static_cast<std::size_t>(i) * 7919 % kMiB);
      ++differing;
    }
  }
  const std::string cmpEach =
      "cd '" + left + "' && for f in *; do cmp -s \"$f\" '" + right + "'/\"$f\"; done; true";
  const std::string diffAll = "diff -rq '" + left + "' '" + right + "' >/dev/null";
  std::printf("contents_bench: 2 x %d files of 1 MiB, %lld differing; best of %d rounds\n", count,
              static_cast<long long>(differing), rounds);

  sidewise::PosixFiles files;
  bool missed = false;
  bool wrong = false;
  Pair warmDiff, warmCmp, coldDiff, coldCmp;
  Warm(root);
  for (int round = 0; round < rounds; ++round) {
    const double ours = OursAll(files, left, right, differing, wrong);
    warmDiff.ours = warmCmp.ours = std::min(warmDiff.ours, ours);
    warmDiff.reference = std::min(warmDiff.reference, RunShell(diffAll));
    warmCmp.reference = std::min(warmCmp.reference, RunShell(cmpEach));
  }
  for (int round = 0; round < rounds; ++round) {
    DropCache(root);
    const double ours = OursAll(files, left, right, differing, wrong);
    coldDiff.ours = coldCmp.ours = std::min(coldDiff.ours, ours);
    DropCache(root);
    coldDiff.reference = std::min(coldDiff.reference, RunShell(diffAll));
    DropCache(root);
    coldCmp.reference = std::min(coldCmp.reference, RunShell(cmpEach));
  }
  Print("all pairs, warm, against diff -rq", warmDiff, 1.0, missed);
  Print("all pairs, warm, against cmp on each pair", warmCmp, 0, missed);
  Print("all pairs, cold, against diff -rq", coldDiff, 0, missed);
  Print("all pairs, cold, against cmp on each pair", coldCmp, 0, missed);
  fs::remove_all(left);
  fs::remove_all(right);

  // One large pair, the same to the last byte, so that both are read whole.
  const std::string a = root + "/a";
  const std::string b = root + "/b";
  MakeFile(a, 1024 * kMiB, 1);
  fs::copy_file(a, b);
  Warm(root);
  const std::string cmpOne = "cmp '" + a + "' '" + b + "'";
  Pair large;
  for (int round = 0; round < rounds + 2; ++round) {
    large.ours = std::min(large.ours, OursOne(files, a, b, sidewise::kContentsBlockBytes, wrong));
    large.reference = std::min(large.reference, RunShell(cmpOne));
  }
  Print("1 GiB pair, warm, against cmp", large, 1.1, missed);
  for (const std::size_t block : {64 * 1024u, 128 * 1024u, 512 * 1024u, 1024 * 1024u}) {
    Pair sized{1e9, large.reference};
    for (int round = 0; round < rounds; ++round) {
      sized.ours = std::min(sized.ours, OursOne(files, a, b, block, wrong));
    }
    const std::string what = "  blocks of " + std::to_string(block / 1024) + " KiB instead";
    Print(what.c_str(), sized, 0, missed);
  }
  fs::remove_all(root);
  if (wrong) std::fprintf(stderr, "a comparison gave a wrong verdict\n");
  return missed || wrong ? 1 : 0;
}
