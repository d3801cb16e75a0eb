#pragma once
// The patterns that leave entries out of both sides (--exclude and the
// settings file's `exclude`): an entry left out is not read below, listed,
// counted, compared, copied, moved or deleted.

#include <string>
#include <string_view>
#include <vector>

namespace sidewise {

class ExcludePatterns {
 public:
  ExcludePatterns() = default;
  // Each a shell pattern ("*.o", ".git"); one that holds a "/" ("docs/*.pdf")
  // is matched against the path below the side's directory, any other against
  // the name alone; a trailing "/" ("build/") matches directories only.
  explicit ExcludePatterns(const std::vector<std::string>& patterns);

  // True when the entry at `path` (below the side's directory: "a/b.o") is left out.
  [[nodiscard]] bool LeavesOut(std::string_view path, bool directory) const;

  [[nodiscard]] std::size_t Count() const { return patterns_.size(); }
  [[nodiscard]] bool Empty() const { return patterns_.empty(); }

 private:
  struct Pattern {
    std::string text;
    bool directoriesOnly = false;
    bool wholePath = false;
  };
  std::vector<Pattern> patterns_;
};

}  // namespace sidewise
