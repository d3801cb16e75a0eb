// The screen at two sizes and on long lists, each figure against a reference
// run side by side in the same run:
//  - terminal bytes at 80 x 25 and at 200 x 60, through the real program in a
//    pseudo-terminal: one Down (a one-row scroll), one PgDn, one bar move, each
//    against a full redraw of the same screen (goal: a Down or a bar move a
//    tenth of a full redraw or less at both sizes);
//  - the CPU time of one key (Down, PgDn, End, with the bar off and on) over two
//    sides of 1,000,000 entries, in memory at 200 x 60, against the same key over
//    two sides of 10,000 entries (goal: under 1 ms a key, and no key's cost grows
//    with the entries), also with the bar on a side that holds two names only
//    and with a tenth of the entries marked;
//  - the memory of the paired rows, in bytes a row (goal: at most 16).
//
//   screen_bench [ROUNDS]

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

#include "app/input.h"
#include "app/main_loop.h"
#include "dirmodel/marks.h"
#include "bench/null_platform.h"
#include "screen/program_state.h"
#include "screen/view.h"
#include "tests/e2e/pty_term.h"
#include "tests/fakes/test_keys.h"

namespace {

using namespace sidewise::bench;
namespace fs = std::filesystem;
using sidewise::e2e::PtyTerm;
using Clock = std::chrono::steady_clock;

// Two directories of 300 entries with mostly shared names and mixed times.
fs::path MakeSides() {
  std::random_device device;
  const fs::path root = fs::temp_directory_path() / ("sidewise-bench-" + std::to_string(device()));
  fs::create_directories(root / "left");
  fs::create_directories(root / "right");
  std::mt19937 random(7);
  const auto now = fs::file_time_type::clock::now();
  for (int i = 0; i < 300; ++i) {
    char name[48];
    std::snprintf(name, sizeof name, "a rather longer file name %03d.txt", i);
    const int where = static_cast<int>(random() % 6);  // 0 left only, 1 right only, else both
    for (const char* side : {"left", "right"}) {
      const bool onLeft = side[0] == 'l';
      if ((where == 0 && !onLeft) || (where == 1 && onLeft)) continue;
      const fs::path path = root / side / name;
      std::ofstream(path) << std::string(random() % 5000, 'x');
      fs::last_write_time(path, now - std::chrono::hours(static_cast<int>(random() % 3) * 720));
    }
  }
  return root;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Bytes {
  double full, down, pageDown, bar;
};

std::size_t BytesFor(PtyTerm& term, const std::function<void()>& action) {
  term.Settle();
  const std::size_t before = term.BytesReceived();
  action();
  term.Settle(std::chrono::milliseconds{200});
  return term.BytesReceived() - before;
}

bool TerminalBytes(const fs::path& root, int columns, int rows, int rounds, Bytes& out) {
  std::vector<double> full, down, pageDown, bar;
  PtyTerm term({.args = {"--no-mouse", (root / "left").string(), (root / "right").string()},
                .columns = columns,
                .rows = rows});
  if (!term.WaitFor([&] { return term.Screen().find("Press F1 For Help") != std::string::npos; })) {
    std::fprintf(stderr, "the comparison screen did not appear:\n%s\n", term.Screen().c_str());
    return false;
  }
  for (int round = 0; round < rounds; ++round) {
    down.push_back(static_cast<double>(BytesFor(term, [&] { term.Key(VTERM_KEY_DOWN); })));
    pageDown.push_back(static_cast<double>(BytesFor(term, [&] { term.Key(VTERM_KEY_PAGEDOWN); })));
    term.FunctionKey(5);
    bar.push_back(static_cast<double>(BytesFor(term, [&] { term.Key(VTERM_KEY_DOWN); })));
    term.FunctionKey(5);
    // A resize makes the program lay out and send the whole screen again.
    term.Resize(columns, rows + 1);
    term.Settle();
    full.push_back(static_cast<double>(BytesFor(term, [&] { term.Resize(columns, rows); })));
  }
  term.Key(VTERM_KEY_ESCAPE);
  term.WaitExit();
  out = {Median(full), Median(down), Median(pageDown), Median(bar)};
  return true;
}

// The left side holds every name; the right one every name but each third,
// or, when sparse, only the first and the last.
void FillSide(sidewise::DirList& list, int entries, bool left, bool sparse = false) {
  sidewise::ClearList(list);
  std::vector<std::string> names;
  for (int i = 0; i < entries; ++i) {
    if (!left && i % 3 == 0) continue;
    if (!left && sparse && i != 1 && i != entries - 1) continue;
    char name[32];
    std::snprintf(name, sizeof name, "entry%08d.dat", i);
    names.emplace_back(name);
  }
  const auto n = static_cast<sidewise::Slot>(names.size());
  sidewise::ReserveSlots(list, names.size() + 2);
  for (sidewise::Slot s = 1; s <= n; ++s) {
    sidewise::SetEntry(list, s, names[static_cast<std::size_t>(s - 1)], 1000 + s,
                       1600000000 + (left ? s % 2 : 0), 0);
  }
  sidewise::LinkInOrder(list, n);
  list.count = n;
}

struct KeyCosts {
  double down, pageDown, end, barDown, barPageDown, barEnd, sparseDown, sparseUp, markedDown;
  double bytesPerRow;
};

double MicrosPerKey(const std::function<void()>& key, int times) {
  for (int i = 0; i < times / 10; ++i) key();  // warm the caches first
  const auto start = Clock::now();
  for (int i = 0; i < times; ++i) key();
  const std::chrono::duration<double, std::micro> spent = Clock::now() - start;
  return spent.count() / times;
}

KeyCosts CostsOver(int entries) {
  NullPlatform services({200, 60});
  sidewise::Platform& platform = services.platform;
  sidewise::ProgramState state{platform};
  state.layout = sidewise::LayoutFor(200, 60);
  FillSide(state.left, entries, true);
  FillSide(state.right, entries, false);
  sidewise::ShowFromFirstRow(state);
  auto key = [&](sidewise::InputEvent code) {
    return [&, code] { sidewise::HandleKey(state, platform, code); };
  };
  namespace k = sidewise::key;
  KeyCosts costs{};
  costs.down = MicrosPerKey(key(k::kDown), 2000);
  costs.pageDown = MicrosPerKey(key(k::kPgDn), 2000);
  costs.end = MicrosPerKey([&] {
    sidewise::HandleKey(state, platform, k::kHome);
    sidewise::HandleKey(state, platform, k::kEnd);
  }, 500) / 2;
  sidewise::HandleKey(state, platform, k::kHome);
  sidewise::HandleKey(state, platform, k::kF5);
  costs.barDown = MicrosPerKey(key(k::kDown), 2000);
  costs.barPageDown = MicrosPerKey(key(k::kPgDn), 2000);
  costs.barEnd = MicrosPerKey([&] {
    sidewise::HandleKey(state, platform, k::kHome);
    sidewise::HandleKey(state, platform, k::kEnd);
  }, 500) / 2;
  // With every tenth entry of the left side marked, the detail line counts them.
  for (sidewise::Slot s = 1; s <= state.left.count; s += 10) sidewise::SetMarked(state.left, s, true);
  sidewise::HandleKey(state, platform, k::kHome);
  costs.markedDown = MicrosPerKey(key(k::kDown), 2000);
  sidewise::ClearMarks(state.left);
  // The bar on the right half of the middle of a side that holds only its
  // first and last names: every row's entry is far away.
  FillSide(state.right, entries, false, true);
  sidewise::ShowFromFirstRow(state);
  state.view.first = state.rows.size() / 2;
  state.view = sidewise::ViewState{};
  sidewise::HandleKey(state, platform, k::kF5);
  sidewise::HandleKey(state, platform, k::kRight);
  costs.sparseDown = MicrosPerKey(key(k::kDown), 2000);
  costs.sparseUp = MicrosPerKey(key(k::kUp), 2000);
  FillSide(state.right, entries, false);
  sidewise::ShowFromFirstRow(state);
  costs.bytesPerRow = static_cast<double>(state.rows.capacity() * sizeof(sidewise::PairedRow)) /
                      static_cast<double>(state.rows.size());
  return costs;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  int status = 0;

  const fs::path root = MakeSides();
  for (const auto& [columns, rows] : {std::pair{80, 25}, std::pair{200, 60}}) {
    Bytes bytes{};
    if (!TerminalBytes(root, columns, rows, rounds, bytes)) {
      status = 1;
      continue;
    }
    std::printf("terminal bytes at %d x %d (median of %d)\n", columns, rows, rounds);
    std::printf("  full redraw          %8.0f\n", bytes.full);
    std::printf("  Down (one row)       %8.0f   %6.3f of a full redraw (goal <= 0.100)\n",
                bytes.down, bytes.down / bytes.full);
    std::printf("  PgDn                 %8.0f   %6.3f of a full redraw\n", bytes.pageDown,
                bytes.pageDown / bytes.full);
    std::printf("  bar move (Down)      %8.0f   %6.3f of a full redraw (goal <= 0.100)\n",
                bytes.bar, bytes.bar / bytes.full);
    if (bytes.down > bytes.full / 10 || bytes.bar > bytes.full / 10) status = 2;
  }
  fs::remove_all(root);

  const KeyCosts small = CostsOver(10000);
  const KeyCosts large = CostsOver(1000000);
  std::printf("CPU of one key at 200 x 60: 2 x 1,000,000 entries against 2 x 10,000\n");
  const struct {
    const char* name;
    double KeyCosts::*cost;
  } keys[] = {
      {"Down", &KeyCosts::down},         {"PgDn", &KeyCosts::pageDown},
      {"End", &KeyCosts::end},           {"Down, bar on", &KeyCosts::barDown},
      {"PgDn, bar on", &KeyCosts::barPageDown}, {"End, bar on", &KeyCosts::barEnd},
      {"Down, sparse", &KeyCosts::sparseDown},  {"Up, sparse", &KeyCosts::sparseUp},
      {"Down, marks", &KeyCosts::markedDown},
  };
  for (const auto& key : keys) {
    const double big = large.*key.cost;
    const double reference = small.*key.cost;
    std::printf("  %-14s %8.1f us   (10,000: %7.1f us)   ratio %5.2f\n", key.name, big, reference,
                big / reference);
    if (big > 1000.0) status = 2;
  }
  std::printf("paired rows: %.1f bytes a row (goal <= 16)\n", large.bytesPerRow);
  if (large.bytesPerRow > 16.0) status = 2;
  return status;
}
