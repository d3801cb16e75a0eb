#pragma once
// One line of the journal as it is read back: what a step did to the disk,
// in plain data, for the journal's screen (which cannot read the file) and
// for undo.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dirmodel/dir_list.h"
#include "dirmodel/plan.h"
#include "platform/files.h"
#include "platform/message_code.h"

namespace sidewise {

struct JournalRecord {
  bool readable = true;   // false: the line did not parse; only `file` and `line` hold
  std::string file;       // the file it was read from
  std::size_t line = 0;   // its line in that file, from 1
  std::string time;       // when it was written, "2027-01-31T14:05:09+01:00" (local, its offset)
  std::string started;    // when its command began, the same form
  std::string operation;  // "copy", "move", "delete", "rename", "undo"
  StepKind kind = StepKind::kCopyFile;
  Side side = Side::kLeft;
  std::string name;  // the names are the bytes on disk, whatever they are
  std::string source;
  std::string target;
  StepResult result = StepResult::kNotReached;
  std::int64_t bytes = 0;
  MessageCode fault = code::kOk;
  std::string keptAt;    // where the replaced or deleted file went (the trash); empty: nowhere
  std::string keptInfo;  // the trash's note on it
  // What the step left at its target (or at its source for a delete): whether
  // something is there, its device, inode, size and last write.
  FileIdentity left;
};

}  // namespace sidewise
