// The input stream's costs through a real terminal: the CPU that the program
// uses over 10 s of waiting with nothing happening, with the mouse on and off
// (goal: none), and the CPU of one key, each read from /proc/PID/stat. With
// SIDEWISE_REFERENCE naming another build of the program (see
// input_events_reference.sh), the same runs of it stand beside them as ratios.

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "bench/bench_sides.h"
#include "bench/run_figures.h"
#include "tests/e2e/pty_term.h"

namespace {

using sidewise::e2e::PtyOptions;
using sidewise::e2e::PtyTerm;

constexpr int kIdleSeconds = 10;
constexpr int kKeys = 4000;

using Sides = sidewise::bench::BenchSides;

// The user and system CPU of a process so far, in milliseconds.
double CpuMs(pid_t pid) { return 1000.0 * sidewise::bench::ProcessCpuSeconds(pid); }

PtyOptions Options(const std::string& binary, const Sides& sides, bool mouse) {
  PtyOptions options{.args = {sides.Left(), sides.Right()}, .binary = binary};
  if (!mouse) options.args.insert(options.args.begin(), "--no-mouse");
  return options;
}

// The CPU of the program over 10 s of waiting with nothing happening.
double IdleMs(const std::string& binary, const Sides& sides, bool mouse) {
  PtyTerm term(Options(binary, sides, mouse));
  if (!term.WaitIdle()) throw std::runtime_error("the program did not start");
  const double before = CpuMs(term.Pid());
  std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
  const double used = CpuMs(term.Pid()) - before;
  term.Key(VTERM_KEY_ESCAPE);
  static_cast<void>(term.WaitExit());
  return used;
}

// The CPU of one key: Down and Up in turn with the bar off, each read and
// drawn before the next is sent, so that the waits between keys count too.
double KeyMs(const std::string& binary, const Sides& sides, bool mouse) {
  PtyTerm term(Options(binary, sides, mouse));
  if (!term.WaitIdle()) throw std::runtime_error("the program did not start");
  const double before = CpuMs(term.Pid());
  for (int i = 0; i < kKeys; ++i) {
    term.Key(i % 2 == 0 ? VTERM_KEY_DOWN : VTERM_KEY_UP);
    if (!term.WaitIdle()) throw std::runtime_error("the program did not settle");
  }
  const double used = CpuMs(term.Pid()) - before;
  term.Key(VTERM_KEY_ESCAPE);
  static_cast<void>(term.WaitExit());
  return used / kKeys;
}

void Row(const char* what, double now, const char* reference, double before, const char* unit) {
  if (reference == nullptr) {
    std::printf("  %-28s %10.4f %s\n", what, now, unit);
    return;
  }
  std::printf("  %-28s %10.4f %s   reference %10.4f %s", what, now, unit, before, unit);
  if (before > 0) std::printf("   ratio %.3f", now / before);
  std::printf("\n");
}

}  // namespace

int main() {
  try {
    Sides sides(40);
    const char* reference = std::getenv("SIDEWISE_REFERENCE");
    const std::string binary = SIDEWISE_BINARY;
    std::printf("input events (80x25, 40 files a side; CPU from /proc/PID/stat)\n");
    bool met = true;
    for (const bool mouse : {true, false}) {
      const double now = IdleMs(binary, sides, mouse);
      const double before = reference != nullptr ? IdleMs(reference, sides, mouse) : 0;
      met = met && now == 0;
      Row(mouse ? "idle 10 s, mouse on" : "idle 10 s, mouse off", now, reference, before, "ms");
    }
    for (const bool mouse : {true, false}) {
      const double now = KeyMs(binary, sides, mouse);
      const double before = reference != nullptr ? KeyMs(reference, sides, mouse) : 0;
      Row(mouse ? "one key, mouse on" : "one key, mouse off", now, reference, before, "ms");
    }
    std::printf("  goal: no CPU while idle: %s\n", met ? "PASS" : "FAIL");
    return met ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "input_events_bench: %s\n", error.what());
    return 1;
  }
}
