// The editor on large files, side by side with vim (`vim -u NONE -i NONE -n`)
// doing the same in the same run, both real programs in a pseudo-terminal:
// open, one edit, save, for files of 1, 50 and 200 MiB of text lines; the
// peak memory of each program; and the CPU time a key takes (typing, ^N, ^Y,
// PgDn, ^Q^C and the nearest keys in vim: x and Enter in insert mode, dd,
// ^F, G) in the
// smallest and the largest file. Prints times, ratios and goals; exits 1 when
// a goal is missed: open and save within 1.0 x vim, peak memory under 1.5 x
// the file plus 16 MiB, and under 1 ms a key at every size. The editor's save
// is its ^K^D less its ^K^Q: both leave for the main screen, which vim's :w
// does not.
//
//   editor_bench [MEBIBYTES...]

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/run_figures.h"
#include "tests/e2e/pty_term.h"

namespace {

using Clock = std::chrono::steady_clock;
using sidewise::e2e::PtyOptions;
using sidewise::e2e::PtyTerm;
namespace fs = std::filesystem;
using sidewise::bench::OnlyChild;
using sidewise::bench::PeakMib;

constexpr int kKeysPerKind = 300;
constexpr std::chrono::milliseconds kLong{600000};

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Lines of words of varied length, about 60 bytes each.
void MakeText(const std::string& path, std::size_t bytes) {
  std::mt19937 random(7);
  const char* words[] = {"alpha", "beta", "gamma", "delta", "lorem", "ipsum", "x", "1234567"};
  std::string text;
  text.reserve(bytes + 128);
  int line = 0;
  while (text.size() < bytes) {
    text += "line " + std::to_string(++line);
    const int count = 4 + static_cast<int>(random() % 12);
    for (int w = 0; w < count; ++w) text += std::string(" ") + words[random() % 8];
    text += '\n';
  }
  std::ofstream(path, std::ios::binary) << text;
}

// CPU time of the process so far, in seconds (from the scheduler, in ns).
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  stat >> ns;
  return ns / 1e9;
}

struct Run {
  double open = 0;
  double edit = 0;
  double save = 0;
  double leave = 0;  // leaving without a save: the redraw that a save and quit takes as well
  double peakMib = 0;
  std::vector<double> keyMs;  // CPU per key, one for each kind
};

const std::vector<std::string> kKindNames = {"typing", "^N", "^Y", "PgDn", "^Q^C"};

// Sends each key of a kind kKeysPerKind times, each after the last was
// answered; gives the CPU time per key, in ms.
double KeyCpu(PtyTerm& term, pid_t pid, const std::vector<std::string>& keys) {
  std::fprintf(stderr, "    %d keys of %d\n", kKeysPerKind, keys[0][0]);
  const double before = CpuSeconds(pid);
  for (int i = 0; i < kKeysPerKind; ++i) {
    term.SendBytes(keys[static_cast<std::size_t>(i) % keys.size()]);
    term.WaitIdle(kLong);
  }
  return (CpuSeconds(pid) - before) * 1000 / kKeysPerKind;
}

bool Contains(const PtyTerm& term, int row, const std::string& text) {
  return term.Text(row).find(text) != std::string::npos;
}

Run Ours(const std::string& directory, const std::string& empty, bool keys) {
  Run run;
  PtyTerm term({.args = {directory, empty}});
  term.WaitFor([&] { return Contains(term, 1, "SIDEWISE"); }, kLong);
  term.WaitIdle(kLong);
  term.FunctionKey(5);
  term.Key(VTERM_KEY_DOWN);
  term.Key(VTERM_KEY_DOWN);  // past "." and ".."
  term.WaitIdle(kLong);
  const pid_t pid = OnlyChild();
  Clock::time_point start = Clock::now();
  term.Char('E');
  term.WaitShown([&] { return Contains(term, 25, "^K^D quit") && Contains(term, 3, "line 1 "); },
                 kLong);
  run.open = Since(start);
  start = Clock::now();
  term.Char('X');
  term.WaitShown([&] { return Contains(term, 3, "Xline 1 "); }, kLong);
  run.edit = Since(start);
  if (keys) {
    run.keyMs.push_back(KeyCpu(term, pid, {"x"}));
    // From the line's start, so that every line below shows and moves.
    term.Key(VTERM_KEY_HOME);
    term.WaitIdle(kLong);
    run.keyMs.push_back(KeyCpu(term, pid, {"\x0e"}));
    run.keyMs.push_back(KeyCpu(term, pid, {"\x19"}));
    run.keyMs.push_back(KeyCpu(term, pid, {"\x03"}));
    run.keyMs.push_back(KeyCpu(term, pid, {"\x11\x03", "\x11\x12"}));  // ^Q^C, ^Q^R
  }
  start = Clock::now();
  term.SendBytes("\x0b\x04");  // ^K^D
  term.WaitShown([&] { return Contains(term, 1, "SIDEWISE"); }, kLong);
  run.save = Since(start);
  run.peakMib = PeakMib(pid);
  // Once more, left at once: the main screen comes back without a save.
  term.Char('E');
  term.WaitShown([&] { return Contains(term, 25, "^K^D quit"); }, kLong);
  start = Clock::now();
  term.SendBytes("\x0b\x11");  // ^K^Q
  term.WaitShown([&] { return Contains(term, 1, "SIDEWISE"); }, kLong);
  run.leave = Since(start);
  term.Key(VTERM_KEY_ESCAPE);
  term.WaitExit(kLong);
  return run;
}

// vim on the file in the directory, named without its directory so that the
// message of a save fits its line.
Run Vim(const std::string& directory, const std::string& file, bool keys) {
  Run run;
  Clock::time_point start = Clock::now();
  PtyTerm term({.args = {"-u", "NONE", "-i", "NONE", "-n", file},
                .workingDirectory = directory,
                .binary = "/usr/bin/vim"});
  term.WaitShown([&] { return Contains(term, 1, "line 1 "); }, kLong);
  run.open = Since(start);
  const pid_t pid = OnlyChild();
  start = Clock::now();
  term.SendBytes("iX\x1b");
  term.WaitShown([&] { return Contains(term, 1, "Xline 1 "); }, kLong);
  run.edit = Since(start);
  if (keys) {
    // In insert mode for typing and Enter; Esc is sent outside the count,
    // as vim waits a second after it for the rest of a key sequence.
    auto inInsertMode = [&](const std::string& key) {
      term.SendBytes("i");
      term.WaitIdle(kLong);
      const double ms = KeyCpu(term, pid, {key});
      term.SendBytes("\x1b");
      term.WaitShown([&] { return !Contains(term, 25, "INSERT"); }, kLong);
      return ms;
    };
    run.keyMs.push_back(inInsertMode("x"));
    term.SendBytes("0");
    term.WaitIdle(kLong);
    run.keyMs.push_back(inInsertMode("\r"));
    run.keyMs.push_back(KeyCpu(term, pid, {"dd"}));
    run.keyMs.push_back(KeyCpu(term, pid, {"\x06"}));
    run.keyMs.push_back(KeyCpu(term, pid, {"G", "gg"}));
  }
  start = Clock::now();
  term.SendBytes(":w\r");
  term.WaitShown([&] { return Contains(term, 25, "written"); }, kLong);
  run.save = Since(start);
  run.peakMib = PeakMib(pid);
  term.SendBytes(":q!\r");
  term.WaitExit(kLong);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::strtoul(argv[i], nullptr, 10));
  if (sizes.empty()) sizes = {1, 50, 200};
  std::random_device seed;
  const fs::path root = fs::temp_directory_path() / ("sidewise-editor-bench-" + std::to_string(seed()));
  const std::string empty = (root / "empty").string();
  fs::create_directories(empty);
  bool met = true;
  std::vector<Run> ourKeys;
  std::vector<Run> vimKeys;
  for (const std::size_t mib : sizes) {
    const fs::path directory = root / ("m" + std::to_string(mib));
    fs::create_directories(directory);
    const std::string file = (directory / "text.txt").string();
    const fs::path vimDirectory = root / ("v" + std::to_string(mib));
    fs::create_directories(vimDirectory);
    const std::string copy = (vimDirectory / "copy.txt").string();
    MakeText(file, mib << 20);
    fs::copy_file(file, copy);
    const double fileMib = static_cast<double>(fs::file_size(file)) / (1 << 20);
    const bool keys = mib == sizes.front() || mib == sizes.back();
    // vim first on its own copy, then ours; both with the page cache warm.
    std::fprintf(stderr, "%zu MiB: vim\n", mib);
    const Run vim = Vim(vimDirectory.string(), "copy.txt", keys);
    std::fprintf(stderr, "%zu MiB: sidewise\n", mib);
    const Run ours = Ours(directory.string(), empty, keys);
    std::printf("%zu MiB file (%.1f MiB):\n", mib, fileMib);
    std::printf("  open   sidewise %.3f s  vim %.3f s  ratio %.2f (goal <= 1.00)\n", ours.open,
                vim.open, ours.open / vim.open);
    std::printf("  edit   sidewise %.3f s  vim %.3f s\n", ours.edit, vim.edit);
    // ^K^D saves and leaves, and the main screen is drawn again; vim's :w
    // stays. The save alone is ^K^D less ^K^Q on the unchanged text.
    const double saveAlone = ours.save - ours.leave;
    std::printf("  save   sidewise %.3f s (^K^D %.3f s less ^K^Q %.3f s)  vim %.3f s  ratio %.2f"
                " (goal <= 1.00)\n",
                saveAlone, ours.save, ours.leave, vim.save, saveAlone / vim.save);
    const double goalMib = 1.5 * fileMib + 16;
    std::printf("  peak   sidewise %.1f MiB  vim %.1f MiB  ratio %.2f; %.2f x the file"
                " (goal < %.1f MiB)\n",
                ours.peakMib, vim.peakMib, ours.peakMib / vim.peakMib, ours.peakMib / fileMib,
                goalMib);
    met = met && ours.open <= vim.open && saveAlone <= vim.save && ours.peakMib < goalMib;
    if (keys) {
      for (std::size_t k = 0; k < kKindNames.size(); ++k) {
        std::printf("  key %-6s sidewise %.3f ms  vim %.3f ms  ratio %.2f (goal < 1 ms)\n",
                    kKindNames[k].c_str(), ours.keyMs[k], vim.keyMs[k], ours.keyMs[k] / vim.keyMs[k]);
        met = met && ours.keyMs[k] < 1.0;
      }
      ourKeys.push_back(ours);
      vimKeys.push_back(vim);
    }
    fs::remove_all(directory);
    fs::remove_all(vimDirectory);
  }
  if (ourKeys.size() == 2) {
    std::printf("per key, largest file against smallest:\n");
    for (std::size_t k = 0; k < kKindNames.size(); ++k) {
      std::printf("  %-6s sidewise %.2f x  vim %.2f x\n", kKindNames[k].c_str(),
                  ourKeys[1].keyMs[k] / ourKeys[0].keyMs[k], vimKeys[1].keyMs[k] / vimKeys[0].keyMs[k]);
    }
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return met ? 0 : 1;
}
