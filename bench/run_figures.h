#pragma once
// The figures of a bench run that several benches take: seconds since a
// start, the median of runs, and the peak memory of this process.

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace sidewise::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The peak resident memory of this process, in KiB (VmHWM).
inline long PeakKib() {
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

}  // namespace sidewise::bench
