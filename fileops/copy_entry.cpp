/*
 * Runs the shared transfer with its last argument false and returns its outcome.
 */
#include "fileops/entry_operations.h"
#include "fileops/transfer_entry.h"

namespace sidewise {

Outcome CopyEntry(Files& files, DirList& from, DirList& to, const TransferRequest& request) {
  return TransferEntry(files, from, to, request, false).outcome;
}

}  // namespace sidewise
