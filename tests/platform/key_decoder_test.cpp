// Keys as ncursesw reports them, turned into events, and the events into the
// PC keyboard's raw bytes at the edge.

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

#include <vector>

#include "platform/pc_keys.h"
#include "platform/terminal/key_decoder.h"

namespace sidewise {
namespace {

struct KeyCase {
  const char* name;
  bool isKeyCode;
  std::uint32_t value;
  std::vector<int> bytes;
};

// The raw PC bytes of the event of a terminal key; none when it gives no event.
std::vector<int> BytesOf(bool isKeyCode, std::uint32_t value) {
  const auto event = DecodeKey(isKeyCode, value);
  if (!event) return {};
  const auto key = PcKeyOf(*event);
  return key ? PcKeyBytes(*key) : std::vector<int>{};
}

TEST(KeyDecoder, TurnsTerminalKeysIntoPcKeyBytes) {
  const std::vector<KeyCase> cases = {
      {"F1", true, KEY_F(1), {0, 59}},
      {"F5", true, KEY_F(5), {0, 63}},
      {"F10", true, KEY_F(10), {0, 68}},
      {"Home", true, KEY_HOME, {0, 71}},
      {"Up", true, KEY_UP, {0, 72}},
      {"PgUp", true, KEY_PPAGE, {0, 73}},
      {"Left", true, KEY_LEFT, {0, 75}},
      {"Right", true, KEY_RIGHT, {0, 77}},
      {"End", true, KEY_END, {0, 79}},
      {"Down", true, KEY_DOWN, {0, 80}},
      {"PgDn", true, KEY_NPAGE, {0, 81}},
      {"Ins", true, KEY_IC, {0, 82}},
      {"Del", true, KEY_DC, {0, 83}},
      {"Ctrl+Left", true, kCtrlLeftKey, {0, 115}},
      {"Ctrl+Right", true, kCtrlRightKey, {0, 116}},
      {"Ctrl+PgDn", true, kCtrlPgDnKey, {0, 118}},
      {"Ctrl+PgUp", true, kCtrlPgUpKey, {0, 132}},
      {"Backspace key", true, KEY_BACKSPACE, {8}},
      {"keypad Enter", true, KEY_ENTER, {13}},
      {"F11, a key the PC keyboard of the program lacks", true, KEY_F(11), {}},
      {"Shift+Tab", true, KEY_BTAB, {}},
      {"unknown key code", true, KEY_F(20), {}},
      {"Enter", false, 13, {13}},
      {"Esc", false, 27, {27}},
      {"Tab", false, 9, {9}},
      {"DEL as Backspace", false, 127, {8}},
      {"Ctrl+H as Backspace", false, 8, {8}},
      {"Ctrl+A", false, 1, {1}},
      {"Ctrl+Z", false, 26, {26}},
      {"Ctrl+Space", false, 0, {}},
      {"letter", false, 'D', {'D'}},
      {"u umlaut is CP437 129", false, 0xFC, {129}},
      {"box drawing is CP437 0xC4", false, 0x2500, {0xC4}},
      {"euro sign is no CP437 character", false, 0x20AC, {kWideCharBase + 0x20AC}},
      {"CJK character", false, 0x4E2D, {kWideCharBase + 0x4E2D}},
      {"C1 control", false, 0x85, {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BytesOf(c.isKeyCode, c.value), c.bytes);
    // A script of the same bytes stands for the same event.
    if (!c.bytes.empty()) {
      const PcKey key{c.bytes.back(), c.bytes.size() == 2};
      EXPECT_EQ(EventOfPcKey(key), DecodeKey(c.isKeyCode, c.value));
    }
  }
}

}  // namespace
}  // namespace sidewise
