#pragma once
// The texts of the plan preview: the groups that its rows stand in (what will
// happen, and on which side) with their title rows, the head line of what
// will run, and the row of one step with its columns.

#include <cstddef>
#include <string>
#include <vector>

#include "dirmodel/plan.h"

namespace sidewise {

// What will happen to the steps of a group, in the order the groups are shown.
enum class StepGroup : std::uint8_t {
  kCopy,
  kReplace,
  kReplaceNewer,  // a plan that brings the sides in step: out until taken in
  kMove,
  kDelete,
  kMakeDirectory,
  kMergeDirectory,
  kRemoveDirectory,
  kRename,
  kRestore,
  kConflict,  // a pair of one date that differs: left alone until its way is picked
  kSkipped,
};

// The group of a step and the side it acts on ("to the right", "on the left").
struct GroupKey {
  StepGroup group = StepGroup::kCopy;
  Side side = Side::kRight;
  friend auto operator<=>(const GroupKey&, const GroupKey&) = default;
};
[[nodiscard]] GroupKey GroupOf(const Step& step);

// The title row of a group: "copy to the right", "replace on the right (1 newer
// than its source)"; `newer` counts its steps whose target is newer than its source.
[[nodiscard]] std::string GroupTitle(GroupKey key, std::size_t newer);

// One row of the preview's list: a group's title, or a step (its index in the plan).
struct PreviewLine {
  bool title = false;
  GroupKey key;
  std::size_t step = 0;
};

// The rows of the list: the groups in their order, each under its title,
// within a group the plan's order; a conflict has one row, that of its way
// from the left.
[[nodiscard]] std::vector<PreviewLine> PreviewLines(const Plan& plan);

// The head line of what will run: "COPY 12 FILES, 3.4 MiB TO THE RIGHT;
// REPLACE 3, 20 KiB ON THE RIGHT (1 NEWER THAN ITS SOURCE); 2 LEFT OUT", as
// its parts (the count of the steps left out last) and whole.
[[nodiscard]] std::vector<std::string> PlanHeadParts(const Plan& plan);
[[nodiscard]] std::string PlanHeadText(const Plan& plan);

// Where the fields of a step row stand at a width of the screen, 1-based
// columns; the name field takes what the others leave.
struct StepColumns {
  int box = 2;          // "[+]" or "[ ]"
  int name = 6;
  int nameCells = 0;
  int size = 0;         // 8 cells, right-aligned
  int sourceDate = 0;   // the source's date and time, 17 cells
  int targetDate = 0;   // the target's date and time, 17 cells
  int mark = 0;         // "NEWER", "OLDER" or "SAME" of the target
  int end = 0;          // the last column of the row's text
};
[[nodiscard]] StepColumns StepColumnsFor(int width);

// The row of a step, `width` cells wide: its state, its name (cut in its middle
// when too long), its size and the dates that decide it; a rename shows its new
// name where a target's date stands, a skip the reason.
[[nodiscard]] std::string StepRowText(const Step& step, int width);

// The column headings above the rows, `width` cells wide.
[[nodiscard]] std::string HeadingText(int width);

// The state of a conflict's row: "[>]" the left over the right, "[<]" the
// right over the left, "[ ]" left alone.
[[nodiscard]] std::string ConflictBox(const Plan& plan, const Step& fromLeft);

}  // namespace sidewise
