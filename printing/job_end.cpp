#include "printing/job_end.h"

#include "platform/event_reader.h"
#include "ui/message_box.h"
#include "ui/messages.h"

namespace sidewise {

namespace {

// A command that ends within this time is waited for without a word.
constexpr int kQuietWaitMs = 300;
// How long one wait for the command lasts between looks at the keyboard.
constexpr int kWaitStepMs = 50;

// Shows that the command still runs and waits for its end, or for Esc, which
// stops it.
JobState WaitWithNotice(const Canvas& canvas, EventSource& events, PrinterPort& printer) {
  CellBuffer saved;
  OpenMessageBox(canvas, saved, canvas.colours.warningAttr,
                 {"PRINTING", "THE PRINTER COMMAND IS STILL RUNNING", "PRESS ESC TO STOP IT"});
  canvas.Flush();
  JobState job = JobState::kRunning;
  while (job == JobState::kRunning) {
    if (EscTyped(events)) {
      printer.StopJob();
      job = JobState::kRefused;
    } else {
      job = printer.WaitForJob(kWaitStepMs);
    }
  }
  CloseMessageBox(canvas, saved);
  return job;
}

}  // namespace

void EndPrintedJob(const Canvas& canvas, EventSource& events, Clock& clock, PrinterPort& printer,
                   bool writeFailed) {
  JobState job = printer.EndJob();
  if (job == JobState::kRunning) job = printer.WaitForJob(kQuietWaitMs);
  if (job == JobState::kRunning) job = WaitWithNotice(canvas, events, printer);
  if (writeFailed || job != JobState::kTaken) {
    ShowError(canvas, events, clock, code::kWriteFault, printer.JobMessage());
  }
}

}  // namespace sidewise
