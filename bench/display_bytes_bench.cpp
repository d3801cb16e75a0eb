// Bytes that the program sends to the terminal: for the whole first frame,
// and for one F5 bar toggle, which must stay under 200 bytes (only the changed
// cells are sent).

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_sides.h"
#include "tests/e2e/pty_term.h"

namespace {

constexpr std::size_t kToggleGoal = 200;

using Sides = sidewise::bench::BenchSides;

// The bytes that one key costs, counted until the program waits again.
std::size_t BytesOfKey(sidewise::e2e::PtyTerm& term, VTermKey key) {
  const std::size_t before = term.BytesReceived();
  term.Key(key);
  if (!term.WaitIdle()) throw std::runtime_error("the program did not settle");
  return term.BytesReceived() - before;
}

}  // namespace

int main() {
  try {
    Sides sides(20);
    sidewise::e2e::PtyTerm term({.args = {"--no-mouse", sides.Left(), sides.Right()}});
    if (!term.WaitIdle()) throw std::runtime_error("the program did not start");
    const std::size_t firstFrame = term.BytesReceived();
    const auto f5 = static_cast<VTermKey>(VTERM_KEY_FUNCTION(5));
    const std::size_t barOn = BytesOfKey(term, f5);
    const std::size_t barOff = BytesOfKey(term, f5);
    // With the bar off, Down scrolls both columns by one line.
    const std::size_t scroll = BytesOfKey(term, VTERM_KEY_DOWN);
    term.Key(VTERM_KEY_ESCAPE);
    const auto exitCode = term.WaitExit();

    std::printf("display bytes (80x25, xterm-256color, 20 files a side)\n");
    std::printf("  start-up to the first key wait: %zu bytes\n", firstFrame);
    std::printf("  F5, bar and Safety shown:       %zu bytes\n", barOn);
    std::printf("  F5, bar and Safety lifted:      %zu bytes\n", barOff);
    std::printf("  Down, a one-line scroll:        %zu bytes\n", scroll);
    const bool met = barOn < kToggleGoal && barOff < kToggleGoal && exitCode == 0;
    std::printf("  goal: one toggle under %zu bytes: %s\n", kToggleGoal, met ? "PASS" : "FAIL");
    return met ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "display_bytes_bench: %s\n", error.what());
    return 2;
  }
}
