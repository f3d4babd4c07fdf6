#ifndef BEXIL_STORE_COMMIT_OUTCOME_H_
#define BEXIL_STORE_COMMIT_OUTCOME_H_

#include <cstdint>

namespace store {

// What SQLite reported while a statement's one step ran. SQLite reports a
// failure of the last steps of a commit as the statement's failure although
// the change is already in the file, so the step's result code alone does not
// say whether the change was stored, and its own row count is then lost.
struct StepReport {
  int stepCode = 0;          // what sqlite3_step returned
  int extendedCode = 0;      // the connection's extended result code after it
  bool commitBegun = false;  // the commit hook ran: SQLite began to commit
  int64_t countedRows = 0;   // sqlite3_changes after the step
  int64_t watchedRows = 0;   // rows the update hook saw change
};

// How the step ends for the caller.
struct CommitOutcome {
  // The change is in the file for good (or the statement changed nothing and
  // succeeded): reported as a success. Otherwise it is reported as the
  // failure SQLite recorded, which is also how a change ends that is in the
  // file but that a power cut could still undo: a success promises that the
  // change lasts.
  bool stored = false;
  int64_t changedRows = 0;  // rows the statement changed, when stored
};

// Decides the outcome of one step from what SQLite reported.
CommitOutcome decideCommitOutcome(const StepReport& report);

}  // namespace store

#endif  // BEXIL_STORE_COMMIT_OUTCOME_H_
