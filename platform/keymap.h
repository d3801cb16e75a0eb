#pragma once
// The keys of a mode as data: each row a key chord, what it does and its help
// text; one lookup finds the row of an input event.

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input_event.h"

namespace sidewise {

// A key as a keymap names it: a named key, a character (a letter in either
// case, or in its own case only), or Ctrl and a letter.
struct Chord {
  enum class Kind : std::uint8_t { kNamed, kCharacter, kExactCase, kCtrl };
  Kind kind = Kind::kNamed;
  KeyName key = KeyName::kNone;
  char32_t character = 0;  // an ASCII character; for kCtrl the letter, upper case

  [[nodiscard]] static constexpr Chord Named(KeyName name) { return {Kind::kNamed, name, 0}; }
  [[nodiscard]] static constexpr Chord Char(char32_t ch) {
    return {Kind::kCharacter, KeyName::kNone, ch};
  }
  [[nodiscard]] static constexpr Chord ExactCase(char32_t ch) {
    return {Kind::kExactCase, KeyName::kNone, ch};
  }
  [[nodiscard]] static constexpr Chord Ctrl(char32_t letter) {
    return {Kind::kCtrl, KeyName::kNone, letter};
  }

  // True when the event is this key. A typed character beyond ASCII is never
  // one of a keymap's characters, whatever code page would share its code.
  [[nodiscard]] bool Matches(const InputEvent& event) const;
  bool operator==(const Chord&) const = default;
};

// The chord of a key or character event, as the first row that names it
// would; nothing for another event.
[[nodiscard]] std::optional<Chord> ChordOf(const InputEvent& event);

// The name of a chord as the README and the manual page write it: "Ctrl+PgDn", "F1", "C", "Space".
[[nodiscard]] std::string ChordName(const Chord& chord);
// The name of a chord as the help pages write it: "^PGDN", "F1", "C", "SPACE", "LEFT ARROW".
[[nodiscard]] std::string ChordHelpName(const Chord& chord);

// One row of a mode's keymap.
template <typename Action>
struct KeyRow {
  Chord chord;
  Action action;
  std::string_view help;  // what the key does, as a help page says it
};

// The row of a keymap that the event's key matches, the first if several
// do; nothing for a key that no row names, a mouse event, a resize or a time-out.
template <typename Keymap>
[[nodiscard]] auto FindKey(const Keymap& keymap, const InputEvent& event)
    -> decltype(std::data(keymap)) {
  for (const auto& row : keymap) {
    if (row.chord.Matches(event)) return &row;
  }
  return nullptr;
}

}  // namespace sidewise
