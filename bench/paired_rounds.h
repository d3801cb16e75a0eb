#pragma once
// Rounds of ours and of a reference run in turn, as the benches of the whole
// program take them: one warm-up round, then the recorded ones, ours first in
// the even rounds and the reference first in the odd ones; and the table of
// the median per-round ratio (ours / reference) with its min and max, beside
// the medians of both times. Never the best round alone.

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "bench/run_figures.h"

namespace sidewise::bench {

// One line of the table: what was measured, against what, and the seconds of
// each recorded round; or why it was not measured.
struct Measure {
  std::string name;
  std::string reference;
  std::vector<double> ours{};
  std::vector<double> references{};
  std::string note{};  // "skipped: ..." or "failed: ..."; empty when measured
};

// The runs of one side of a round: a figure for each measure of the group.
using RoundSide = std::function<std::vector<double>()>;

// Runs the warm-up round and `rounds` recorded ones; each side returns one
// figure for each of `measures`, in their order. Prints each round as it ends.
inline void RunRounds(int rounds, const RoundSide& ours, const RoundSide& reference,
                      const std::vector<Measure*>& measures) {
  for (int round = 0; round <= rounds; ++round) {
    std::vector<double> mine;
    std::vector<double> theirs;
    if (round % 2 == 0) {
      mine = ours();
      theirs = reference();
    } else {
      theirs = reference();
      mine = ours();
    }
    for (std::size_t i = 0; i < measures.size(); ++i) {
      std::printf("  %s %d %-46s ours %9.4f  reference %9.4f\n", round == 0 ? "warm-up" : "round  ",
                  round, measures[i]->name.c_str(), mine[i], theirs[i]);
      if (round == 0) continue;
      measures[i]->ours.push_back(mine[i]);
      measures[i]->references.push_back(theirs[i]);
    }
    std::fflush(stdout);
  }
}

// The median of an odd or even count: the middle one, or the mean of the two.
inline double MiddleOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
}

inline void PrintTable(const std::deque<Measure>& measures) {
  std::printf("\n%-46s %6s %11s %11s %6s %6s %6s  %s\n", "measure", "rounds", "ours", "reference",
              "ratio", "min", "max", "reference run");
  for (const Measure& measure : measures) {
    if (!measure.note.empty() || measure.ours.empty()) {
      std::printf("%-46s %s\n", measure.name.c_str(),
                  measure.note.empty() ? "not measured" : measure.note.c_str());
      continue;
    }
    std::vector<double> ratios;
    for (std::size_t i = 0; i < measure.ours.size(); ++i) {
      ratios.push_back(measure.ours[i] / measure.references[i]);
    }
    std::printf("%-46s %6zu %9.4f s %9.4f s %6.2f %6.2f %6.2f  %s\n", measure.name.c_str(),
                ratios.size(), MiddleOf(measure.ours), MiddleOf(measure.references),
                MiddleOf(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), measure.reference.c_str());
  }
  std::printf("(times and ratio: medians of the rounds; ratio = ours / reference, min and max of"
              " the per-round ratios)\n");
}

}  // namespace sidewise::bench
