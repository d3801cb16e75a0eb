/*
 * Turns the steps of a plan into the words the preview shows: a list of rows under group titles, a
 * head line of totals, and step rows in fixed columns. GroupOf places a step by its role, kind and
 * side; PreviewLines and PlanHeadParts both key a sorted map by its answer, so the list and the
 * totals follow one order. StepColumnsFor lays out the columns for StepRowText and HeadingText,
 * which keeps the headings over their fields. Nothing here changes the plan or keeps state between
 * calls, so the texts show `included` as it stands at the call.
 */
#include "ui/plan_preview_text.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "dirmodel/dir_list.h"
#include "dirmodel/paths.h"
#include "dirmodel/size_text.h"
#include "platform/utf8.h"
#include "ui/message_texts.h"
#include "ui/plan_preview_choices.h"

namespace sidewise {

namespace {

// StepColumnsFor adds these widths up, and the row and the headings pad to them, so a change here
// moves both together.
constexpr int kSizeCells = 8;
constexpr int kDateCells = 17;  // "12/31/26 23:59:59"
constexpr int kMarkCells = 5;
constexpr int kGap = 2;

std::string SideWord(Side side) { return side == Side::kLeft ? "left" : "right"; }

std::string Upper(std::string text) {
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return text;
}

// A count and its noun, one or many: "1 FILE", "12 FILES".
std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
  return WithThousands(static_cast<std::int64_t>(count)) + " " +
         std::string(count == 1 ? one : many);
}

// The wording follows the whole count `of`, not `newer`: 1 newer among 3 gives " (1 NEWER THAN
// THEIR SOURCE)". The leading blank lets a caller append it as it is, and zero adds nothing.
std::string NewerText(std::size_t newer, std::size_t of) {
  if (newer == 0) return "";
  return " (" + WithThousands(static_cast<std::int64_t>(newer)) +
         (of == 1 ? " NEWER THAN ITS SOURCE)" : " NEWER THAN THEIR SOURCE)");
}

// The text in exactly `cells` cells: cut at its end or padded with blanks.
std::string Fitted(std::string_view text, int cells) {
  // The padding goes by the cells used, not the bytes, so text with multi-byte characters still
  // ends on its column.
  const auto [fit, used] = FitCells(text, static_cast<std::size_t>(cells));
  return fit + std::string(static_cast<std::size_t>(cells) - used, ' ');
}

// Counts bytes as cells, so it suits plain ASCII such as "<DIR>" and "SIZE". Text that fills the
// field or is longer comes back whole, not cut.
std::string RightAligned(const std::string& text, int cells) {
  const auto width = static_cast<int>(text.size());
  return width >= cells ? text : std::string(static_cast<std::size_t>(cells - width), ' ') + text;
}

// A date and time as the main screen's rows show them.
std::string DateAndTime(const FileTime& time) {
  // DateText and TimeText take a directory entry, so a blank one carries the time.
  DirEntry entry;
  entry.stamp = time.seconds;
  return DateText(entry) + ' ' + TimeText(entry);
}

// The name a rename gives, as the user knows names: below the side's directory.
std::string NewName(const Step& step) {
  // What stands before the name in the source is taken as the side's directory: source "/a/b/old",
  // name "b/old" and target "/a/b/new" give "/a/" and then "b/new". If either test fails, the last
  // part of the target is shown.
  if (step.source.ends_with(step.name)) {
    const std::string directory = step.source.substr(0, step.source.size() - step.name.size());
    if (step.target.starts_with(directory)) return step.target.substr(directory.size());
  }
  return std::string(LastPart(step.target));
}

std::string ReasonText(const Step& step) {
  // A step without an error code reads as a special file; a code that has no text shows its
  // number.
  if (step.fault == code::kOk) return "SPECIAL FILE";
  const std::string_view text = TextOfCode(step.fault);
  return text.empty() ? "ERROR " + std::to_string(step.fault) : std::string(text);
}

// What the running steps of one group come to.
struct GroupSum {
  std::size_t count = 0;
  std::size_t newer = 0;
  std::int64_t bytes = 0;
};

std::string SyncModeText(const Plan& plan) {
  const std::string from = Upper(SideWord(plan.syncFrom));
  const std::string to = Upper(SideWord(OtherSide(plan.syncFrom)));
  switch (plan.sync) {
    case SyncMode::kMirror: return "MIRROR (U: UPDATE): THE " + to + " MADE LIKE THE " + from;
    case SyncMode::kUpdate:
      return "UPDATE (U: MIRROR): THE " + to + " FROM THE " + from + ", NOTHING DELETED";
    case SyncMode::kBoth: return "BOTH WAYS: THE NEWER OVER THE OLDER";
    case SyncMode::kNone: break;
  }
  return {};
}

}  // namespace

// The side in the key is where the change lands: a copy from the left gives the right, while a
// delete keeps its own side. The role is tested before the kind, or a newer target would fall
// among the plain replaces. Both ways of a conflict, and the skips of either side, get the left as
// a fixed side, so that they form one group and not two.
GroupKey GroupOf(const Step& step) {
  const Side other = OtherSide(step.side);
  if (step.role == SyncRole::kConflict) return {StepGroup::kConflict, Side::kLeft};
  if (step.role == SyncRole::kNewerTarget && step.kind == StepKind::kReplaceFile) {
    return {StepGroup::kReplaceNewer, other};
  }
  switch (step.kind) {
    case StepKind::kCopyFile:
    case StepKind::kCopyLink: return {StepGroup::kCopy, other};
    case StepKind::kReplaceFile: return {StepGroup::kReplace, other};
    case StepKind::kMove: return {StepGroup::kMove, other};
    case StepKind::kDeleteFile: return {StepGroup::kDelete, step.side};
    case StepKind::kMakeDirectory:
      // A directory that is there already takes what goes into it.
      if (step.targetFound.exists) return {StepGroup::kMergeDirectory, other};
      return {StepGroup::kMakeDirectory, other};
    case StepKind::kRemoveDirectory: return {StepGroup::kRemoveDirectory, step.side};
    case StepKind::kRename: return {StepGroup::kRename, step.side};
    case StepKind::kRestore: return {StepGroup::kRestore, step.side};
    case StepKind::kSkip: return {StepGroup::kSkipped, Side::kLeft};
  }
  return {StepGroup::kSkipped, Side::kLeft};
}

// The count is added to titles that leave the switch by a break; those returned at once ignore
// `newer`.
std::string GroupTitle(GroupKey key, std::size_t newer) {
  const std::string side = SideWord(key.side);
  std::string title;
  switch (key.group) {
    case StepGroup::kCopy: title = "copy to the " + side; break;
    case StepGroup::kReplace: title = "replace on the " + side; break;
    case StepGroup::kReplaceNewer:
      return "replace a NEWER target on the " + side + " (out until taken in)";
    case StepGroup::kConflict:
      return "conflict, one date: > or Right takes the left, < or Left the right";
    case StepGroup::kMove: title = "move to the " + side; break;
    case StepGroup::kDelete: title = "delete on the " + side; break;
    case StepGroup::kMakeDirectory: title = "make directory on the " + side; break;
    case StepGroup::kMergeDirectory: title = "into the directory there on the " + side; break;
    case StepGroup::kRemoveDirectory: title = "remove empty directory on the " + side; break;
    case StepGroup::kRename: title = "rename on the " + side; break;
    case StepGroup::kRestore: title = "put back from the trash on the " + side; break;
    case StepGroup::kSkipped: return "skipped";
  }
  if (newer > 0) title += " (" + std::to_string(newer) + " newer than its source)";
  return title;
}

std::vector<PreviewLine> PreviewLines(const Plan& plan) {
  std::map<GroupKey, std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < plan.steps.size(); ++i) {
    const Step& step = plan.steps[i];
    // A conflict is two steps of one name, one from each side. The right one gets no row here;
    // ConflictBox looks it up by name to show its state.
    if (step.role == SyncRole::kConflict && step.side != Side::kLeft) continue;
    groups[GroupOf(step)].push_back(i);
  }
  std::vector<PreviewLine> lines;
  for (const auto& [key, steps] : groups) {
    // A title carries the index of its group's first step. A group enters the map together with a
    // step, so front() has something to return.
    lines.push_back({true, key, steps.front()});
    for (const std::size_t step : steps) lines.push_back({false, key, step});
  }
  return lines;
}

std::vector<std::string> PlanHeadParts(const Plan& plan) {
  std::map<GroupKey, GroupSum> sums;
  std::size_t leftOut = 0;
  std::size_t conflicts = 0;
  std::size_t picked = 0;
  for (const Step& step : plan.steps) {
    // Conflicts stay out of the sums. The pair is counted once, by its left step, while the way
    // taken in may come from either side.
    if (step.role == SyncRole::kConflict) {
      if (step.side == Side::kLeft) ++conflicts;
      if (step.included) ++picked;
      continue;
    }
    // A skip passes both tests whatever its `included` says and is summed for the SKIP part;
    // another step that is out adds to leftOut and goes no further.
    if (step.kind != StepKind::kSkip && !step.included) ++leftOut;
    if (step.kind != StepKind::kSkip && !step.included) continue;
    if (GroupOf(step).group == StepGroup::kMergeDirectory) continue;  // nothing is made
    GroupSum& sum = sums[GroupOf(step)];
    ++sum.count;
    if (ReplacesTarget(step) && step.targetNewer) ++sum.newer;
    // A directory step is counted but adds no bytes to the size of its group.
    if (!OnDirectory(step)) sum.bytes += step.sourceFound.size;
  }
  std::vector<std::string> parts;
  for (const auto& [key, sum] : sums) {
    const std::string side = Upper(SideWord(key.side));
    const std::string size = SizeText(sum.bytes);
    switch (key.group) {
      case StepGroup::kCopy:
        parts.push_back("COPY " + Counted(sum.count, "FILE", "FILES") + ", " + size +
                        " TO THE " + side);
        break;
      // The two groups have separate sums, so one side can get two REPLACE parts.
      case StepGroup::kReplace:
      case StepGroup::kReplaceNewer:
        parts.push_back("REPLACE " + WithThousands(static_cast<std::int64_t>(sum.count)) + ", " +
                        size + " ON THE " + side + NewerText(sum.newer, sum.count));
        break;
      case StepGroup::kMove:
        parts.push_back("MOVE " + Counted(sum.count, "FILE", "FILES") + ", " + size + " TO THE " +
                        side + NewerText(sum.newer, sum.count));
        break;
      case StepGroup::kDelete:
        parts.push_back("DELETE " + Counted(sum.count, "FILE", "FILES") + " ON THE " + side);
        break;
      case StepGroup::kMakeDirectory:
        parts.push_back("MAKE " + Counted(sum.count, "DIRECTORY", "DIRECTORIES") + " ON THE " +
                        side);
        break;
      case StepGroup::kRemoveDirectory:
        parts.push_back("REMOVE " + Counted(sum.count, "EMPTY DIRECTORY", "EMPTY DIRECTORIES") +
                        " ON THE " + side);
        break;
      case StepGroup::kRename:
        parts.push_back("RENAME " + WithThousands(static_cast<std::int64_t>(sum.count)) +
                        " ON THE " + side);
        break;
      case StepGroup::kRestore:
        parts.push_back("PUT BACK " + Counted(sum.count, "FILE", "FILES") + " ON THE " + side);
        break;
      case StepGroup::kMergeDirectory:
      case StepGroup::kConflict: break;
      case StepGroup::kSkipped:
        parts.push_back("SKIP " + WithThousands(static_cast<std::int64_t>(sum.count)));
        break;
    }
  }
  // Asks the steps and not `parts`: two skips alone still read "NOTHING TO DO; SKIP 2", and a
  // picked conflict, which has no sum, counts as something to do.
  const bool nothing = std::none_of(plan.steps.begin(), plan.steps.end(), Runs);
  if (nothing) parts.insert(parts.begin(), "NOTHING TO DO");
  if (plan.sync != SyncMode::kNone) {
    std::vector<std::string> head{SyncModeText(plan)};
    if (plan.notCompared > 0) {
      head.push_back(Counted(plan.notCompared, "PAIR", "PAIRS") +
                     " OF EQUAL DATE AND SIZE NOT COMPARED (= COMPARES)");
    }
    // Inserted after "NOTHING TO DO", so that the mode comes to stand before it.
    parts.insert(parts.begin(), head.begin(), head.end());
    if (conflicts > 0) {
      parts.push_back(WithThousands(static_cast<std::int64_t>(picked)) + " OF " +
                      Counted(conflicts, "CONFLICT", "CONFLICTS") + " PICKED");
    }
  }
  if (leftOut > 0) parts.push_back(WithThousands(static_cast<std::int64_t>(leftOut)) + " LEFT OUT");
  return parts;
}

std::string PlanHeadText(const Plan& plan) {
  const std::vector<std::string> parts = PlanHeadParts(plan);
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}

// At width 80 the fixed cells come to 53, which leaves 80 - 6 - 53 = 21 for the name; the size
// stands at 28, the dates at 38 and 57, the mark at 75, and the text ends at 79. The width must be
// at least 59, since nameCells is negative below that and is cast to an unsigned size when rows
// are built.
StepColumns StepColumnsFor(int width) {
  StepColumns columns;
  const int fixed = 1 + kSizeCells + kGap + kDateCells + kGap + kDateCells + 1 + kMarkCells;
  columns.nameCells = width - columns.name - fixed;  // one blank column at the right edge
  columns.size = columns.name + columns.nameCells + 1;
  columns.sourceDate = columns.size + kSizeCells + kGap;
  columns.targetDate = columns.sourceDate + kDateCells + kGap;
  columns.mark = columns.targetDate + kDateCells + 1;
  columns.end = columns.mark + kMarkCells - 1;
  return columns;
}

std::string StepRowText(const Step& step, int width) {
  const StepColumns columns = StepColumnsFor(width);
  // The blank, the three cells of the box and the next blank fill columns 1 to 5, so the name
  // starts at columns.name.
  std::string row = " ";
  row += step.kind == StepKind::kSkip ? "   " : step.included ? "[+]" : "[ ]";
  row += ' ';
  const auto [name, used] = MiddleCut(step.name, static_cast<std::size_t>(columns.nameCells));
  row += name + std::string(static_cast<std::size_t>(columns.nameCells) - used, ' ') + ' ';
  const bool directory = step.sourceFound.directory && !step.sourceFound.symbolicLink;
  // OnDirectory says no to a skip, so a skipped directory needs its own test. A symbolic link to a
  // directory counts as no directory and shows a size.
  const bool noSize = OnDirectory(step) || (step.kind == StepKind::kSkip && directory);
  row += RightAligned(noSize ? "<DIR>" : FittedNumber(step.sourceFound.size, kSizeCells),
                      kSizeCells);
  row += std::string(kGap, ' ');
  // This is 42 cells at any width: two dates of 17, the gap of 2, a blank and the mark of 5. The
  // reason of a skip may take them all.
  const int rest = columns.end - columns.sourceDate + 1;
  if (step.kind == StepKind::kSkip) {
    row += Fitted(ReasonText(step), rest);
  } else {
    // Without a source, blanks of the same width keep the target's date in its column.
    std::string dates = step.sourceFound.exists ? DateAndTime(step.sourceFound.lastWrite)
                                                : std::string(kDateCells, ' ');
    dates += std::string(kGap, ' ');
    // "TO " starts in the target's date column, which leaves 20 cells for the new name before
    // Fitted cuts its end.
    if (step.kind == StepKind::kRename) {
      dates += "TO " + NewName(step);
    } else if (step.targetFound.exists) {
      dates += DateAndTime(step.targetFound.lastWrite) + ' ' +
               (step.targetNewer ? "NEWER" : step.targetOlder ? "OLDER" : "SAME");
    }
    row += Fitted(dates, rest);
  }
  return row + std::string(static_cast<std::size_t>(width - columns.end), ' ');
}

// `fromLeft` must be the conflict's step on the left, the one PreviewLines gives a row. The way
// from the right is sought by name through the whole plan.
std::string ConflictBox(const Plan& plan, const Step& fromLeft) {
  if (fromLeft.included) return "[>]";
  for (const Step& step : plan.steps) {
    if (step.role == SyncRole::kConflict && step.side == Side::kRight &&
        step.name == fromLeft.name && step.included) {
      return "[<]";
    }
  }
  return "[ ]";
}

std::string HeadingText(int width) {
  const StepColumns columns = StepColumnsFor(width);
  std::string row = std::string(static_cast<std::size_t>(columns.name - 1), ' ');
  row += Fitted("NAME", columns.nameCells) + ' ' + RightAligned("SIZE", kSizeCells);
  row += std::string(kGap, ' ') + Fitted("SOURCE", kDateCells) + std::string(kGap, ' ');
  // The heading spans the target's date, a blank and the mark, 23 cells, so the text ends at
  // columns.end as in a step row.
  row += Fitted("TARGET", kDateCells + 1 + kMarkCells);
  return row + std::string(static_cast<std::size_t>(width - columns.end), ' ');
}

}  // namespace sidewise
