/*
 * Runs a modal loop that paints a box of settings, waits for a key and turns it into a move, a
 * change, a save or the way out. The settings themselves belong to the caller: the loop holds only
 * a copy of their texts, the index of the highlighted row and a status text, and reaches the owner
 * through the three callbacks. Changes go to the owner as they are made, so leaving neither saves
 * nor undoes them.
 */
#include "ui/settings_screen.h"

#include <algorithm>
#include <array>

#include "platform/event_reader.h"
#include "platform/utf8.h"
#include "screen/classic_area.h"

namespace sidewise {

namespace {

constexpr int kBoxColumn = 11;
constexpr int kBoxRow = 3;
constexpr int kBoxWidth = 60;
constexpr int kTitleRow = 4;
constexpr int kFirstSettingRow = 6;
constexpr int kLabelColumn = 14;
constexpr int kValueColumn = 48;
constexpr int kValueCells = 20;
// 48 + 20 - 14 = 54 cells, columns 14 to 67, which stays inside the right border at column 70.
constexpr int kRowCells = kValueColumn + kValueCells - kLabelColumn;  // the highlighted cells
constexpr std::string_view kKeysLine = "UP/DOWN: SETTING  SPACE, ENTER, LEFT, RIGHT: CHANGE";
constexpr std::string_view kSaveLine = "S: SAVE TO THE SETTINGS FILE  ESC: BACK";

using Row = KeyRow<SettingsKey>;
using enum KeyName;

// Several chords may share one action: Space, Enter and Right all step forward, so the loop
// switches on the action and not on the key.
constexpr std::array kSettingsKeymap{
    Row{Chord::Named(kUp), SettingsKey::kUp, "the setting above"},
    Row{Chord::Named(kDown), SettingsKey::kDown, "the setting below"},
    Row{Chord::Char(' '), SettingsKey::kForward, "the setting's next value"},
    Row{Chord::Named(kEnter), SettingsKey::kForward, "the setting's next value"},
    Row{Chord::Named(kRight), SettingsKey::kForward, "the setting's next value"},
    Row{Chord::Named(kLeft), SettingsKey::kBack, "the setting's previous value"},
    Row{Chord::Char('S'), SettingsKey::kSave, "save the settings to the settings file"},
    Row{Chord::Named(kEsc), SettingsKey::kLeave, "back to the lists"},
    Row{Chord::Ctrl('C'), SettingsKey::kLeave, "back to the lists"},
};

// The text in exactly `cells` cells, cut or padded.
std::u32string Fitted(const std::string& text, int cells) {
  // The length is set on cell characters, not on the bytes of the string, so letters of several
  // bytes do not upset the columns.
  std::u32string chars = CellChars(text);
  ResizeCells(chars, static_cast<std::size_t>(cells));
  return chars;
}

void Draw(const Canvas& canvas, const std::vector<SettingLine>& lines, std::size_t current,
          const std::string& status, int height) {
  Screen& screen = canvas.screen;
  const ColourScheme& colours = canvas.colours;
  // The inside is blanked first, because the later steps write only some of the rows and columns.
  for (int row = kBoxRow; row < kBoxRow + height; ++row) {
    screen.PutText(kBoxColumn, row, std::u32string(static_cast<std::size_t>(kBoxWidth), U' '),
                   colours.normalAttr);
  }
  screen.DrawBox('D', 'D', kBoxColumn, kBoxRow, kBoxWidth, height, colours.normalAttr);
  screen.WriteCentred("SETTINGS", kBoxColumn + 1, kTitleRow, kBoxWidth - 2, colours.normalAttr,
                      colours.barAttr);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = kFirstSettingRow + static_cast<int>(i);
    const std::uint8_t attr = i == current ? colours.barAttr : colours.normalAttr;
    // The label is fitted to 48 - 14 = 34 cells, which puts the value at column 48 however long
    // the label is. The padding also makes the highlight a bar of even length.
    screen.PutText(kLabelColumn, row,
                   Fitted(lines[i].label, kValueColumn - kLabelColumn) +
                       Fitted(lines[i].value, kValueCells),
                   attr);
  }
  // One blank row is left after the settings. With 5 settings they fill rows 6 to 10, the keys
  // stand on rows 12 and 13 and the status on row 15.
  const int below = kFirstSettingRow + static_cast<int>(lines.size()) + 1;
  screen.PutText(kLabelColumn, below, Fitted(std::string(kKeysLine), kRowCells), colours.normalAttr);
  screen.PutText(kLabelColumn, below + 1, Fitted(std::string(kSaveLine), kRowCells),
                 colours.normalAttr);
  screen.PutText(kLabelColumn, below + 3, Fitted(status, kRowCells), colours.normalAttr);
}

}  // namespace

// The table has static storage, so the span stays valid for the whole run of the program.
std::span<const KeyRow<SettingsKey>> SettingsKeymap() { return kSettingsKeymap; }

void RunSettingsScreen(const Canvas& outer, EventSource& events, const SettingsActions& actions) {
  ClassicArea area(outer, Edge::kTop);
  const Canvas& canvas = area.canvas();
  Screen& screen = canvas.screen;
  // The list must not be empty, since the arrow keys take a remainder by its size. It should also
  // keep its length while the screen is open, as the height is worked out once: 5 settings give 6
  // - 3 + 5 + 6 = 14 rows, 3 to 16.
  std::vector<SettingLine> lines = actions.lines();
  // The border, the title and a blank row above the settings; a blank row,
  // two lines of keys, a blank row, the status and the border below.
  const int height = kFirstSettingRow - kBoxRow + static_cast<int>(lines.size()) + 6;
  CellBuffer saved;
  // This has to come before the first Draw, or the box itself would be saved as the background.
  screen.ReadCells(saved, kBoxColumn, kBoxRow, kBoxWidth, height);
  std::size_t current = 0;
  std::string status;
  EventReader reader(events);
  for (;;) {
    Draw(canvas, lines, current, status, height);
    const auto* row = FindKey(kSettingsKeymap, reader.Next());
    if (row == nullptr) continue;
    // Cleared only for a key that has an action, so the result of a save stays readable through
    // other events.
    status.clear();
    switch (row->action) {
      // Adding the size before taking 1 away keeps the unsigned index from going below zero: with
      // 5 rows, row 0 goes to (0 + 5 - 1) % 5 = 4.
      case SettingsKey::kUp: current = (current + lines.size() - 1) % lines.size(); break;
      case SettingsKey::kDown: current = (current + 1) % lines.size(); break;
      case SettingsKey::kForward:
      case SettingsKey::kBack:
        actions.change(current, row->action == SettingsKey::kForward ? 1 : -1);
        // All the rows are read again, so a change that also alters the text of another setting
        // shows at once.
        lines = actions.lines();
        break;
      case SettingsKey::kSave: status = actions.save(); break;
      case SettingsKey::kLeave:
        screen.RestoreCells(saved, kBoxColumn, kBoxRow, kBoxWidth, height);
        return;
    }
  }
}

}  // namespace sidewise
