// The entry of every test program: HOME and XDG_DATA_HOME are set to a home of
// its own on the file system of the tests' temporary trees before any test
// runs, since GIO reads them once per process and puts a file in the trash of
// its home only from that home's file system; the home goes at the end.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string home = (std::filesystem::temp_directory_path() / "sidewise-home-XXXXXX").string();
  if (mkdtemp(home.data()) == nullptr) return 2;
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);  // made by the first trash
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return result;
}
