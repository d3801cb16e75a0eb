#pragma once
// A whole program in memory: a grid for the screen, a script of key and mouse events,
// a virtual clock, a recording printer and editor, and the real file services and trash.

#include <string>

#include "platform/memory_display.h"
#include "platform/posix/gio_trash.h"
#include "platform/posix/posix_files.h"
#include "screen/program_state.h"
#include "tests/fakes/classic_screen.h"
#include "tests/fakes/fake_clock.h"
#include "tests/fakes/fake_editor.h"
#include "tests/fakes/scripted_events.h"
#include "tests/fakes/fake_mouse.h"
#include "tests/fakes/fake_printer.h"

namespace sidewise::testing {

struct TestProgram {
  explicit TestProgram(bool monochrome = false) : display(monochrome) { keyboard.Drive(mouse); }

  MemoryDisplay display;
  ScriptedEvents keyboard;
  FakeMouse mouse;
  FakeClock clock;
  PosixFiles files;
  FakePrinter printer;
  FakeEditor editor;
  GioTrash trash{files};
  Platform platform{display, keyboard, mouse, clock, files, printer, editor, trash};
  ProgramState state{platform};

  // The characters of a screen row (1 to 25), 80 of them, as UTF-8.
  [[nodiscard]] std::string Row(int row) const { return display.RowText(row); }
  // The characters of `count` cells from (column, row).
  [[nodiscard]] std::string Text(int column, int row, int count) const;
  [[nodiscard]] std::uint8_t AttrAt(int column, int row) const {
    return display.Get(column, row).attr;
  }
  // The program's platform with other input and, when given, another printer.
  [[nodiscard]] Platform PlatformWith(EventSource& keys, PrinterPort* otherPrinter = nullptr) {
    PrinterPort& port = otherPrinter != nullptr ? *otherPrinter : printer;
    return Platform{display, keys, mouse, clock, files, port, editor, trash};
  }
  // True when all `count` cells from (column, row) have the attribute.
  [[nodiscard]] bool AttrRun(int column, int row, int count, std::uint8_t attr) const;
};

}  // namespace sidewise::testing
