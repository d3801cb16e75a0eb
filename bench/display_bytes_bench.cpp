// Bytes that the program sends to the terminal: for the whole first frame,
// and for one F5 bar toggle, which must stay under 200 bytes (only the changed
// cells are sent).

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/pty_term.h"

namespace {

constexpr std::size_t kToggleGoal = 200;

// A temporary directory with two sides of twenty files, ten names shared.
class Sides {
 public:
  Sides() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sidewise-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    std::filesystem::create_directories(root_ / "left");
    std::filesystem::create_directories(root_ / "right");
    for (int i = 0; i < 20; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "file%02d.txt", i);
      std::ofstream(root_ / "left" / name) << "left " << i << "\n";
      std::snprintf(name, sizeof name, "file%02d.txt", i + 10);
      std::ofstream(root_ / "right" / name) << "right " << i << "\n";
    }
  }
  ~Sides() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  Sides(const Sides&) = delete;
  Sides& operator=(const Sides&) = delete;

  [[nodiscard]] std::string Left() const { return (root_ / "left").string(); }
  [[nodiscard]] std::string Right() const { return (root_ / "right").string(); }

 private:
  std::filesystem::path root_;
};

// The bytes that one key costs, counted until the program waits again.
std::size_t BytesOfKey(sidewise::e2e::PtyTerm& term, VTermKey key) {
  const std::size_t before = term.BytesReceived();
  term.Key(key);
  if (!term.WaitIdle()) throw std::runtime_error("the program did not settle");
  return term.BytesReceived() - before;
}

}  // namespace

int main() {
  try {
    Sides sides;
    sidewise::e2e::PtyTerm term({.args = {"--no-mouse", sides.Left(), sides.Right()}});
    if (!term.WaitIdle()) throw std::runtime_error("the program did not start");
    const std::size_t firstFrame = term.BytesReceived();
    const auto f5 = static_cast<VTermKey>(VTERM_KEY_FUNCTION(5));
    const std::size_t barOn = BytesOfKey(term, f5);
    const std::size_t barOff = BytesOfKey(term, f5);
    // With the bar off, Down scrolls both columns by one line.
    const std::size_t scroll = BytesOfKey(term, VTERM_KEY_DOWN);
    term.Key(VTERM_KEY_ESCAPE);
    const auto exitCode = term.WaitExit();

    std::printf("display bytes (80x25, xterm-256color, 20 files a side)\n");
    std::printf("  start-up to the first key wait: %zu bytes\n", firstFrame);
    std::printf("  F5, bar and Safety shown:       %zu bytes\n", barOn);
    std::printf("  F5, bar and Safety lifted:      %zu bytes\n", barOff);
    std::printf("  Down, a one-line scroll:        %zu bytes\n", scroll);
    const bool met = barOn < kToggleGoal && barOff < kToggleGoal && exitCode == 0;
    std::printf("  goal: one toggle under %zu bytes: %s\n", kToggleGoal, met ? "PASS" : "FAIL");
    return met ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "display_bytes_bench: %s\n", error.what());
    return 2;
  }
}
