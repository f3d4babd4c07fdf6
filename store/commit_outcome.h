#ifndef BEXIL_STORE_COMMIT_OUTCOME_H_
#define BEXIL_STORE_COMMIT_OUTCOME_H_

namespace store {

// What a statement's one step left in the database file. SQLite reports a
// failure of the last steps of a commit as the statement's failure although
// the change is already in the file, so the step's result code alone does not
// say whether the change was stored.
enum class CommitOutcome {
  // Nothing of the statement is in the file (or will be, once the next
  // connection has rolled back what it left).
  kFailed,
  // The change is in the file for good.
  kStored,
  // The change is in the file and every later command sees it; only a
  // power cut before the system writes out the data directory could still
  // bring back the journal and undo it. Reported as a failure, since a
  // success promises that the change lasts.
  kStoredNotYetDurable,
};

// Decides the outcome from the step's result code (SQLITE_DONE or
// SQLITE_ROW for a step that succeeded, else the connection's extended
// result code) and whether SQLite had begun to commit the statement's
// transaction (its commit hook ran).
CommitOutcome decideCommitOutcome(int extendedCode, bool commitBegun);

}  // namespace store

#endif  // BEXIL_STORE_COMMIT_OUTCOME_H_
