#pragma once
// F2: the settings screen on the program's settings, each change applied to
// the session at once, "S" saving them to the settings file.

#include "screen/program_state.h"
#include "ui/settings_screen.h"

namespace sidewise {

// The rows of the settings screen, from the program's settings.
[[nodiscard]] std::vector<SettingLine> SettingLines(const ProgramState& state);

// Steps the setting of a row on or back and applies it to the session.
void ChangeSetting(ProgramState& state, Platform& platform, std::size_t row, int step);

// Runs the settings screen over the main screen.
void SettingsCommand(ProgramState& state, Platform& platform);

}  // namespace sidewise
