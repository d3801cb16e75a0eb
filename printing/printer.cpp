#include "printing/printer.h"

#include <array>
#include <string>

#include "platform/event_reader.h"
#include "platform/keymap.h"
#include "platform/utf8.h"
#include "screen/classic_area.h"

namespace sidewise {

namespace {

constexpr std::uint8_t kFormFeed = 12;
constexpr char32_t kLineFeed = U'\n';
// Both bits are masked but only kSelected may be set, so a selected printer without paper does not
// count as ready.
constexpr std::uint8_t kReadyMask = printer_status::kOutOfPaper | printer_status::kSelected;
constexpr std::uint8_t kPageOutMask =
    printer_status::kOutOfPaper | printer_status::kSelected | printer_status::kIoError;
constexpr int kTicksPerSecond = 18;
constexpr int kDefaultTimeoutSeconds = 3;
constexpr const char* kFaultQuestion = "Printer is not available. Abort, Retry, or Ignore? ";

// Starts a direct operation: the printer is reset and the operation counts as
// unfinished until its last character is taken.
std::uint16_t StartDirect(ProgramState& state, Platform& platform) {
  state.screen.lastStatus = 1;
  platform.printer.Initialise();
  return TimeoutTicks(state);
}

// The hand-shake of one character: on the data lines first, strobed once the
// printer is ready; false when the time-out passes first.
bool SendCharacter(Platform& platform, char32_t ch, std::uint16_t timeoutTicks) {
  constexpr std::uint8_t kReady = printer_register::kNoError | printer_register::kNotBusy;
  platform.printer.PutData(ch);
  const auto start = static_cast<std::uint16_t>(platform.clock.Ticks());
  for (;;) {
    // The status is read before the time is checked, so even a time-out of zero gives the
    // character one try.
    if ((platform.printer.ReadStatusRegister() & kReady) == kReady) {
      platform.printer.WriteControl(printer_register::kStrobeOn);
      platform.printer.WriteControl(printer_register::kStrobeOff);
      return true;
    }
    // The difference of the low 16 bits stays right when the count rolls over.
    const auto elapsed = static_cast<std::uint16_t>(platform.clock.Ticks() - start);
    // With start at 65530 and the clock at 65541, past the 16-bit limit, elapsed is still 11. The
    // time runs anew for each character, so a slow printer can take far longer than this over a
    // whole text.
    if (elapsed >= timeoutTicks) return false;
  }
}

bool SendText(Platform& platform, const std::u32string& text, std::uint16_t timeoutTicks) {
  for (const char32_t ch : text) {
    if (!SendCharacter(platform, ch, timeoutTicks)) return false;
  }
  return true;
}

// The characters of a text as they may be printed: each control character and
// each byte that is not UTF-8 a "?", the rest as it is.
std::u32string PrintedChars(std::string_view text) {
  return DecodeUtf8(FitCells(text, CellWidth(text)).first);
}

bool SendRun(Platform& platform, char32_t ch, std::size_t count, std::uint16_t timeoutTicks) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!SendCharacter(platform, ch, timeoutTicks)) return false;
  }
  return true;
}

// The answers to the printer's fault prompt; letters in either case.
constexpr std::array kFaultKeymap{
    KeyRow<char>{Chord::Char('A'), 'A', "abort the printing"},
    KeyRow<char>{Chord::Char('R'), 'R', "retry"},
    KeyRow<char>{Chord::Char('I'), 'I', "ignore the fault"},
};

// Waits for A, R or I; any other key is passed over.
char ReadFaultAnswer(Platform& platform) {
  for (;;) {
    if (const auto* row = FindKey(kFaultKeymap, WaitKey(platform.events))) {
      return row->action;
    }
  }
}

}  // namespace

bool PrinterReady(Platform& platform) {
  return (platform.printer.Status() & kReadyMask) == printer_status::kSelected;
}

std::uint16_t TimeoutTicks(const ProgramState& state) {
  const int seconds = state.printTimeout == 0 ? kDefaultTimeoutSeconds : state.printTimeout;
  // A setting of 0 means the default, 3 * 18 = 54 ticks; a setting of 10 gives 180.
  return static_cast<std::uint16_t>(seconds * kTicksPerSecond);
}

void EjectPage(ProgramState& state, Platform& platform) {
  Screen& screen = state.screen;
  for (;;) {
    const std::uint8_t status = platform.printer.PrintCharacter(kFormFeed);
    if ((status & kPageOutMask) == printer_status::kSelected) return;

    // The question stands on the top row of the classic screen.
    ClassicArea area(CanvasOf(state, platform), Edge::kTop);
    CellBuffer row;
    screen.ReadCells(row, 1, 1, kScreenColumns, 1);
    const int column = screen.CursorColumn();
    const int line = screen.CursorRow();
    screen.MoveCursor(1, 1);
    platform.display.Bell();
    screen.WriteText("[" + std::to_string(status) + "] " + kFaultQuestion);
    platform.display.Flush();
    const char answer = ReadFaultAnswer(platform);
    screen.MoveCursor(column, line);
    if (answer == 'A') {
      throw ProgramHalt{status, "\aProgram halted.\nError # " + std::to_string(status) +
                                    "\n[EJECT]\n"};
    }
    screen.RestoreCells(row, 1, 1, kScreenColumns, 1);
    if (answer == 'I') return;
  }
}

bool PrintRepeat(ProgramState& state, Platform& platform, char32_t ch, std::uint8_t count) {
  const std::uint16_t timeout = StartDirect(state, platform);
  if (count == 0) return true;
  if (!SendRun(platform, ch, count, timeout)) return false;
  state.screen.lastStatus = 0;
  return true;
}

bool PrintIndented(ProgramState& state, Platform& platform, std::string_view text,
                   std::uint16_t indent) {
  const std::uint16_t timeout = StartDirect(state, platform);
  const std::u32string chars = PrintedChars(text);
  if (!chars.empty()) {
    if (!SendRun(platform, U' ', indent, timeout)) return false;
    if (!SendText(platform, chars, timeout)) return false;
  }
  if (!SendCharacter(platform, kLineFeed, timeout)) return false;
  state.screen.lastStatus = 0;
  return true;
}

bool PrintCentred(ProgramState& state, Platform& platform, std::string_view text,
                  std::uint8_t width, char32_t fill) {
  const std::uint16_t timeout = StartDirect(state, platform);
  if (width == 0) return true;
  // Measured in the cells the characters take, a character of two columns in two.
  const auto [fitted, used] = FitCells(text, width);
  const std::u32string chars = DecodeUtf8(fitted);
  const std::size_t spare = width - used;
  if (!SendRun(platform, fill, spare / 2, timeout) || !SendText(platform, chars, timeout) ||
      !SendRun(platform, fill, spare - spare / 2, timeout)) {
    return false;
  }
  state.screen.lastStatus = 0;
  return true;
}

}  // namespace sidewise
