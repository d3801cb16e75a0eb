#pragma once
// One entry copied into its target's place without ever leaving a half-made
// target: the contents (or a symbolic link) go to a temporary name in the
// target's directory, renamed onto the target only when every step succeeded.

#include <functional>
#include <string>

#include "platform/files.h"

namespace sidewise {

// Where one entry goes.
struct CopyEnds {
  std::string sourcePath;
  std::string targetDirectory;  // ends in "/"
  std::string targetPath;
  bool targetOnDisk = false;  // the target name is taken: it is replaced
  // Set: called once the copy is whole, to move the taken target away (to
  // the trash); the copy then takes the free name, or replaces the target
  // when it was not moved (`movedAway` false). A fault leaves the target.
  std::function<MessageCode(bool& movedAway)> beforeReplace;
};

// What a copy step did: 0 or the fault, and a second fault of removing the
// temporary file (shown after the first).
struct CopyStep {
  MessageCode fault = code::kOk;
  MessageCode discardFault = code::kOk;
};

// Copies a regular file's contents, permission bits and date to the nanosecond;
// `copied` receives the source as it was when opened. A failed or stopped copy
// (code::kCopyStopped from the progress hook), and one whose source changed
// while it was copied (code::kSourceChangedDuringCopy: another size, last
// write or file), leaves an old target as it was.
[[nodiscard]] CopyStep CopyFileThroughTemporary(Files& files, const CopyEnds& ends,
                                                const CopyProgress& progress,
                                                FileIdentity& copied);

// Copies a symbolic link as a link: the same text and the link's own date,
// never what it points to.
[[nodiscard]] CopyStep CopyLinkThroughTemporary(Files& files, const CopyEnds& ends);

}  // namespace sidewise
