#pragma once
// The end of one printed job: handing it to the printer, the wait for a printer
// command that still runs once its input is whole (the screen says so, and Esc
// stops it), and the message when the job was not taken.

#include "platform/clock.h"
#include "platform/input_event.h"
#include "platform/printer_port.h"
#include "screen/canvas.h"

namespace sidewise {

// Hands the job over and waits for its verdict; shows "DEVICE WRITE FAULT",
// with the first line the printer command wrote to its standard error, when a
// write failed (`writeFailed`) or the printer did not take the job.
void EndPrintedJob(const Canvas& canvas, EventSource& events, Clock& clock, PrinterPort& printer,
                   bool writeFailed);

}  // namespace sidewise
