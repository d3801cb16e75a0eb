#pragma once
// The plans that make one side like the other: a mirror (every entry only on
// the source side copied, every pair that differs replaced from the source,
// every entry only on the target side deleted), an update (the same without
// the deletes) and both ways (each side given what only the other has, the
// newer half of a pair over the older, a pair of one date that differs a
// conflict left alone until its way is picked). Made from the rows the
// listing shows, through PlanTransfer and the delete's steps, into one plan.

#include <string>
#include <vector>

#include "dirmodel/exclude_patterns.h"
#include "dirmodel/plan.h"
#include "dirmodel/row_state.h"
#include "fileops/plan_transfer.h"
#include "platform/files.h"

namespace sidewise {

// One listed row: its name below both sides' directories and how its halves compare.
struct SyncRow {
  std::string name;
  RowState state = RowState::kEqual;
  bool leftDirectory = false;  // the half is a directory (not a link to one)
  bool rightDirectory = false;
};

// What a plan brings in step.
struct SyncRequest {
  SyncMode mode = SyncMode::kMirror;
  Side from = Side::kLeft;    // the source side of a mirror or an update
  std::string leftDirectory;  // both end in "/"
  std::string rightDirectory;
  // The directory view: a pair of directories is compared below, entry by
  // entry from the disk; in the tree view its entries are rows of their own.
  bool directoriesWhole = false;
  DateTolerance tolerance;
  // Entries below a listed directory that these name are left alone (and counted).
  const ExcludePatterns* leaveOut = nullptr;
};

// The plan for the rows, in their name order. The steps that replace a
// newer target and both ways of a conflict start out left out; an update's
// plan is a mirror's with its extra steps left out. The watch is told the
// entries looked at now and then; a plan it stops is refused with
// code::kCopyStopped.
[[nodiscard]] Plan PlanSync(Files& files, const SyncRequest& request,
                            const std::vector<SyncRow>& rows, const SurveyWatch& watch = {});

}  // namespace sidewise
