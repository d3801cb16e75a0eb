#include "dirmodel/name_order.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace sidewise {
namespace {

// The name order one byte at a time: the first byte that differs decides,
// "/" below every other byte, a name before every longer name it begins.
int ReferenceOrder(const std::string& a, const std::string& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (a[i] == '/') return -1;
    if (b[i] == '/') return 1;
    return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

TEST(CompareInNameOrder, OrdersUnsignedBytesWithTheSlashLowestAtEveryPosition) {
  struct Case {
    std::string a;
    std::string b;
    int order;
  };
  const Case cases[] = {
      {"", "", 0},
      {"", "a", -1},
      {"a", "a/b", -1},
      {"a/b", "a-b", -1},
      {"a-b", "a.b", -1},
      {"a/b", "a!", -1},
      {"abcdefgh", "abcdefgh", 0},
      {"abcdefg/", "abcdefg!", -1},    // the last byte of a word
      {"abcdefgh/", "abcdefgh!", -1},  // the first byte after it
      {"abcdefghijklmno\x80", "abcdefghijklmno\x7f", 1},
      {"abcdefghijklmnop\xff", "abcdefghijklmnop\x01", 1},
      {"abcdefghijklmnop", "abcdefghijklmnopq", -1},
      {std::string("x\0y", 3), std::string("x\0z", 3), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " | " + c.b);
    EXPECT_EQ(Sign(CompareInNameOrder(c.a, c.b)), c.order);
    EXPECT_EQ(Sign(CompareInNameOrder(c.b, c.a)), -c.order);
  }
  // Long names that share long beginnings, of the bytes that matter.
  const std::string bytes = std::string("\x01./0Aa\x7f\x80\xfe\xff", 10);
  std::mt19937 random(7);
  const auto name = [&](const std::string& start) {
    std::string made = start.substr(0, random() % (start.size() + 1));
    const std::size_t more = random() % 20;
    for (std::size_t i = 0; i < more; ++i) made += bytes[random() % bytes.size()];
    return made;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string a = name(std::string(static_cast<std::size_t>(random() % 30), 'k'));
    const std::string b = random() % 4 == 0 ? a : name(a);
    SCOPED_TRACE(testing::PrintToString(a) + " | " + testing::PrintToString(b));
    ASSERT_EQ(Sign(CompareInNameOrder(a, b)), ReferenceOrder(a, b));
  }
}

}  // namespace
}  // namespace sidewise
