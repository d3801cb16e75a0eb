#include "app/link_dump.h"

#include <string>

#include "platform/utf8.h"
#include "printing/printout.h"

namespace sidewise {

namespace {

constexpr Slot kDumpedSlots = 59;

std::string RightAligned(const std::string& text, std::size_t width) {
  const std::size_t cells = DisplayChars(text).size();
  return cells >= width ? text : std::string(width - cells, ' ') + text;
}

std::string Number(Slot value) { return RightAligned(std::to_string(value), 4); }

// The slot number, name and links of one side's slot; a slot the table does
// not have prints as one that never held an entry.
std::string SlotPart(const DirList& list, Slot slot) {
  DirEntry entry;
  if (static_cast<std::size_t>(slot) < list.slots.size()) entry = list[slot];
  return Number(slot) + "   " + RightAligned(EncodeUtf8(DisplayChars(entry.name)), 14) +
         Number(entry.prev) + Number(entry.next);
}

}  // namespace

void DumpLinks(ProgramState& state, Platform& platform) {
  Printout out(state, platform);
  for (Slot slot = 0; slot < kDumpedSlots && !out.Failed(); ++slot) {
    out.Text(SlotPart(state.left, slot) + std::string(10, ' ') + SlotPart(state.right, slot));
    out.LineEnd();
  }
  out.Finish();
}

}  // namespace sidewise
