#pragma once
// Undo as a plan: the steps that take back what a journal says was done,
// newest first, each checked against what the step left (a file changed
// since is left alone). Undoing an undo's journal does the plan again.

#include <cstddef>

#include "dirmodel/plan.h"

namespace sidewise {

// Plans the undo of the journal's steps that were done.
[[nodiscard]] Plan PlanUndo(const Journal& journal);

// What an undo plan will do, counted for its question.
struct UndoCounts {
  std::size_t copiesRemoved = 0;    // copies the plan made, removed again (to the trash)
  std::size_t putBack = 0;          // files it replaced or deleted, back from the trash
  std::size_t movedBack = 0;
  std::size_t renamedBack = 0;
  std::size_t directoriesMade = 0;    // directories it removed, made again
  std::size_t directoriesRemoved = 0; // directories it made, removed when empty
  std::size_t lostForGood = 0;        // replaced or deleted for good: nothing to put back
};

[[nodiscard]] UndoCounts CountUndo(const Plan& undo, const Journal& journal);

}  // namespace sidewise
