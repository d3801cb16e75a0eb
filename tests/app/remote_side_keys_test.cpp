// The keys that open a file of a side (the editor, the difference view, the
// menu that prints) refuse while a side is on another host, before anything
// is read or written.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/pair_fixture.h"

namespace sidewise::testing {
namespace {

std::vector<std::string> OnDisk(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    names.push_back(entry.path().string() + " " +
                    std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RemoteSideKeys, EveryKeyThatOpensAFileRefusesAndNothingChanges) {
  // Not among them: "=" and "A" compare checksums made on the host, and the
  // copies, moves, deletes, renames and sync keys run there.
  const TestKey keys[] = {'E', 'X', key::kF3, key::kEnter};
  for (const TestKey& key : keys) {
    SCOPED_TRACE(static_cast<int>(key.event.character));
    Pair pair;
    pair.tree.File("left/a.txt", "older");
    pair.tree.File("right/a.txt", "newer text");
    pair.tree.File("right/b.txt", "b");
    pair.Load(pair.tree.Path("left") + "/*.*", pair.tree.Path("right") + "/*.*");
    const std::vector<std::string> before = OnDisk(pair.tree.Path());
    // The right side as a remote side's lists name it: no file service may be asked.
    pair.state.right.path = "localhost:" + pair.tree.Path("right") + "/*.*";
    pair.Keys({'S'});
    pair.BarOn(Side::kRight, "a.txt");
    pair.Keys({key});
    EXPECT_NE(pair.state.view.detail.find("NOT YET ON A REMOTE SIDE"), std::string::npos)
        << pair.state.view.detail;
    EXPECT_EQ(OnDisk(pair.tree.Path()), before);
    EXPECT_TRUE(pair.loaded.program.editor.paths.empty());
  }
}

}  // namespace
}  // namespace sidewise::testing
