#pragma once
// A temporary directory tree for tests that read real directories (removed
// with everything in it when the test ends), and the real file services
// placed in a chosen current and home directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/posix/posix_files.h"

namespace sidewise::testing {

class TempTree {
 public:
  // The tree is made in `base` (another file system, for instance).
  explicit TempTree(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    std::random_device random;
    root_ = base / ("sidewise-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(root_);
  }
  ~TempTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The absolute path of a name below the root ("" for the root itself).
  [[nodiscard]] std::string Path(const std::string& relative = "") const {
    return relative.empty() ? root_.string() : (root_ / relative).string();
  }

  // Makes a file (and the directories on its way) with the given contents.
  std::string File(const std::string& relative, const std::string& contents = "") const {
    const std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    return path.string();
  }

  std::string Dir(const std::string& relative) const {
    std::filesystem::create_directories(root_ / relative);
    return Path(relative);
  }

 private:
  std::filesystem::path root_;
};

// The real file services, with the current and home directories a test chooses.
class PlacedFiles : public PosixFiles {
 public:
  PlacedFiles(std::string current, std::string home)
      : current_(std::move(current)), home_(std::move(home)) {}
  std::string CurrentDirectory() override { return current_; }
  std::string HomeDirectory() override { return home_; }

 private:
  std::string current_;
  std::string home_;
};

}  // namespace sidewise::testing
