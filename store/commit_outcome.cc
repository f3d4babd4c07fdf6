#include "store/commit_outcome.h"

#include <sqlite3.h>

namespace store {

CommitOutcome decideCommitOutcome(int extendedCode, bool commitBegun) {
  if (extendedCode == SQLITE_DONE || extendedCode == SQLITE_ROW) return CommitOutcome::kStored;
  // Before the commit hook the statement has changed nothing that lasts:
  // these same codes then come from rolling back a journal that another
  // process left, and the statement itself never ran.
  if (!commitBegun) return CommitOutcome::kFailed;
  switch (extendedCode) {
    // A commit removes its journal only after the changed pages are in the
    // file and synced; what can still fail afterwards is only giving up the
    // write lock. The lock goes when the process closes the file, which it
    // does at once, so nothing of that failure outlives the command.
    case SQLITE_IOERR_RDLOCK:
    case SQLITE_IOERR_UNLOCK:
      return CommitOutcome::kStored;
    // The journal is removed, and the sync of the directory that would make
    // the removal outlive a power cut failed. The change is in the file and
    // every later command sees it, but a power cut before the system writes
    // the directory out brings the journal back, and the next connection
    // rolls the change back. A reported success promises that the change
    // lasts, so the caller reports this as the failure it is; whoever
    // retries an add should first look whether the to-do is there.
    case SQLITE_IOERR_DIR_FSYNC:
      return CommitOutcome::kStoredNotYetDurable;
    default:
      return CommitOutcome::kFailed;
  }
}

}  // namespace store
