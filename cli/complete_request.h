#ifndef BEXIL_CLI_COMPLETE_REQUEST_H_
#define BEXIL_CLI_COMPLETE_REQUEST_H_

#include <span>
#include <string_view>

#include "base/status.h"
#include "cli/command.h"

namespace cli {

// The request command "__complete" that the completion scripts run at each
// TAB press, "__completeNoDesc" without descriptions. It is no child of the
// root: resolution recognises it by name as the root's first word, and
// hands it the words after it unparsed. Its handler writes the candidates,
// one per line, and the directive line ":N" to standard output; no words,
// or a failed write, is its error.
extern const Command kRequestCommand;

// Whether `word` is one of the request's two names.
bool isRequestName(std::string_view word);

// The candidates for the last of `words` (the words after the program name,
// at least one), from the tree below `root`. On failure `*error` receives
// the reason and the answer is empty, with directive 0.
Completions completeRequest(const Command& root, std::span<const std::string_view> words,
                            base::Status* error);

}  // namespace cli

#endif  // BEXIL_CLI_COMPLETE_REQUEST_H_
