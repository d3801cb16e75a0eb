/*
 * Matches with the C library's fnmatch, whose result is 0 for a match.
 */
#include "platform/shell_pattern.h"

#include <fnmatch.h>

namespace sidewise {

bool ShellPatternMatches(const std::string& pattern, const std::string& text, bool path) {
  return fnmatch(pattern.c_str(), text.c_str(), path ? FNM_PATHNAME : 0) == 0;
}

}  // namespace sidewise
