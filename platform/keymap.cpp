/*
 * Tests input events against chords, turns an event into a chord and spells a chord in two styles.
 * The two spelling functions share one table for named keys and one helper for characters, so they
 * differ only in the column or flag they pick and in the prefix for Ctrl. Case is folded for ASCII
 * letters alone, whatever the locale.
 */
#include "platform/keymap.h"

#include <array>
#include <utility>

namespace sidewise {

namespace {

constexpr char32_t kLastAscii = 0x7F;

// Leaves everything outside a to z as it is: 'q' becomes 'Q', while '7' and U+00E9 come back
// unchanged.
char32_t UpperCase(char32_t ch) {
  return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch;
}

struct KeyNames {
  KeyName key;
  std::string_view name;      // in the README and the manual page
  std::string_view helpName;  // on the help pages
};

// A key without a row here has no name: NamesOf gives null for it, and both spelling functions
// then return an empty string.
constexpr std::array<KeyNames, 27> kKeyNames{{
    {KeyName::kEnter, "Enter", "ENTER KEY"},
    {KeyName::kEsc, "Esc", "ESC"},
    {KeyName::kBackspace, "Backspace", "BACKSPACE"},
    {KeyName::kUp, "Up", "UP ARROW"},
    {KeyName::kDown, "Down", "DOWN ARROW"},
    {KeyName::kLeft, "Left", "LEFT ARROW"},
    {KeyName::kRight, "Right", "RIGHT ARROW"},
    {KeyName::kHome, "Home", "HOME"},
    {KeyName::kEnd, "End", "END"},
    {KeyName::kPgUp, "PgUp", "PAGE UP"},
    {KeyName::kPgDn, "PgDn", "PAGE DOWN"},
    {KeyName::kIns, "Ins", "INS"},
    {KeyName::kDel, "Del", "DEL"},
    {KeyName::kCtrlLeft, "Ctrl+Left", "^LEFT ARROW"},
    {KeyName::kCtrlRight, "Ctrl+Right", "^RIGHT ARROW"},
    {KeyName::kCtrlPgDn, "Ctrl+PgDn", "^PGDN"},
    {KeyName::kCtrlPgUp, "Ctrl+PgUp", "^PGUP"},
    {KeyName::kF1, "F1", "F1"},
    {KeyName::kF2, "F2", "F2"},
    {KeyName::kF3, "F3", "F3"},
    {KeyName::kF4, "F4", "F4"},
    {KeyName::kF5, "F5", "F5"},
    {KeyName::kF6, "F6", "F6"},
    {KeyName::kF7, "F7", "F7"},
    {KeyName::kF8, "F8", "F8"},
    {KeyName::kF9, "F9", "F9"},
    {KeyName::kF10, "F10", "F10"},
}};

const KeyNames* NamesOf(KeyName key) {
  for (const KeyNames& names : kKeyNames) {
    if (names.key == key) return &names;
  }
  return nullptr;
}

// The result is a single char, which holds an ASCII character only.
std::string CharacterName(char32_t ch, bool help) {
  if (ch == ' ') return help ? "SPACE" : "Space";
  return std::string(1, static_cast<char>(UpperCase(ch)));
}

}  // namespace

bool Chord::Matches(const InputEvent& event) const {
  switch (kind) {
    case Kind::kNamed: return event.IsKey(key);
    case Kind::kCharacter:
      // A Ctrl event is refused, so Ctrl+C does not trigger a row for plain "C".
      return event.kind == EventKind::kCharacter && !event.ctrl && event.character <= kLastAscii &&
             UpperCase(event.character) == UpperCase(character);
    case Kind::kExactCase:
      return event.kind == EventKind::kCharacter && !event.ctrl && event.character == character;
    // Only the event's side is folded, so the chord must hold the upper-case letter: Ctrl('C')
    // matches 'c' or 'C' typed with Ctrl, Ctrl('c') matches neither.
    case Kind::kCtrl:
      return event.kind == EventKind::kCharacter && event.ctrl &&
             UpperCase(event.character) == character;
  }
  return false;
}

// A typed 'c' gives Char('c'), which matches the same events as Char('C') but is unequal to it
// under ==.
std::optional<Chord> ChordOf(const InputEvent& event) {
  if (event.kind == EventKind::kKey) return Chord::Named(event.key);
  if (event.kind != EventKind::kCharacter) return std::nullopt;
  if (event.ctrl) return Chord::Ctrl(UpperCase(event.character));
  return Chord::Char(event.character);
}

std::string ChordName(const Chord& chord) {
  switch (chord.kind) {
    case Chord::Kind::kNamed: {
      const KeyNames* names = NamesOf(chord.key);
      return names == nullptr ? std::string() : std::string(names->name);
    }
    case Chord::Kind::kCharacter: return CharacterName(chord.character, false);
    case Chord::Kind::kExactCase: return std::string(1, static_cast<char>(chord.character));
    case Chord::Kind::kCtrl: return "Ctrl+" + CharacterName(chord.character, false);
  }
  return {};
}

std::string ChordHelpName(const Chord& chord) {
  switch (chord.kind) {
    case Chord::Kind::kNamed: {
      const KeyNames* names = NamesOf(chord.key);
      return names == nullptr ? std::string() : std::string(names->helpName);
    }
    case Chord::Kind::kCharacter: return CharacterName(chord.character, true);
    case Chord::Kind::kExactCase: return std::string(1, static_cast<char>(chord.character));
    case Chord::Kind::kCtrl: return "^" + CharacterName(chord.character, true);
  }
  return {};
}

}  // namespace sidewise
