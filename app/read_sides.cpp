#include "app/read_sides.h"

namespace sidewise {

void ReadSides(ProgramState& state, Platform&) {
  state.left.bytesUsed = 0;
  state.right.bytesUsed = 0;
  ClearList(state.left);
  ClearList(state.right);
  LinkInOrder(state.left, 0);
  LinkInOrder(state.right, 0);
}

}  // namespace sidewise
