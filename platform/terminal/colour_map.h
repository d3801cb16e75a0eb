#pragma once
// How a PC text attribute shows on a terminal: a curses colour pair and the
// video attributes, for terminals of 16 colours, of 8 and of none.

#include <cstdint>

namespace sidewise {

enum class ColourMode {
  kSixteen,     // 16 foregrounds on 8 backgrounds, one pair for each
  kEight,       // 8 colours; a bright foreground shows in bold
  kMonochrome,  // no colours: normal, underline, reverse and bold
};

// The look of one attribute. Pair 0 (the terminal's own colours) is used only
// in monochrome.
struct TerminalLook {
  int pair = 0;
  int foreground = -1;  // curses colour numbers of the pair, -1 without one
  int background = -1;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  bool hideChar = false;  // foreground equals background: show a blank
  friend bool operator==(const TerminalLook&, const TerminalLook&) = default;
};

// The curses colour number of a PC colour 0 to 15 (the PC order is black, blue,
// green, cyan, red, magenta, brown, light grey; curses swaps blue and red, cyan
// and brown).
[[nodiscard]] int CursesColour(int pcColour);

// The look of a PC attribute (foreground bits 0-3, background 4-6, blink 7).
[[nodiscard]] TerminalLook LookOf(std::uint8_t attr, ColourMode mode);

// The number of colour pairs that a mode uses, numbered from 1.
[[nodiscard]] int PairsUsed(ColourMode mode);

}  // namespace sidewise
