/*
 * Holds the settings in one table, where a row joins a label to a function that gives the value as
 * text and one that changes it. SettingLines and ChangeSetting read that same table, so a line's
 * position in the list is also the index that changes it. SettingsCommand hands both to the
 * settings screen as callbacks, with another that saves. A change acts on the program state in
 * memory; the save callback writes the file, taking the date tolerance from the comparison and the
 * other values from the settings.
 */
#include "app/settings_command.h"

#include <array>
#include <cstdint>
#include <limits>

#include "app/config_file.h"

namespace sidewise {

namespace {

std::string YesNo(bool on) { return on ? "yes" : "no"; }

// One setting of the screen: its label, its value as text and its step.
struct SettingRow {
  const char* label;
  std::string (*value)(const ProgramState& state);
  // Only the time tolerance uses `step`; the two-valued settings ignore it and flip, so a step on
  // and a step back do the same.
  void (*change)(ProgramState& state, Platform& platform, int step);
};

// The lambdas capture nothing, so they turn into plain function pointers and the table can be
// constexpr. Moving a row here moves its line and its index together.
constexpr std::array kRows{
    SettingRow{"Start in the tree view",
               [](const ProgramState& s) { return YesNo(s.settings.startInTree); },
               [](ProgramState& s, Platform&, int) {
                 // Only the value for a start flips; the comparison's present tree view is not
                 // touched.
                 s.settings.startInTree = !s.settings.startInTree;
               }},
    SettingRow{"Mouse (from the next start)",
               [](const ProgramState& s) { return YesNo(!s.settings.noMouse); },
               [](ProgramState& s, Platform&, int) { s.settings.noMouse = !s.settings.noMouse; }},
    SettingRow{"Time tolerance (seconds)",
               [](const ProgramState& s) { return std::to_string(s.comparison.Dates().seconds); },
               [](ProgramState& s, Platform&, int step) {
                 // SetDates takes the whole tolerance, so the present one is read first and its
                 // hour shift choice survives the change.
                 DateTolerance dates = s.comparison.Dates();
                 // Never below 0, nor past the largest number it holds.
                 const bool room = step > 0 ? dates.seconds < std::numeric_limits<std::int64_t>::max()
                                            : dates.seconds > 0;
                 // The check leaves room for one unit, so the bounds hold for steps of 1 and -1:
                 // from 0, a step of -1 stays at 0 and a step of 1 gives 1.
                 if (room) dates.seconds += step;
                 s.comparison.SetDates(dates);
               }},
    SettingRow{"Ignore the hour shift",
               [](const ProgramState& s) { return YesNo(s.comparison.Dates().ignoreHourShift); },
               [](ProgramState& s, Platform&, int) {
                 DateTolerance dates = s.comparison.Dates();
                 dates.ignoreHourShift = !dates.ignoreHourShift;
                 s.comparison.SetDates(dates);
               }},
    SettingRow{"Old files into the trash",
               [](const ProgramState& s) { return YesNo(s.settings.trash); },
               [](ProgramState& s, Platform&, int) { s.settings.trash = !s.settings.trash; }},
    SettingRow{"Safety at start",
               [](const ProgramState& s) {
                 return std::string(s.settings.safetyAtStart ? "ON" : "OFF");
               },
               [](ProgramState& s, Platform&, int) {
                 s.settings.safetyAtStart = !s.settings.safetyAtStart;
                 // The session takes the new start value, not the opposite of its own: with the
                 // start OFF and the session already ON, the first change leaves the session ON
                 // and the second turns both OFF.
                 s.safety = s.settings.safetyAtStart;
               }},
    SettingRow{"Colours",
               [](const ProgramState& s) {
                 return std::string(s.settings.theme == Theme::kClear ? "clear" : "classic");
               },
               [](ProgramState& s, Platform& p, int) {
                 s.settings.theme = s.settings.theme == Theme::kClear ? Theme::kClassic
                                                                      : Theme::kClear;
                 // The scheme in use is derived from the theme and the display, so it has to be
                 // made again or the new theme would not show in this session.
                 s.colours = SchemeFor(p.display.Monochrome(), s.settings.theme);
               }},
    SettingRow{"Dates",
               [](const ProgramState& s) {
                 return std::string(s.settings.dates == DateForm::kMonthDayYear
                                        ? "mdy (12/31/26)"
                                        : "iso (2026-12-31)");
               },
               [](ProgramState& s, Platform&, int) {
                 s.settings.dates = s.settings.dates == DateForm::kMonthDayYear
                                        ? DateForm::kIso
                                        : DateForm::kMonthDayYear;
               }},
    SettingRow{"Title at start",
               [](const ProgramState& s) {
                 return std::string(s.settings.titleScreen ? "one second" : "off");
               },
               [](ProgramState& s, Platform&, int) {
                 s.settings.titleScreen = !s.settings.titleScreen;
               }},
};

}  // namespace

std::vector<SettingLine> SettingLines(const ProgramState& state) {
  std::vector<SettingLine> lines;
  // The values are turned into text anew on each call, so a list fetched after a change shows it.
  for (const SettingRow& row : kRows) lines.push_back({row.label, row.value(state)});
  return lines;
}

void ChangeSetting(ProgramState& state, Platform& platform, std::size_t row, int step) {
  // A row past the end of the table is ignored.
  if (row < kRows.size()) kRows[row].change(state, platform, step);
}

void SettingsCommand(ProgramState& state, Platform& platform) {
  const SettingsActions actions{
      [&] { return SettingLines(state); },
      [&](std::size_t row, int step) { ChangeSetting(state, platform, row, step); },
      [&]() -> std::string {
        // An empty text means the file was saved; otherwise it is the message to show.
        const std::string failure =
            SaveConfigFile(platform.files, state.settings.configFile,
                           ConfigValuesOf(state.settings, state.comparison.Dates()));
        return failure.empty() ? "Saved to " + state.settings.configFile : failure;
      }};
  RunSettingsScreen(CanvasOf(state, platform), platform.events, actions);
}

}  // namespace sidewise
