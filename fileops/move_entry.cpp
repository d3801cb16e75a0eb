#include <string>

#include "dirmodel/paths.h"
#include "fileops/entry_on_disk.h"
#include "fileops/entry_operations.h"
#include "fileops/transfer_entry.h"

namespace sidewise {

Outcome MoveEntry(Files& files, DirList& from, DirList& to, const TransferRequest& request) {
  TransferOutcome transfer = TransferEntry(files, from, to, request, true);
  Outcome& outcome = transfer.outcome;
  // A source that changed since it was listed stays, beside its copy.
  if (transfer.result != kCopyDone || !transfer.renamed) return outcome;
  // The target half shows the file now, so the row stays, and the bar with it.
  RemoveListed(from, request.slot);
  outcome.refreshed.reset();
  outcome.removed = EntryRef{request.side, request.slot};
  return outcome;
}

}  // namespace sidewise
