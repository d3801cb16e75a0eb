#pragma once
// A plan: the list of steps that one command will take on the disk, made
// before anything is written, shown to the user and carried out by one
// executor; and its journal: what each step then did. Plain data, so that
// the preview can draw a plan and the comparison model apply a journal.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dirmodel/dir_list.h"
#include "platform/files.h"
#include "platform/message_code.h"

namespace sidewise {

enum class StepKind {
  kMakeDirectory,    // `target` made, given `source`'s bits and date once its contents are in
  kCopyFile,         // `source` copied to the free name `target`
  kCopyLink,         // the link `source` copied as a link to the free name `target`
  kReplaceFile,      // `source` copied over the taken `target` (a file or a link), kept first
  kMove,             // `source` renamed to `target`, or copied there and then deleted
  kDeleteFile,       // `source` deleted (a file or a link), kept first
  kRemoveDirectory,  // the empty directory `source` removed (never kept)
  kRename,           // `source` renamed to `target` within its directory
  kRestore,          // a kept file put back: `source` in the trash, `target` where it was
  kSkip,             // shown but never done: a special file, or a fault the survey found
};

// What a step of a plan that makes one side like the other is there for.
enum class SyncRole : std::uint8_t {
  kNone,         // a step of any other plan
  kBring,        // copies what one side lacks or replaces what differs
  kNewerTarget,  // replaces a target newer than its source: out until taken in
  kExtra,        // deletes what only the target has, or a file against a directory:
                 // a mirror's, left out by an update
  kConflict,     // one way of a pair of one date that differs: out until its way is picked
};

// How a plan brings the sides in step.
enum class SyncMode : std::uint8_t {
  kNone,    // it does not: any other command
  kMirror,  // the target made like the source, its extra entries deleted
  kUpdate,  // ... its extra entries kept
  kBoth,    // each side given what the other has, the newer half over the older
};

// One step. Paths are full; `name` is what the user knows it by: the path
// below the side's directory ("css/site.css").
struct Step {
  StepKind kind = StepKind::kCopyFile;
  Side side = Side::kLeft;  // the side of `source`
  std::string name;
  std::string source;
  std::string target;        // empty for a delete or a directory removed
  FileIdentity sourceFound;  // `source` as the survey found it
  FileIdentity targetFound;  // `target` as the survey found it; `exists` when taken
  bool targetNewer = false;  // a taken target written later than its source
  bool targetOlder = false;  // ... earlier (neither: the same date)
  bool onTheWay = false;     // a directory made only to hold what a source needs
  bool included = true;      // false: the user left it out in the preview
  std::size_t origin = 0;    // the index of the command's source it belongs to (for marks)
  MessageCode fault = code::kOk;  // found by the survey: the step fails, nothing is tried
  SyncRole role = SyncRole::kNone;
};

struct Plan {
  std::string operation;    // "copy", "move", "delete", "rename", "undo"
  std::vector<Step> steps;  // in the order they are done: a directory made before its contents
  std::size_t origins = 0;  // the command's sources (entries marked or under the bar)
  // For each origin, the origin that does it: itself, or an origin directory
  // that holds it (a marked "a" and a marked "a/b.txt" of the tree view).
  std::vector<std::size_t> coveredBy;
  // A copy of many entries or of whole directories: once all of it is done,
  // the directories that took copies read as their sources do.
  bool datesAsSources = false;
  MessageCode refused = code::kOk;  // the whole plan is refused: nothing is done
  std::string refusedName;
  SyncMode sync = SyncMode::kNone;
  Side syncFrom = Side::kLeft;    // the source side of a mirror or an update
  std::size_t notCompared = 0;    // listed pairs of equal date and size, contents unknown
  std::size_t leftOut = 0;        // entries below a directory that the exclude patterns leave out
  bool redoes = false;  // an undo that takes back an undo: it does a command again
};

enum class StepResult {
  kDone,
  kSkipped,     // left out, a taken target left alone, or a special file
  kFailed,
  kNotReached,  // stopped (Esc, a signal) before it
};

// What one step did.
struct JournalEntry {
  Step step;  // what was asked
  StepResult result = StepResult::kNotReached;
  std::int64_t bytes = 0;          // written
  MessageCode fault = code::kOk;   // of a failure
  MessageCode nextFault = code::kOk;  // a second one: removing a temporary file after the first
  std::string keptAt;              // where the file it replaced or deleted went (the trash)
  std::string keptInfo;            // the trash's note on it (its .trashinfo)
  FileIdentity left;               // what the step left at its target (for undo's check)
};

struct Journal {
  std::string operation;      // "copy", "move", "delete", "rename", "undo"
  std::int64_t startedAt = 0; // seconds since the epoch
  std::vector<JournalEntry> entries;
  bool stopped = false;
  bool redoes = false;  // as its plan's
};

}  // namespace sidewise
