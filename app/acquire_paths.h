#pragma once
// Getting the two paths: from the command line or from prompts, normalised and
// compared. Leaves its outcome in startError.

#include <string>
#include <vector>

#include "screen/program_state.h"

namespace sidewise {

void AcquirePaths(ProgramState& state, Platform& platform, const std::vector<std::string>& paths);

}  // namespace sidewise
