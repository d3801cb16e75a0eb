#pragma once
// Small sides for the report tests, a fixed clock, and helpers that cut the
// printed output into pages and lines.

#include <string>
#include <vector>

#include "tests/fakes/list_builder.h"
#include "tests/fakes/test_program.h"

namespace sidewise::testing {

inline constexpr DateTime kFriday{1990, 3, 2, 5, 14, 5, 9};

// A program whose clock reads Friday, 2 March 1990, 14:05:09.
struct ReportProgram : TestProgram {
  ReportProgram() { clock.now = kFriday; }
};

// The lines of the printed output, split at carriage return and line feed.
inline std::vector<std::string> Lines(const std::string& paper) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = paper.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(paper.substr(start, end - start));
  }
  lines.push_back(paper.substr(start));
  return lines;
}

inline int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace sidewise::testing
