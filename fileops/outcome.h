#pragma once
// What a file operation did (`Outcome`, plain data of the lists, in dirmodel)
// and what a copy or a move is asked to do. The operations ask nothing and
// draw nothing; the caller shows the message and has the comparison apply it.

#include <functional>
#include <optional>

#include "dirmodel/dir_list.h"
#include "dirmodel/outcome.h"
#include "dirmodel/row_state.h"
#include "fileops/execute_plan.h"
#include "platform/files.h"

namespace sidewise {

// What a copy or a move does about a target name that is taken.
enum class ExistingTarget {
  kAsk,      // replaced when `askReplace` says so
  kReplace,  // replaced
  kSkip,     // left alone: nothing is done
};

// A copy or a move of one entry into the other side's directory and list.
struct TransferRequest {
  Side side = Side::kLeft;  // the side of the source
  Slot slot = 0;            // the source entry; 0 when the row shows none
  Slot shownTarget = 0;     // the other side's entry on the same row, or 0
  Slot linkAfter = 0;       // where a new target entry is linked in: after this one
  ExistingTarget policy = ExistingTarget::kReplace;
  // For kAsk: told the source and the target as the disk holds them; true to replace.
  std::function<bool(const FileIdentity& source, const FileIdentity& target)> askReplace;
  CopyProgress progress;             // hears the bytes copied; false stops the copy
  DateTolerance dates;               // when a taken target counts as newer or older
  PlanRunner run;                    // runs the copy's plan; not set: alone
};

}  // namespace sidewise
