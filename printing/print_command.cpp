/*
 * Tests the printer before the menu opens, so that one not ready ends the command with a message.
 * The kind chosen then picks the report, which gets a Printout of its own.
 */
#include "printing/print_command.h"

#include "printing/comparison_report.h"
#include "printing/directory_report.h"
#include "printing/printer.h"
#include "ui/messages.h"
#include "ui/print_menu.h"

namespace sidewise {

void PrintCommand(ProgramState& state, Platform& platform) {
  if (!PrinterReady(platform)) {
    ShowError(CanvasOf(state, platform), platform.events, platform.clock, code::kPrinterNotOnline);
    return;
  }
  const int kind =
      PrintMenu(CanvasOf(state, platform), platform.events, state.left.path, state.right.path);
  if (kind == kReportSideBySide) {
    ComparisonReport(state.comparison, Printout(state, platform));
  } else if (kind != kReportNone) {
    // Kinds up to 3 list the left side, higher ones the right.
    DirectoryReport(state.List(kind <= 3 ? Side::kLeft : Side::kRight), kind,
                    Printout(state, platform));
  }
}

}  // namespace sidewise
