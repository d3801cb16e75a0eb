// Terminal bytes of moving the comparison view: one Down (a one-row scroll)
// and one PgDn (a page rebuilt) against a full redraw of the same screen, all
// in the same run of the real program in a pseudo-terminal. The goal: a
// one-row scroll sends less than a tenth of a full redraw.
//
//   scroll_bytes_bench [ROUNDS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/pty_term.h"

namespace {

namespace fs = std::filesystem;
using sidewise::e2e::PtyTerm;

// Two directories of 200 entries with mostly shared names and mixed times,
// so that the rows hold pairs, lone entries and marked pairs.
fs::path MakeSides() {
  std::random_device device;
  const fs::path root = fs::temp_directory_path() / ("sidewise-bench-" + std::to_string(device()));
  fs::create_directories(root / "left");
  fs::create_directories(root / "right");
  std::mt19937 random(7);
  const auto now = fs::file_time_type::clock::now();
  for (int i = 0; i < 240; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "file%03d.txt", i);
    const int where = static_cast<int>(random() % 6);  // 0 left only, 1 right only, else both
    for (const char* side : {"left", "right"}) {
      const bool onLeft = side[0] == 'l';
      if ((where == 0 && !onLeft) || (where == 1 && onLeft)) continue;
      const fs::path path = root / side / name;
      std::ofstream(path) << std::string(random() % 5000, 'x');
      const auto age = std::chrono::hours(static_cast<int>(random() % 3) * 24 * 30);
      fs::last_write_time(path, now - age);
    }
  }
  return root;
}

std::size_t BytesFor(PtyTerm& term, const std::function<void()>& action) {
  term.Settle();
  const std::size_t before = term.BytesReceived();
  action();
  term.Settle(std::chrono::milliseconds{200});
  return term.BytesReceived() - before;
}

double Median(std::vector<std::size_t> values) {
  std::sort(values.begin(), values.end());
  return static_cast<double>(values[values.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const fs::path root = MakeSides();
  std::vector<std::size_t> down;
  std::vector<std::size_t> pageDown;
  std::vector<std::size_t> full;
  {
    PtyTerm term({.args = {"--no-mouse", (root / "left").string(), (root / "right").string()}});
    const bool shown = term.WaitFor([&] {
      return term.Text(4).find("Press F1 For Help") != std::string::npos;
    });
    if (!shown) {
      std::fprintf(stderr, "the comparison screen did not appear:\n%s\n", term.Screen().c_str());
      fs::remove_all(root);
      return 1;
    }
    for (int round = 0; round < rounds; ++round) {
      down.push_back(BytesFor(term, [&] { term.Key(VTERM_KEY_DOWN); }));
      pageDown.push_back(BytesFor(term, [&] { term.Key(VTERM_KEY_PAGEDOWN); }));
      // A resize makes the program send the whole grid again: the same screen
      // drawn from nothing.
      term.Resize(80, 26);
      term.Settle();
      full.push_back(BytesFor(term, [&] { term.Resize(80, 25); }));
    }
    term.Key(VTERM_KEY_ESCAPE);
    term.WaitExit();
  }
  fs::remove_all(root);

  const double downBytes = Median(down);
  const double pageBytes = Median(pageDown);
  const double fullBytes = Median(full);
  std::printf("rounds                 %d\n", rounds);
  std::printf("one-row scroll (Down)  %8.0f bytes\n", downBytes);
  std::printf("one page (PgDn)        %8.0f bytes\n", pageBytes);
  std::printf("full redraw (resize)   %8.0f bytes\n", fullBytes);
  std::printf("Down / full redraw     %8.3f  (goal below 0.100)\n", downBytes / fullBytes);
  std::printf("PgDn / full redraw     %8.3f\n", pageBytes / fullBytes);
  return downBytes < fullBytes / 10 ? 0 : 2;
}
