#include <string>

#include "dirmodel/pairing.h"
#include "dirmodel/paths.h"
#include "fileops/entry_operations.h"
#include "fileops/plan_delete.h"
#include "platform/files.h"

namespace sidewise {

namespace {

// A name that stays within the side's directory and is not one of its own
// two special entries.
bool PlainName(const std::string& name) {
  return name.find('/') == std::string::npos && name != "." && name != "..";
}

// A name that a user means: not empty, not blanks alone, and plain.
bool ValidNewName(const std::string& name) {
  return name.find_first_not_of(' ') != std::string::npos && PlainName(name);
}

// True when another live entry of the list has the name already.
bool ListHolds(const DirList& list, const std::string& name, Slot except) {
  for (Slot s = list[0].next; RealForward(list, s); s = list[s].next) {
    if (s != except && list[s].name == name) return true;
  }
  return false;
}

// The attributes of an entry under a new name: hidden exactly when the name
// begins with "." (the new name is never "." nor "..").
std::uint8_t AttrForName(std::uint8_t attr, const std::string& name) {
  const auto visible = static_cast<std::uint8_t>(attr & ~attr::kHidden);
  return name.front() == '.' ? static_cast<std::uint8_t>(visible | attr::kHidden) : visible;
}

}  // namespace

Outcome RenameEntry(Files& files, DirList& list, Side side, Slot slot,
                    const std::string& newName, const PlanRunner& run) {
  Outcome outcome;
  if (slot == 0) {
    outcome.message = code::kNothingToRename;
    return outcome;
  }
  if (!ValidNewName(newName)) {
    outcome.message = code::kInvalidName;
    return outcome;
  }
  const std::string oldName(list[slot].name);
  // A tree row's entry ("css/style.css") is renamed within its directory.
  const std::string within(ParentOf(oldName));
  const std::string listedName = within + newName;
  // A rename never replaces another entry nor leaves the directory.
  if (!PlainName(oldName.substr(within.size())) || ListHolds(list, listedName, slot)) {
    outcome.message = code::kAccessDenied;
    return outcome;
  }
  const Journal journal = RunThrough(run, files, PlanRename(list, side, slot, newName), {});
  outcome.message = journal.entries.front().fault;
  if (journal.entries.front().result != StepResult::kDone) return outcome;

  Unlink(list, slot);
  SetName(list, slot, listedName);
  list[slot].attr = AttrForName(list[slot].attr, newName);
  Slot place = list[0].next;
  while (RealForward(list, place) &&
         CompareNames(list[place].name, listedName) == RowKind::kLeftOnly) {
    place = list[place].next;
  }
  InsertAfter(list, slot, list[place].prev);
  outcome.renamed = EntryRef{side, slot};
  outcome.done = true;
  return outcome;
}

}  // namespace sidewise
