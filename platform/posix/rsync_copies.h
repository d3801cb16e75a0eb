#pragma once
// Copies between this host and another through rsync over the remote shell's
// master connection: the files of one source directory, target directory and
// host go in one rsync run, their names in a NUL-separated list of
// --files-from, never on a command line a shell splits.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/message_code.h"
#include "platform/posix/remote_shell.h"

namespace sidewise {

// Copies each pair's source to its target (one end "host:/path", the other a
// local path, both of one name), as Files::CopyBetweenHosts says; `watch`
// is told each file that arrives (a line of --out-format), the bytes of the
// one under way (rsync's --info=progress2), and asked every tenth of a second
// while neither comes; `replacing` false: a target that exists is left alone
// (--ignore-existing). Returns 0 or the code of what ended a run.
[[nodiscard]] MessageCode CopyThroughRsync(
    RemoteShell& shell, const std::vector<std::pair<std::string, std::string>>& copies,
    bool replacing, const HostCopyWatch& watch);

// The words of the rsync run that copies the names listed in the file `list`
// from the directory `from` into the directory `to` (either "host:/dir/"),
// with the remote shell `rsh`; its temporary files in `temporaryDirectory`
// when one is given (a local target's), else beside each target.
[[nodiscard]] std::vector<std::string> RsyncWords(const std::string& rsh, const std::string& list,
                                                  const std::string& from, const std::string& to,
                                                  bool replacing,
                                                  const std::string& temporaryDirectory = {});

}  // namespace sidewise
