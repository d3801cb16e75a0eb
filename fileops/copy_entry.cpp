#include "fileops/entry_operations.h"
#include "fileops/transfer_entry.h"

namespace sidewise {

std::uint16_t CopyEntry(ProgramState& state, Platform& platform, Slot& slot, int row, Side side) {
  return TransferEntry(state, platform, slot, row, side, false).result;
}

}  // namespace sidewise
