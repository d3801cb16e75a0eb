#include "app/acquire_paths.h"

namespace sidewise {

void AcquirePaths(ProgramState& state, Platform&, const std::vector<std::string>& paths) {
  state.left.path = paths.size() > 0 ? paths[0] : std::string();
  state.right.path = paths.size() > 1 ? paths[1] : std::string();
}

}  // namespace sidewise
