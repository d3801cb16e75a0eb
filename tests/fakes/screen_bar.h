#pragma once
// The bar as the tests place and read it, in screen terms: shown or not, its
// list row, the column of its half and the entry it stands on; and the main
// loop's calls with the bar loaded into the view state and read back after.

#include <optional>
#include <string>

#include "app/commands.h"
#include "app/detail_line.h"
#include "app/input.h"
#include "app/main_loop.h"
#include "app/many_commands.h"
#include "screen/view.h"

namespace sidewise {

struct ScreenBar {
  bool barOn = false;
  int row = kFirstListRow;
  int column = kLeftColumn;
  Slot slot = 0;
};

// The view state's bar set to the test's.
inline void LoadBar(ProgramState& state, const ScreenBar& bar) {
  state.view.barOn = bar.barOn;
  state.view.side = state.layout.SideAt(bar.column);
  state.view.cursor = RowIndexAt(state, bar.row);
}

// The test's bar read from the view state.
inline void ReadBar(const ProgramState& state, ScreenBar& bar) {
  bar.barOn = state.view.barOn;
  bar.row = BarRow(state);
  bar.column = BarColumn(state);
  bar.slot = BarSlot(state);
}

// Runs `call` with the bar loaded into the view state, then reads it back.
template <typename Call>
decltype(auto) WithBar(ProgramState& state, ScreenBar& bar, Call call) {
  LoadBar(state, bar);
  struct ReadBack {
    const ProgramState& state;
    ScreenBar& bar;
    ~ReadBack() { ReadBar(state, bar); }
  } readBack{state, bar};
  return call();
}

inline void HandleKey(ProgramState& state, Platform& platform, ScreenBar& bar,
                      const InputEvent& key) {
  WithBar(state, bar, [&] { HandleKey(state, platform, key); });
}
inline void FollowScreenSize(ProgramState& state, Platform& platform, ScreenBar& bar) {
  WithBar(state, bar, [&] { FollowScreenSize(state, platform); });
}
inline InputEvent WaitForInput(ProgramState& state, Platform& platform, ScreenBar& bar) {
  return WithBar(state, bar, [&] { return WaitForInput(state, platform); });
}
inline void FollowPointer(ProgramState& state, Platform& platform, int& row, int& column,
                          Slot& slot) {
  ScreenBar bar{true, row, column, slot};
  WithBar(state, bar, [&] { FollowPointer(state, platform); });
  row = bar.row;
  column = bar.column;
  slot = bar.slot;
}
inline void ShowDetail(ProgramState& state, ScreenBar& bar) {
  WithBar(state, bar, [&] { ShowDetail(state); });
}
inline std::string TransferMany(ProgramState& state, Platform& platform, ScreenBar& bar,
                                bool move, bool marked, bool ask) {
  return WithBar(state, bar, [&] { return TransferMany(state, platform, move, marked, ask); });
}

// The commands on the side's entry of the list row, as the main loop runs
// them with the bar there; the slot becomes the entry the bar's row shows.
template <typename Command>
decltype(auto) OnRow(ProgramState& state, Slot& slot, int row, Side side, Command command) {
  ScreenBar bar{true, row, state.layout.ColumnOf(side), slot};
  LoadBar(state, bar);
  struct ReadBack {
    const ProgramState& state;
    Slot& slot;
    ~ReadBack() { slot = BarSlot(state); }
  } readBack{state, slot};
  return command();
}
inline std::uint16_t CopyCommand(ProgramState& state, Platform& platform, Slot& slot, int row,
                                 Side side) {
  return OnRow(state, slot, row, side, [&] { return CopyCommand(state, platform); });
}
inline std::uint16_t MoveCommand(ProgramState& state, Platform& platform, Slot& slot, int row,
                                 Side side) {
  return OnRow(state, slot, row, side, [&] { return MoveCommand(state, platform); });
}
inline void DeleteCommand(ProgramState& state, Platform& platform, Slot& slot, int row,
                          Side side) {
  OnRow(state, slot, row, side, [&] { DeleteCommand(state, platform); });
}
inline void EditCommand(ProgramState& state, Platform& platform, Slot& slot, int row, Side side) {
  OnRow(state, slot, row, side, [&] { EditCommand(state, platform); });
}
// The row follows the renamed entry.
inline bool RenameCommand(ProgramState& state, Platform& platform, Slot& slot, int& row,
                          Side side) {
  const bool done = OnRow(state, slot, row, side, [&] { return RenameCommand(state, platform); });
  row = BarRow(state);
  return done;
}
inline void RunOptionsMenu(ProgramState& state, Platform& platform, Slot& slot, int row,
                           Side side) {
  OnRow(state, slot, row, side, [&] { RunOptionsMenu(state, platform); });
}

}  // namespace sidewise
