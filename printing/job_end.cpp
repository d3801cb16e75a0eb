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
JobState WaitWithNotice(ProgramState& state, Platform& platform) {
  CellBuffer saved;
  OpenMessageBox(state, saved, state.colours.warningAttr,
                 {"PRINTING", "THE PRINTER COMMAND IS STILL RUNNING", "PRESS ESC TO STOP IT"});
  platform.display.Flush();
  JobState job = JobState::kRunning;
  while (job == JobState::kRunning) {
    if (EscTyped(platform.events)) {
      platform.printer.StopJob();
      job = JobState::kRefused;
    } else {
      job = platform.printer.WaitForJob(kWaitStepMs);
    }
  }
  CloseMessageBox(state, saved);
  return job;
}

}  // namespace

void EndPrintedJob(ProgramState& state, Platform& platform, bool writeFailed) {
  JobState job = platform.printer.EndJob();
  if (job == JobState::kRunning) job = platform.printer.WaitForJob(kQuietWaitMs);
  if (job == JobState::kRunning) job = WaitWithNotice(state, platform);
  if (writeFailed || job != JobState::kTaken) {
    ShowError(state, platform, code::kWriteFault, platform.printer.JobMessage());
  }
}

}  // namespace sidewise
