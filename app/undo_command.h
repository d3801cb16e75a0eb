#pragma once
// "U": takes back the newest plan of the session (one file or a batch),
// after one question that says what it will do; "U" right after "U" takes
// back the plan before, and so on back to the first. The undo is a plan with
// a journal of its own: after any other key, "U" takes back that undo, which
// does the command again ("REDO: ...").

#include <string>

#include "dirmodel/plan.h"
#include "fileops/plan_undo.h"
#include "screen/program_state.h"

namespace sidewise {

// "UNDO: REMOVE 12 COPIES, PUT BACK 3 REPLACED FILES?"; "REDO: ..." for the undo of an undo.
[[nodiscard]] std::string UndoQuestion(const UndoCounts& counts, bool redo = false);

// "undone 14, left 1 changed since: css/site.css" ("redone ..." for a redo)
[[nodiscard]] std::string UndoSummaryText(const Journal& journal);

// Undoes the newest plan, or right after an undo the one before it; the
// summary line, or why nothing was done.
[[nodiscard]] std::string UndoCommand(ProgramState& state, Platform& platform);

}  // namespace sidewise
