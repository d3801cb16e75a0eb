#pragma once
// The PC keyboard's codes of a key event: a character of code page 437, or 0
// followed by the second code of an extended key. The modes read input events
// through their keymaps; these codes serve the scripts of keys in raw PC bytes.

#include <optional>
#include <vector>

#include "platform/input_event.h"

namespace sidewise {

// Second codes of the extended keys.
namespace scan {
inline constexpr int kF1 = 59;
inline constexpr int kF5 = 63;
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;
inline constexpr int kCtrlPgDn = 118;
inline constexpr int kCtrlPgUp = 132;
// Not a key: the screen changed its size (no keyboard gives this code).
inline constexpr int kResized = 0xFE;
}  // namespace scan

// Character codes of the keys that arrive as plain characters.
namespace keychar {
inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
}  // namespace keychar

// A typed character that code page 437 lacks has this value plus its Unicode
// code point as its code.
inline constexpr int kWideCharBase = 0x1000000;

// One key in the PC's codes: a character code, or an extended key's second code.
struct PcKey {
  int code = 0;
  bool extended = false;
  bool operator==(const PcKey&) const = default;
};

// The PC key of a key, character or resize event (a resize is the extended
// code scan::kResized); nothing for a mouse event or a time-out.
[[nodiscard]] std::optional<PcKey> PcKeyOf(const InputEvent& event);

// The event that a PC key stands for: the inverse of PcKeyOf, for scripts of
// keys; nothing for an extended code that no key of the terminal gives.
[[nodiscard]] std::optional<InputEvent> EventOfPcKey(PcKey key);

// The raw bytes of a PC key as the keyboard delivered them: the character, or
// 0 and the second code.
[[nodiscard]] std::vector<int> PcKeyBytes(PcKey key);

}  // namespace sidewise
