#pragma once
// The plan of a copy or a move of entries (files, links, whole directories)
// from one side's directory to the other's: every entry below the sources,
// what it is and what stands at its target, made before anything is
// written, so that a transfer that must be refused (a directory into
// itself) is refused whole.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dirmodel/exclude_patterns.h"
#include "dirmodel/plan.h"
#include "dirmodel/row_state.h"
#include "platform/files.h"

namespace sidewise {

// Told the entries surveyed so far, now and then; false stops the survey.
using SurveyWatch = std::function<bool(std::size_t entries)>;

// Where one transfer goes.
struct TransferEnds {
  Side side = Side::kLeft;    // the side of the sources
  std::string fromDirectory;  // both end in "/"
  std::string toDirectory;
  bool move = false;
  // Entries below a source directory that these name are left out (and counted).
  const ExcludePatterns* leaveOut = nullptr;
};

// Plans the sources (names in `fromDirectory`, in the order they are done;
// one below another source directory is left to that one). The target
// side's directory and its parents, when missing, are made first (made with
// the source side directory's bits and date), then the parents a tree row's
// name lacks ("a" and "a/b" of "a/b/c.txt"); a directory is made (or merged
// into) before what it holds. A move ends with the removal of each source
// directory, deepest first. Refuses "." and ".." (code::kCannotCopyDirectory)
// and a directory whose target lies in itself or below it (code::kIntoItself);
// a survey that the watch stopped is refused with code::kCopyStopped.
[[nodiscard]] Plan PlanTransfer(Files& files, const TransferEnds& ends,
                                const std::vector<std::string>& sources,
                                const DateTolerance& tolerance, const SurveyWatch& watch = {});

// What a plan holds, counted for its question and its progress.
struct PlanTotals {
  std::size_t counted = 0;  // the entries but those on the way and a move's directories removed
  std::int64_t bytes = 0;   // of the files
  std::size_t files = 0;    // files and links
  std::size_t directories = 0;
  std::size_t specials = 0;
  std::size_t existing = 0;  // files and links whose target name is taken
  std::size_t newer = 0;     // of those, the targets newer than their source
};

[[nodiscard]] PlanTotals TotalsOf(const Plan& plan);

// True for the steps that put a file or a link in the place of a target that
// exists (a dangling link in the way is replaced without a question).
[[nodiscard]] bool Replaces(const Step& step);

// What becomes of the entries whose target is taken.
enum class ReplaceChoice {
  kAll,    // every one is replaced
  kOlder,  // only those older than their source
  kNone,   // none: they are skipped
};

// Takes in or leaves out the plan's replaces as the choice says.
void ChooseReplaces(Plan& plan, ReplaceChoice choice);

}  // namespace sidewise
