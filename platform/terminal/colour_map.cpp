#include "platform/terminal/colour_map.h"

#include <array>

namespace sidewise {

namespace {

constexpr std::array<int, 8> kPcToCurses = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBright = 8;
constexpr int kLightGrey = 7;
constexpr std::uint8_t kBlinkBit = 0x80;
constexpr int kUnderlineColour = 1;  // blue: what a monochrome screen underlines

TerminalLook SixteenColourLook(int foreground, int background) {
  TerminalLook look;
  look.pair = 1 + foreground + 16 * background;
  look.foreground = CursesColour(foreground);
  look.background = CursesColour(background);
  return look;
}

TerminalLook EightColourLook(int foreground, int background) {
  TerminalLook look;
  const int base = foreground & kLightGrey;
  look.bold = (foreground & kBright) != 0;
  look.pair = base + 8 * background;
  look.foreground = CursesColour(base);
  look.background = CursesColour(background);
  // Pair 0 is the terminal's own colours and cannot be set: black on black
  // uses the pair of light grey on black (its character is hidden anyway).
  if (look.pair == 0) {
    look.pair = kLightGrey;
    look.foreground = CursesColour(kLightGrey);
  }
  return look;
}

// A monochrome screen shows a light or coloured background in reverse video,
// blue on black underlined, and a bright foreground in bold.
TerminalLook MonochromeLook(int foreground, int background) {
  TerminalLook look;
  look.reverse = background != 0;
  look.underline = background == 0 && (foreground & kLightGrey) == kUnderlineColour;
  look.bold = (foreground & kBright) != 0;
  return look;
}

}  // namespace

int CursesColour(int pcColour) {
  return kPcToCurses[static_cast<std::size_t>(pcColour & kLightGrey)] + (pcColour & kBright);
}

TerminalLook LookOf(std::uint8_t attr, ColourMode mode) {
  const int foreground = attr & 0x0F;
  const int background = (attr >> 4) & 0x07;
  TerminalLook look;
  switch (mode) {
    case ColourMode::kSixteen: look = SixteenColourLook(foreground, background); break;
    case ColourMode::kEight: look = EightColourLook(foreground, background); break;
    case ColourMode::kMonochrome: look = MonochromeLook(foreground, background); break;
  }
  look.blink = (attr & kBlinkBit) != 0;
  look.hideChar = foreground == background;
  return look;
}

int PairsUsed(ColourMode mode) {
  switch (mode) {
    case ColourMode::kSixteen: return 128;
    case ColourMode::kEight: return 63;
    case ColourMode::kMonochrome: return 0;
  }
  return 0;
}

}  // namespace sidewise
