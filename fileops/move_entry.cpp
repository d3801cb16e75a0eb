#include <string>

#include "dirmodel/paths.h"
#include "fileops/entry_on_disk.h"
#include "fileops/entry_operations.h"
#include "fileops/transfer_entry.h"

namespace sidewise {

Outcome MoveEntry(Files& files, DirList& from, DirList& to, const TransferRequest& request) {
  TransferOutcome transfer = TransferEntry(files, from, to, request, true);
  Outcome& outcome = transfer.outcome;
  if (transfer.result != kCopyDone) return outcome;

  if (!transfer.renamed) {
    // The source goes only while it is still the file that was copied.
    const std::string path = DirectoryPart(from.path) + std::string(from[request.slot].name);
    FileIdentity now;
    outcome.message = transfer.copied.symbolicLink ? files.IdentifyName(path, now)
                                                   : files.Identify(path, now);
    if (outcome.message == code::kOk && !Unchanged(transfer.copied, now)) {
      outcome.message = code::kSourceChanged;
    }
    if (outcome.message == code::kOk) outcome.message = files.DeleteFile(path);
    if (outcome.message != code::kOk) return outcome;
  }

  // The target half shows the file now, so the row stays, and the bar with it.
  RemoveListed(from, request.slot);
  outcome.refreshed.reset();
  outcome.removed = EntryRef{request.side, request.slot};
  return outcome;
}

}  // namespace sidewise
