#pragma once
// Compares printed output with a file in tests/printing/golden, byte for byte
// (line ends and form feeds included). With SIDEWISE_UPDATE_GOLDEN set the
// file is written instead, to be read and checked by eye before it is kept.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sidewise::testing {

inline std::filesystem::path GoldenPath(const std::string& name) {
  return std::filesystem::path(__FILE__).parent_path() / "golden" / name;
}

inline void ExpectGolden(const std::string& actual, const std::string& name) {
  const std::filesystem::path path = GoldenPath(name);
  if (std::getenv("SIDEWISE_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << "missing golden file " << path;
  std::ostringstream expected;
  expected << file.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "differs from " << path;
}

}  // namespace sidewise::testing
