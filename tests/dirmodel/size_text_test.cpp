// The size texts: binary units for progress lines, boxes and summaries, and
// the fields of a few cells.

#include "dirmodel/size_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace sidewise {
namespace {

TEST(SizeText, GivesTheLargestBinaryUnitToATenth) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0 B"},
      {1023, "1023 B"},
      {1024, "1.0 KiB"},
      {1536, "1.5 KiB"},
      {4710, "4.6 KiB"},
      {1048575, "1.0 MiB"},  // 1023.99... KiB rounds up into the next unit
      {3'400'000, "3.2 MiB"},
      {4294967296, "4.0 GiB"},
      {5LL << 40, "5.0 TiB"},
      {INT64_MAX, "8.0 EiB"},
  };
  for (const auto& [bytes, text] : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(SizeText(bytes), text);
  }
}

TEST(FittedNumber, TakesAUnitOnlyWhenTheNumberIsWiderThanItsField) {
  struct Field {
    std::int64_t value;
    std::size_t width;
    const char* text;
  };
  const Field cases[] = {
      {99999999, 8, "99999999"},  // the list row's size field
      {100000000, 8, "97656K"},
      {5LL << 40, 8, "5242880M"},
      {999999999999, 12, "999999999999"},  // a status number
      {5LL << 40, 12, "5368709120K"},
      {9999, 4, "9999"},  // the copy-over box's field, a tenth below 10
      {10000, 4, "9.8K"},
      {10189, 4, "10K"},
      {1023488, 4, "1.0M"},
      {INT64_MAX, 4, "8.0E"},
      {10000, 3, "10K"},  // no room for the tenth
  };
  for (const Field& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.width));
    EXPECT_EQ(FittedNumber(c.value, c.width), c.text);
  }
}

}  // namespace
}  // namespace sidewise
