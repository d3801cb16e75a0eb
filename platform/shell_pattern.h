#pragma once
// Shell patterns as the shell matches file names: "*", "?" and "[...]".

#include <string>

namespace sidewise {

// True when `text` matches the shell pattern; with `path`, "*", "?" and
// "[...]" never match a "/" (a pattern of a path is matched part by part).
[[nodiscard]] bool ShellPatternMatches(const std::string& pattern, const std::string& text,
                                       bool path);

}  // namespace sidewise
