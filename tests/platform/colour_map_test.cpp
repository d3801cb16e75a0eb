// PC attributes as terminal colours and video attributes.

#include "platform/terminal/colour_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace sidewise {
namespace {

TEST(ColourMap, PcColourOrderBecomesCursesOrder) {
  // Bits 0 and 2 trade places while bits 1 and 3 stay: PC 1 becomes 4, PC 3 becomes 6, and PC 14
  // (binary 1110) becomes 11 (1011).
  const std::vector<int> expected = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) {
    SCOPED_TRACE(pc);
    EXPECT_EQ(CursesColour(pc), expected[static_cast<std::size_t>(pc)]);
  }
}

struct LookCase {
  std::uint8_t attr;
  ColourMode mode;
  TerminalLook look;
};

TerminalLook Colours(int pair, int foreground, int background) {
  TerminalLook look;
  look.pair = pair;
  look.foreground = foreground;
  look.background = background;
  return look;
}

TEST(ColourMap, AttributesGetTheirPairAndVideoAttributes) {
  // With sixteen colours the pair is 1 + foreground + 16 * background, in PC numbers, while the
  // look holds curses numbers: 0x1E gives pair 31, colours 11 on 4.
  TerminalLook brightOnBlue = Colours(1 + 0xE + 16, 11, 4);
  // Bit 7 of the attribute is blink and not part of the background, so 0x8E has the pair of 0x0E,
  // 15.
  TerminalLook blinking = Colours(1 + 0xE, 11, 0);
  blinking.blink = true;
  // With eight colours the pair is foreground + 8 * background, and the foreground's bright bit
  // turns into bold: 0xE is 6 plus bold, so 0x1E gives pair 14.
  TerminalLook boldYellowOnBlue = Colours(6 + 8, 3, 4);
  boldYellowOnBlue.bold = true;
  // Black on black would come to pair 0, so it borrows pair 7, that of 0x07, and hides the
  // character instead.
  TerminalLook hiddenBlack = Colours(7, 7, 0);
  hiddenBlack.hideChar = true;
  TerminalLook hiddenSixteen = Colours(1 + 3 + 16 * 3, 6, 6);
  hiddenSixteen.hideChar = true;
  TerminalLook underline;
  underline.underline = true;
  TerminalLook reverse;
  reverse.reverse = true;
  TerminalLook boldReverse;
  boldReverse.reverse = true;
  boldReverse.bold = true;
  TerminalLook hiddenMono;
  hiddenMono.hideChar = true;

  const std::vector<LookCase> cases = {
      {0x07, ColourMode::kSixteen, Colours(8, 7, 0)},
      {0x79, ColourMode::kSixteen, Colours(1 + 9 + 16 * 7, 12, 7)},
      {0x1E, ColourMode::kSixteen, brightOnBlue},
      {0x8E, ColourMode::kSixteen, blinking},
      {0x33, ColourMode::kSixteen, hiddenSixteen},
      {0x1E, ColourMode::kEight, boldYellowOnBlue},
      {0x00, ColourMode::kEight, hiddenBlack},  // pair 0 cannot be set
      {0x07, ColourMode::kMonochrome, TerminalLook{}},
      {0x01, ColourMode::kMonochrome, underline},
      {0x70, ColourMode::kMonochrome, reverse},
      {0x79, ColourMode::kMonochrome, boldReverse},
      {0x00, ColourMode::kMonochrome, hiddenMono},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "attr " << int{c.attr} << " mode " << static_cast<int>(c.mode));
    EXPECT_EQ(LookOf(c.attr, c.mode), c.look);
  }
}

// Every attribute gets a pair that the mode sets up, and no two colour
// combinations share one.
TEST(ColourMap, PairsStayWithinTheModeAndDoNotClash) {
  for (const ColourMode mode : {ColourMode::kSixteen, ColourMode::kEight}) {
    // One slot more than the pairs used lets a pair number index directly; slot 0 stays empty, and
    // -1 marks a pair not met yet.
    std::vector<std::pair<int, int>> colours(static_cast<std::size_t>(PairsUsed(mode) + 1),
                                             {-1, -1});
    for (int attr = 0; attr < 0x100; ++attr) {
      const TerminalLook look = LookOf(static_cast<std::uint8_t>(attr), mode);
      // These two must be ASSERTs, because the pair indexes the vector below.
      ASSERT_GE(look.pair, 1) << attr;
      ASSERT_LE(look.pair, PairsUsed(mode)) << attr;
      auto& seen = colours[static_cast<std::size_t>(look.pair)];
      // The first attribute to reach a pair fixes its colours; later ones, such as 0x8E after
      // 0x0E, must agree.
      if (seen.first < 0) seen = {look.foreground, look.background};
      EXPECT_EQ(seen, std::make_pair(look.foreground, look.background)) << attr;
    }
  }
}

}  // namespace
}  // namespace sidewise
