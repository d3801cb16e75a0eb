#pragma once
// Two sides of small files in a temporary directory for the benchmarks that
// run the real program: `files` a side, the right side's names shifted by
// `files / 2`, so that half of them are shared. Removed at the end.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace sidewise::bench {

class BenchSides {
 public:
  explicit BenchSides(int files) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sidewise-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    std::filesystem::create_directories(root_ / "left");
    std::filesystem::create_directories(root_ / "right");
    for (int i = 0; i < files; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "file%02d.txt", i);
      std::ofstream(root_ / "left" / name) << "left " << i << "\n";
      std::snprintf(name, sizeof name, "file%02d.txt", i + files / 2);
      std::ofstream(root_ / "right" / name) << "right " << i << "\n";
    }
  }
  ~BenchSides() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  BenchSides(const BenchSides&) = delete;
  BenchSides& operator=(const BenchSides&) = delete;

  [[nodiscard]] std::string Left() const { return (root_ / "left").string(); }
  [[nodiscard]] std::string Right() const { return (root_ / "right").string(); }

 private:
  std::filesystem::path root_;
};

}  // namespace sidewise::bench
