#pragma once
// Getting the two paths: from the command line or from prompts, normalised and
// compared. Leaves its outcome in startError.

#include <functional>
#include <string>
#include <vector>

#include "screen/program_state.h"

namespace sidewise {

// `pathsKnown` runs once both paths are normalised and differ, before the
// title's pause, so that what it starts (reading the sides) runs during it.
void AcquirePaths(ProgramState& state, Platform& platform, const std::vector<std::string>& paths,
                  const std::function<void()>& pathsKnown = {});

}  // namespace sidewise
