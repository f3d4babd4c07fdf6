#ifndef BEXIL_CLI_COMPLETE_REQUEST_H_
#define BEXIL_CLI_COMPLETE_REQUEST_H_

#include <string>
#include <vector>

#include "base/status.h"
#include "cli/command.h"

namespace cli {

// The hidden request command "__complete" (alias "__completeNoDesc") that
// the completion scripts run at each TAB press. Its handler writes the
// candidates, one per line, and the directive line ":N" to standard output;
// a failed write is its error.
Command makeRequestCommand();

// The candidates for the last of `words` (the words after the program name,
// at least one), from the tree below `root`. On failure `*error` receives
// the reason and the answer is empty, with directive 0. Parses the flags of
// the command reached, so its values and given marks change.
Completions completeRequest(Command& root, const std::vector<std::string>& words,
                            base::Status* error);

}  // namespace cli

#endif  // BEXIL_CLI_COMPLETE_REQUEST_H_
