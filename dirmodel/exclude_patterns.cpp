/*
 * Sorts each pattern once, when built, into one for names or for whole paths and for directories
 * only or not, so that LeavesOut can try them in order and stop at the first match.
 */
#include "dirmodel/exclude_patterns.h"

#include "platform/shell_pattern.h"

namespace sidewise {

ExcludePatterns::ExcludePatterns(const std::vector<std::string>& patterns) {
  for (std::string text : patterns) {
    Pattern pattern;
    // Stops at one character, so "/" and "//" both end as "/" and are dropped below.
    while (text.size() > 1 && text.ends_with('/')) {
      pattern.directoriesOnly = true;
      text.pop_back();
    }
    if (text.empty() || text == "/") continue;
    // Tested after the trailing "/" is gone and before the leading one goes: "build/" matches by
    // name at any depth, "/build/" by path.
    pattern.wholePath = text.find('/') != std::string::npos;
    // A leading "/" stands for the side's directory itself.
    if (text.starts_with('/')) text.erase(0, 1);
    pattern.text = std::move(text);
    patterns_.push_back(std::move(pattern));
  }
}

bool ExcludePatterns::LeavesOut(std::string_view path, bool directory) const {
  if (patterns_.empty()) return false;
  const std::string whole(path);
  const std::size_t slash = whole.rfind('/');
  const std::string name = slash == std::string::npos ? whole : whole.substr(slash + 1);
  for (const Pattern& pattern : patterns_) {
    if (pattern.directoriesOnly && !directory) continue;
    if (ShellPatternMatches(pattern.text, pattern.wholePath ? whole : name, pattern.wholePath)) {
      return true;
    }
  }
  return false;
}

}  // namespace sidewise
