// The difference view on large text files, the real program in a
// pseudo-terminal at 80 x 25: F3 on a pair of two files of N MiB (default
// 50) with 1,000 lines changed at scattered places, until the head line
// counts the changes, beside `diff -u` of the same pair in the same round
// (one warm-up, then at least 5 recorded rounds, the order alternating);
// the program's peak memory against the two files; and the CPU a key takes
// in the view (N, PgDn, End and Home in turn) on the large pair and on a
// pair of 1 MiB, to see that it does not grow with the files. Goals: within
// 1.5 x diff -u and under 2 s, peak memory under 3 x the two files, under
// 1 ms a key. Exits 1 when a goal is missed.
//
//   diff_view_bench [MEBIBYTES]
//   SIDEWISE_BENCH_DIR     where the files are made (default /tmp)
//   SIDEWISE_BENCH_ROUNDS  recorded rounds (default and least 5)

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

#include "bench/run_figures.h"
#include "tests/e2e/pty_term.h"

namespace {

using namespace sidewise::bench;
using sidewise::e2e::PtyTerm;
namespace fs = std::filesystem;

constexpr int kChanges = 1000;
constexpr int kKeysPerKind = 200;
constexpr std::chrono::milliseconds kLong{600000};

// Two directories each with f.txt: lines of words, about 60 bytes each, the
// right one with kChanges lines changed at scattered places.
struct Pair {
  std::string top;
  std::string left;
  std::string right;
  double mebibytes = 0;
};

Pair MakePair(const std::string& where, std::size_t bytes) {
  Pair pair;
  pair.top = where + "/sidewise-diff-bench-" + std::to_string(getpid()) + "-" + std::to_string(bytes);
  pair.left = pair.top + "/left";
  pair.right = pair.top + "/right";
  fs::create_directories(pair.left);
  fs::create_directories(pair.right);
  std::mt19937 random(11);
  const char* words[] = {"alpha", "beta", "gamma", "delta", "lorem", "ipsum", "x", "1234567"};
  std::vector<std::string> lines;
  std::size_t size = 0;
  while (size < bytes) {
    std::string line = "line " + std::to_string(lines.size() + 1);
    const int count = 4 + static_cast<int>(random() % 12);
    for (int w = 0; w < count; ++w) line += std::string(" ") + words[random() % 8];
    line += '\n';
    size += line.size();
    lines.push_back(std::move(line));
  }
  std::string left;
  left.reserve(size);
  for (const std::string& line : lines) left += line;
  std::ofstream(pair.left + "/f.txt", std::ios::binary) << left;
  const std::size_t step = std::max<std::size_t>(lines.size() / kChanges, 2);
  for (std::size_t i = step / 2, n = 0; i < lines.size() && n < kChanges; i += step, ++n) {
    lines[i] = "changed " + lines[i];
  }
  std::string right;
  right.reserve(size + kChanges * 8);
  for (const std::string& line : lines) right += line;
  std::ofstream(pair.right + "/f.txt", std::ios::binary) << right;
  pair.mebibytes = static_cast<double>(left.size() + right.size()) / (1 << 20);
  return pair;
}

struct Opened {
  double seconds = 0;
  double peakMib = 0;
  std::vector<double> keyMs;  // N, PgDn, End/Home
};

double KeyCpu(PtyTerm& term, pid_t pid, const std::vector<std::string>& keys) {
  const double before = ProcessCpuSeconds(pid);
  for (int i = 0; i < kKeysPerKind; ++i) {
    term.SendBytes(keys[static_cast<std::size_t>(i) % keys.size()]);
    term.WaitIdle(kLong);
  }
  return (ProcessCpuSeconds(pid) - before) * 1000 / kKeysPerKind;
}

Opened OpenView(const Pair& pair, bool keys) {
  Opened opened;
  PtyTerm term({.args = {"--no-mouse", pair.left, pair.right}});
  term.WaitFor([&] { return term.Text(1).find("SIDEWISE") != std::string::npos; }, kLong);
  term.WaitIdle(kLong);
  term.FunctionKey(5);
  term.Key(VTERM_KEY_DOWN);
  term.Key(VTERM_KEY_DOWN);  // past "." and ".."
  term.WaitIdle(kLong);
  const pid_t pid = OnlyChild();
  const Clock::time_point start = Clock::now();
  term.FunctionKey(3);
  term.WaitFor([&] { return term.Text(1).starts_with(" f.txt: 1,000 changes"); }, kLong);
  opened.seconds = Seconds(start);
  term.WaitIdle(kLong);
  opened.peakMib = PeakMib(pid);
  if (keys) {
    opened.keyMs.push_back(KeyCpu(term, pid, {"N"}));
    opened.keyMs.push_back(KeyCpu(term, pid, {"\x1b[6~"}));             // PgDn
    opened.keyMs.push_back(KeyCpu(term, pid, {"\x1b[F", "\x1b[H"}));    // End, Home
  }
  term.Key(VTERM_KEY_ESCAPE);
  term.WaitFor([&] { return term.Text(1).find("SIDEWISE") != std::string::npos; }, kLong);
  term.Key(VTERM_KEY_ESCAPE);
  term.WaitExit(kLong);
  return opened;
}

double DiffSeconds(const Pair& pair) {
  return ShellSeconds("diff -u '" + pair.left + "/f.txt' '" + pair.right + "/f.txt' >/dev/null; true");
}

}  // namespace

int main(int argc, char** argv) {
  const double mebibytes = argc > 1 ? std::atof(argv[1]) : 50;
  const char* dir = std::getenv("SIDEWISE_BENCH_DIR");
  const char* roundsText = std::getenv("SIDEWISE_BENCH_ROUNDS");
  const int rounds = std::max(5, roundsText ? std::atoi(roundsText) : 5);
  const std::string where = dir ? dir : "/tmp";
  const Pair large = MakePair(where, static_cast<std::size_t>(mebibytes * (1 << 20)));
  const Pair small = MakePair(where, 1 << 20);

  std::vector<double> ours;
  std::vector<double> reference;
  std::vector<double> ratios;
  double peak = 0;
  for (int round = 0; round <= rounds; ++round) {
    double mine = 0;
    double theirs = 0;
    if (round % 2 == 0) {
      mine = OpenView(large, false).seconds;
      theirs = DiffSeconds(large);
    } else {
      theirs = DiffSeconds(large);
      const Opened opened = OpenView(large, false);
      mine = opened.seconds;
      peak = std::max(peak, opened.peakMib);
    }
    if (round == 0) continue;  // the warm-up
    ours.push_back(mine);
    reference.push_back(theirs);
    ratios.push_back(mine / theirs);
  }
  const Opened largeKeys = OpenView(large, true);
  const Opened smallKeys = OpenView(small, true);
  peak = std::max(peak, largeKeys.peakMib);

  bool missed = false;
  const double ratio = Median(ratios);
  const double opened = Median(ours);
  std::printf("F3 on 2 x %.0f MiB, %d changes: ours %.3f s, diff -u %.3f s (medians of %d)\n",
              mebibytes, kChanges, opened, Median(reference), rounds);
  std::printf("  ratio median %.2f, min %.2f, max %.2f (goal <= 1.50) %s\n", ratio,
              *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()), ratio <= 1.5 ? "ok" : "MISSED");
  std::printf("  open %.3f s, min %.3f, max %.3f (goal < 2 s) %s\n", opened,
              *std::min_element(ours.begin(), ours.end()), *std::max_element(ours.begin(), ours.end()),
              opened < 2 ? "ok" : "MISSED");
  missed = missed || ratio > 1.5 || opened >= 2;
  const bool memoryMet = peak < 3 * large.mebibytes;
  std::printf("  peak memory %.1f MiB for %.1f MiB of files: %.2f x (goal < 3) %s\n", peak,
              large.mebibytes, peak / large.mebibytes, memoryMet ? "ok" : "MISSED");
  missed = missed || !memoryMet;
  const char* names[] = {"N", "PgDn", "End/Home"};
  for (std::size_t i = 0; i < 3; ++i) {
    const bool met = largeKeys.keyMs[i] < 1.0;
    std::printf("  CPU a key, %-8s %.3f ms at %.0f MiB, %.3f ms at 1 MiB (goal < 1 ms) %s\n",
                names[i], largeKeys.keyMs[i], mebibytes, smallKeys.keyMs[i], met ? "ok" : "MISSED");
    missed = missed || !met;
  }
  fs::remove_all(large.top);
  fs::remove_all(small.top);
  return missed ? 1 : 0;
}
