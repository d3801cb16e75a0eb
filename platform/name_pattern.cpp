/*
 * Compares a name with a wildcard pattern from left to right, remembering only the latest "*" to
 * fall back on, and retries without a trailing ".*" if that fails.
 */
#include "platform/name_pattern.h"

#include "platform/utf8.h"

namespace sidewise {

namespace {

bool GlobMatches(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  // Where the last "*" stood and the name position it covers up to.
  std::size_t starAt = std::string_view::npos;
  std::size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      starName = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += CharLength(name, n);
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      // Lets the last "*" take one more character and tries again behind it: for "*ab" and "aab",
      // it takes the first "a", then "ab" fits.
      p = starAt + 1;
      starName += CharLength(name, starName);
      n = starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool NameMatches(std::string_view pattern, std::string_view name) {
  if (GlobMatches(pattern, name)) return true;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    // "a.*" is retried as "a".
    return GlobMatches(pattern.substr(0, pattern.size() - 2), name);
  }
  return false;
}

}  // namespace sidewise
