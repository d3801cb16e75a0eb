#pragma once
// The attributes of every screen role, one table for a monochrome screen and
// one for a colour screen in each theme.

#include <cstdint>

namespace sidewise {

struct ColourScheme {
  std::uint8_t normalAttr;    // frame, labels, texts of boxes, an entry row
  std::uint8_t barAttr;       // selection bar, lit label, highlighted menu item
  std::uint8_t listAttr;      // list area where no entry is shown
  std::uint8_t errorAttr;     // error dialog fill, "Safety OFF"
  std::uint8_t warningAttr;   // warning box fill, help pages
  std::uint8_t buttonAttr;    // the selected YES or NO
  std::uint8_t olderAttr;     // the older half of a pair whose stamps differ
  std::uint8_t newerAttr;     // the newer half of such a pair
  std::uint8_t safetyOnAttr;  // "Safety ON"
  std::uint8_t unlikeAttr;    // both halves of a pair of one date whose size or contents differ
  std::uint8_t markedAttr;    // the half of a marked entry, whatever its pair
  std::uint8_t markedBarAttr; // the selection bar on a marked entry
};

// Monochrome shows both halves of a differing pair in reverse video, and the
// newer one bold as well (its bright foreground), so that the pair's news shows;
// a pair of one date that is not alike is bold and underlined (bright blue on black).
// A marked entry is bold; the bar on it is the bar's underline, bold and
// blinking, which no other half shows.
// In colour a marked entry is bright yellow on black and the bar on it brown
// (dark yellow) on the bar's light grey: colours that no pair state uses.
inline constexpr ColourScheme kMonochromeScheme{0x07, 0x01, 0x70, 0x70, 0x70, 0x70,
                                                0x70, 0x79, 0x70, 0x09, 0x0F, 0x89};
inline constexpr ColourScheme kColourScheme{0x07, 0x79, 0x10, 0x40, 0x60, 0x74,
                                            0x60, 0x61, 0x20, 0x5F, 0x0E, 0x76};

// The clear theme tells the halves of a pair apart by their background:
// the newer bright white on green, the older black on light grey; the bar is
// black on cyan (the marked entry's yellow on cyan), a background no half
// has, and the rest is as in the classic theme. Every look differs in its
// background or its foreground's base colour, so that it holds on a terminal
// of 8 colours as well.
inline constexpr ColourScheme kClearScheme{0x07, 0x30, 0x10, 0x40, 0x60, 0x74,
                                           0x70, 0x2F, 0x20, 0x5F, 0x0E, 0x3E};

// The colour themes: "classic", the default, and "clear".
enum class Theme : std::uint8_t { kClassic, kClear };

// The scheme of a theme; a monochrome screen has one for both.
[[nodiscard]] inline ColourScheme SchemeFor(bool monochrome, Theme theme = Theme::kClassic) {
  if (monochrome) return kMonochromeScheme;
  return theme == Theme::kClear ? kClearScheme : kColourScheme;
}

}  // namespace sidewise
