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
    // every later command sees it; reporting a failure would make whoever
    // retries add the to-do twice, or be told that the to-do just removed
    // is not found. Only a power cut before the system writes the directory
    // out could still undo it: the very window that every commit has when
    // the directory is not synced at all, as SQLite's default settings do.
    case SQLITE_IOERR_DIR_FSYNC:
      return CommitOutcome::kStoredNotYetDurable;
    default:
      return CommitOutcome::kFailed;
  }
}

}  // namespace store
