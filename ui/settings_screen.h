#pragma once
// The settings screen (F2): each setting on a row with its value, changed
// with the arrow keys, Space or Enter and applied at once by its owner, "S"
// to save them to the settings file, Esc back to the lists.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/input_event.h"
#include "platform/keymap.h"
#include "screen/canvas.h"

namespace sidewise {

// One row of the screen: what the setting is and its value as text.
struct SettingLine {
  std::string label;
  std::string value;
};

// What the screen shows and what its keys do, from its owner.
struct SettingsActions {
  std::function<std::vector<SettingLine>()> lines;
  // Steps the setting of the row one value on (+1) or back (-1) and applies it.
  std::function<void(std::size_t row, int step)> change;
  // Saves the settings; the text that says how it went.
  std::function<std::string()> save;
};

// What a key of the settings screen does.
enum class SettingsKey : std::uint8_t { kUp, kDown, kForward, kBack, kSave, kLeave };

// The keys of the settings screen, one row each.
[[nodiscard]] std::span<const KeyRow<SettingsKey>> SettingsKeymap();

// Shows the screen in the 80 x 25 area until Esc; the cells under it are
// given back when it closes.
void RunSettingsScreen(const Canvas& canvas, EventSource& events, const SettingsActions& actions);

}  // namespace sidewise
