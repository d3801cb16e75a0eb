#pragma once
// A time of ours beside the time of a reference run in the same run, and the
// line that prints them with their ratio against a goal; the timing of a
// shell command, nothing dirty at its start.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/run_figures.h"

namespace sidewise::bench {

// The best times seen of ours and of the reference.
struct Pair {
  double ours = 1e9;
  double reference = 1e9;
  [[nodiscard]] double Ratio() const { return ours / reference; }
};

// Prints the pair; a ratio above the goal sets `missed`. A goal of 0 is for
// information only.
inline void Print(const char* what, const Pair& pair, double goal, bool& missed) {
  const bool met = pair.Ratio() <= goal;
  std::printf("%-44s ours %8.3f s   reference %8.3f s   ratio %5.2f", what, pair.ours,
              pair.reference, pair.Ratio());
  if (goal <= 0) {
    std::printf(" (for information)\n");
    return;
  }
  if (!met) missed = true;
  std::printf(" (goal <= %.2f) %s\n", goal, met ? "ok" : "MISSED");
}

// Runs a shell command once everything dirty is written out; its seconds.
inline double RunShell(const std::string& command) {
  ::sync();
  return ShellSeconds(command);
}

}  // namespace sidewise::bench
