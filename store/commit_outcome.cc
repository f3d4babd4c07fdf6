#include "store/commit_outcome.h"

#include <sqlite3.h>

namespace store {
namespace {

// Whether a step that failed with `extendedCode` after SQLite began to
// commit has left the change in the file for good.
bool storedDespite(int extendedCode) {
  switch (extendedCode) {
    // A commit removes its journal only after the changed pages are in the
    // file and synced; what can still fail afterwards is only giving up the
    // write lock. The lock goes when the process closes the file, which it
    // does at once, so nothing of that failure outlives the command.
    case SQLITE_IOERR_RDLOCK:
    case SQLITE_IOERR_UNLOCK:
      return true;
    // The journal is removed, and the sync of the directory that would make
    // the removal outlive a power cut failed. The change is in the file and
    // every later command sees it, but a power cut before the system writes
    // the directory out brings the journal back, and the next connection
    // rolls the change back. That is no lasting change; whoever retries an
    // add should first look whether the to-do is there.
    case SQLITE_IOERR_DIR_FSYNC:
    default:
      return false;
  }
}

}  // namespace

CommitOutcome decideCommitOutcome(const StepReport& report) {
  if (report.stepCode == SQLITE_DONE || report.stepCode == SQLITE_ROW)
    return {.stored = true, .changedRows = report.countedRows};
  // Before the commit hook the statement has changed nothing that lasts:
  // the codes above then come from rolling back a journal that another
  // process left, and the statement itself never ran.
  if (report.commitBegun && storedDespite(report.extendedCode))
    return {.stored = true, .changedRows = report.watchedRows};
  return {.stored = false, .changedRows = 0};
}

}  // namespace store
