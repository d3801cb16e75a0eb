#pragma once
// The main loop: one key at a time, dispatched by the main screen's keymap, until Esc.

#include <span>
#include <vector>

#include "help/help_screens.h"
#include "platform/keymap.h"
#include "screen/program_state.h"

namespace sidewise {

struct Loop;

// What a key of the main screen does: its handler (none for Esc, which ends
// the loop) and whether the bar must be shown for the key to act.
struct MainAction {
  void (*handler)(Loop&);
  bool needsBar;
};

// The main screen's keymap: every key the main loop acts on, with its help text.
// The help pages, the README and the manual page are checked against it.
[[nodiscard]] std::span<const KeyRow<MainAction>> MainKeymap();

// The lines of the help pages after the fixed three: the keys of the keymap
// that those do not name, with their help texts; rows of one handler in a row
// share a line ("F2, X").
[[nodiscard]] std::vector<HelpEntry> LaterHelpEntries(std::span<const KeyRow<MainAction>> keymap);

void MainLoop(ProgramState& state, Platform& platform);

// Acts on one key by the main keymap, then renders the main screen.
void HandleKey(ProgramState& state, Platform& platform, const InputEvent& key);

// Opens the options menu over the bar's entry and runs the item chosen.
void RunOptionsMenu(ProgramState& state, Platform& platform);

// Lays the main screen out anew and renders it when the screen's size has
// changed: the selected entry stays under the bar (perhaps on another row), and
// the first row shown stays where it can.
void FollowScreenSize(ProgramState& state, Platform& platform);

}  // namespace sidewise
