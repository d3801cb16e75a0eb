#pragma once
// "U": takes back the newest plan of the session (one file or a batch),
// after one question that says what it will do. The undo is a plan with a
// journal of its own, so "U" again does the plan again.

#include <string>

#include "dirmodel/plan.h"
#include "fileops/plan_undo.h"
#include "screen/program_state.h"

namespace sidewise {

// "UNDO: REMOVE 12 COPIES, PUT BACK 3 REPLACED FILES?"
[[nodiscard]] std::string UndoQuestion(const UndoCounts& counts);

// "undone 14, left 1 changed since: css/site.css"
[[nodiscard]] std::string UndoSummaryText(const Journal& journal);

// Undoes the newest plan; the summary line, or why nothing was done.
[[nodiscard]] std::string UndoCommand(ProgramState& state, Platform& platform);

}  // namespace sidewise
