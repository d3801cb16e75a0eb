#pragma once
// The question before a copy or a move replaces a file: "COPY OVER FILE ?"
// with both files' date, time and size below it, and a target newer than its
// source said in the title and answered NO unless the user chooses YES.

#include <string>

#include "dirmodel/row_state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input_event.h"
#include "screen/canvas.h"

namespace sidewise {

// True when the target's file is there and its last write is later than the
// source's by more than the tolerance (whole seconds, as the rows compare).
[[nodiscard]] bool TargetIsNewer(const FileIdentity& source, const FileIdentity& target,
                                 const DateTolerance& tolerance);

// The line below the question, at most 48 cells:
// "FROM 12/23/26 17:13 1.2M  TO 12/24/26 09:00 980K"; without the "TO" part
// when the target's file is not there.
[[nodiscard]] std::string CopyOverDetail(const FileIdentity& source, const FileIdentity& target);

// Asks whether the source may replace the target; true for YES. A newer
// target (by the rows' date tolerance) gets "WARNING: TARGET IS NEWER" and NO
// selected at first.
[[nodiscard]] bool AskCopyOver(const Canvas& canvas, EventSource& events, Clock& clock,
                               const FileIdentity& source, const FileIdentity& target,
                               const DateTolerance& tolerance);

}  // namespace sidewise
