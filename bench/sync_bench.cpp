// ">" on large trees, side by side with rsync in the same rounds: 2 x 200,000
// files in 2 x 4,000 directories, 1 % of the left's files newer; the plan
// ready to draw after the key (planned and laid out into the preview's rows)
// and its run against `rsync -a --delete` of the same trees, each right side
// a fresh copy of one state. Then the search and the filter over 2 x
// 1,000,000 rows in memory. Medians of the rounds with min and max.
//
//   sync_bench [ROUNDS] [FILES]   (defaults 5 and 200000)

#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/run_plan.h"
#include "app/search_command.h"
#include "app/sync_command.h"
#include "bench/paired_rounds.h"
#include "bench/program_on_sides.h"
#include "bench/side_by_side.h"
#include "dirmodel/paths.h"
#include "fileops/plan_sync.h"
#include "ui/plan_preview_text.h"

namespace {

using namespace sidewise::bench;
namespace fs = std::filesystem;

void Shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
}

// `directories` directories of equal shares of `files` small files.
void MakeTree(const std::string& root, int files, int directories) {
  const int each = files / directories;
  for (int d = 0; d < directories; ++d) {
    char name[32];
    std::snprintf(name, sizeof name, "/d%05d", d);
    const std::string directory = root + name;
    fs::create_directories(directory);
    for (int f = 0; f < each; ++f) {
      std::ofstream(directory + "/f" + std::to_string(f) + ".txt") << "file " << d << " " << f;
    }
  }
}

// Every hundredth file of the left rewritten and dated later.
void ChangeOnePercent(const std::string& root, int files, int directories) {
  const int each = files / directories;
  for (int k = 0; k < files; k += 100) {
    char name[32];
    std::snprintf(name, sizeof name, "/d%05d", k / each);
    const std::string path = root + name + "/f" + std::to_string(k % each) + ".txt";
    std::ofstream(path) << "changed " << k;
    const fs::file_time_type later = fs::last_write_time(path) + std::chrono::seconds(100);
    fs::last_write_time(path, later);
  }
}

struct Ours {
  double plan = 0;
  double run = 0;
};

Ours MirrorOnce(const std::string& left, const std::string& right, bool check) {
  ProgramOnSides program(left, right);
  program.state.settings.trash = false;  // as rsync --delete: nothing kept
  sidewise::ProgramState& state = program.state;
  Ours ours;
  const Clock::time_point start = Clock::now();
  sidewise::SyncRequest request;
  request.mode = sidewise::SyncMode::kMirror;
  request.leftDirectory = sidewise::DirectoryPart(state.left.path);
  request.rightDirectory = sidewise::DirectoryPart(state.right.path);
  request.directoriesWhole = true;
  request.tolerance = state.comparison.Dates();
  sidewise::Plan plan = PlanSync(program.platform.files, request, sidewise::SyncRowsOf(state));
  const std::size_t lines = sidewise::PreviewLines(plan).size();
  const std::string head = sidewise::PlanHeadText(plan);
  ours.plan = Seconds(start);
  for (sidewise::Step& step : plan.steps) step.included = true;  // the newer targets too
  const Clock::time_point ran = Clock::now();
  const auto journal = sidewise::RunPlan(state, program.platform, plan, {});
  ::sync();
  ours.run = Seconds(ran);
  if (check) {
    std::printf("  plan: %zu rows, %s\n", lines, head.c_str());
    if (!journal || std::system(("diff -r '" + left + "' '" + right + "' > /dev/null").c_str()) != 0) {
      std::printf("  the mirror left differences\n");
    }
  }
  return ours;
}

// The search and the filter over two sides of `entries` rows each: the
// milliseconds of each, median, min and max of five (no reference run).
void Keys(int entries) {
  NullPlatform services({200, 60});
  sidewise::ProgramState state{services.platform};
  for (sidewise::DirList* list : {&state.left, &state.right}) {
    sidewise::ClearList(*list);
    sidewise::ReserveSlots(*list, static_cast<std::size_t>(entries) + 2);
    for (int i = 1; i <= entries; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "entry%08d.dat", i);
      sidewise::SetEntry(*list, static_cast<sidewise::Slot>(i), name, 1000 + i, 1600000000, 0);
    }
    sidewise::LinkInOrder(*list, static_cast<sidewise::Slot>(entries));
    list->count = static_cast<sidewise::Slot>(entries);
  }
  state.comparison.Pair();
  char half[32];
  std::snprintf(half, sizeof half, "entry%08d", entries / 2);
  std::vector<double> search;
  std::vector<double> filter;
  for (int round = 0; round < 5; ++round) {
    Clock::time_point start = Clock::now();
    if (!sidewise::FindRow(state, half, 0, false)) std::printf("  not found\n");
    search.push_back(Seconds(start) * 1000);
    start = Clock::now();
    state.comparison.SetFilter(half);
    filter.push_back(Seconds(start) * 1000);
    state.comparison.SetFilter("");
  }
  const auto line = [](const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-58s median %8.2f ms  min %8.2f  max %8.2f  (goal < 1 ms)\n", what, ms[2],
                ms.front(), ms.back());
  };
  std::printf("\n2 x %d rows in memory:\n", entries);
  line("/ finding a name half way down, from the top", search);
  line("F on a text that one row holds", filter);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  const int files = argc > 2 ? std::atoi(argv[2]) : 200000;
  const int directories = std::max(1, files / 50);
  const std::string root =
      fs::temp_directory_path() / ("sidewise-sync-bench-" + std::to_string(getpid()));
  const std::string left = root + "/left";
  const std::string before = root + "/before";
  const std::string right = root + "/right";
  std::printf("sync_bench: %d files in %d directories a side, %d rounds\n", files, directories,
              rounds);
  MakeTree(left, files, directories);
  Shell("cp -a '" + left + "' '" + before + "'");
  ChangeOnePercent(left, files, directories);

  std::deque<Measure> table;
  table.push_back({"> plan ready after the key", "rsync -a --delete -n (dry run)"});
  table.push_back({"> run (no trash)", "rsync -a --delete"});
  Measure& plan = table[0];
  Measure& run = table[1];
  bool first = true;
  const auto fresh = [&] {
    fs::remove_all(right);
    Shell("cp -a '" + before + "' '" + right + "'");
    ::sync();
  };
  RunRounds(
      rounds,
      [&] {
        fresh();
        const Ours ours = MirrorOnce(left, right, first);
        first = false;
        return std::vector<double>{ours.plan, ours.run};
      },
      [&] {
        fresh();
        const double dry = RunShell("rsync -a --delete -n '" + left + "/' '" + right + "/'");
        const double real = RunShell("rsync -a --delete '" + left + "/' '" + right + "/' && sync");
        return std::vector<double>{dry, real};
      },
      {&plan, &run});
  PrintTable(table);
  Keys(1000000);
  fs::remove_all(root);
  return 0;
}
