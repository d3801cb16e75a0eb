/*
 * Puts names of very different lengths into one arena and reads them back only after the last was
 * added, so that a later addition that moved or overwrote an earlier name would show. The list
 * test checks that a copy outlives the clearing and refilling of its source.
 */
#include "dirmodel/name_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dirmodel/dir_list.h"

namespace sidewise {
namespace {

TEST(NameArena, KeepsEveryNameWholeAcrossItsBlocks) {
  // Short names by the thousand, names just below and above the one-byte
  // length, and names longer than a block.
  std::vector<std::string> names;
  for (int i = 0; i < 30000; ++i) names.push_back("name-" + std::to_string(i) + ".txt");
  for (const std::size_t length : {254u, 255u, 256u, 4096u, 300000u, 1u}) {
    // Each of these lengths gives another letter (254 gives u, 255 gives v), so mixed-up names
    // differ in content too.
    names.push_back(std::string(length, static_cast<char>('a' + length % 26)));
  }
  NameArena arena;
  std::vector<EntryName> kept;
  for (const std::string& name : names) kept.push_back(arena.Add(name));
  for (std::size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(kept[i].View(), names[i]) << i;
  }
  EXPECT_TRUE(arena.Add("").empty());
  EXPECT_TRUE(EntryName{}.empty());
  EXPECT_EQ(EntryName{}.View(), "");
}

TEST(NameArena, ACopyOfAListKeepsItsNamesWhenTheListIsCleared) {
  DirList list;
  ClearList(list);
  ReserveSlots(list, 3);
  SetEntry(list, 1, "kept.txt", 1, 0, 0);
  const DirList copy = list;
  ClearList(list);
  // Slot 1 is filled again so that a copy sharing reused storage would read "other".
  SetEntry(list, 1, "other", 1, 0, 0);
  EXPECT_EQ(copy[1].name, "kept.txt");
  EXPECT_EQ(list[1].name, "other");
}

}  // namespace
}  // namespace sidewise
