#pragma once
// The directories shown at a normal end, the bar's side first, and their
// writing to the file of --choose-dir, one a line, for a shell function that
// changes to the first.

#include <string>
#include <vector>

#include "screen/program_state.h"

namespace sidewise {

// The directories of both sides as shown, without their name patterns and
// without a "/" at the end (but "/" itself): the bar's side first.
[[nodiscard]] std::vector<std::string> ShownDirectories(const ProgramState& state);

// Writes the directories to the file, one a line, creating or replacing it;
// returns the message of a failure ("sidewise: cannot write ..."), else "".
// A name with a line break is refused and the file left as it was.
[[nodiscard]] std::string WriteChosenDirectories(const std::string& file,
                                                 const std::vector<std::string>& directories);

}  // namespace sidewise
