#pragma once
// The program from start-up to the exit sequence.

#include <string>
#include <vector>

#include "screen/program_state.h"

namespace sidewise {

// Runs start-up in its order, the main loop and the exit sequence; returns the
// exit code: 1 when the start-up ended at its message (startError), else 0. `paths` are the words of the command line that are not options.
[[nodiscard]] int RunProgram(ProgramState& state, Platform& platform,
                             const std::vector<std::string>& paths);

}  // namespace sidewise
