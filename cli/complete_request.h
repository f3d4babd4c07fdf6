#ifndef BEXIL_CLI_COMPLETE_REQUEST_H_
#define BEXIL_CLI_COMPLETE_REQUEST_H_

#include <optional>
#include <span>
#include <string_view>

#include "base/status.h"
#include "cli/command.h"
#include "cli/resolve.h"

namespace cli {

// The request command that the completion scripts run at each TAB press,
// under either of its names (completion_protocol.h). It is no child of the
// root: findRequest recognises it where a run begins, and hands it the
// words after its name unparsed, as positionals. Its handler writes the
// candidates, one per line, and the directive line ":N" to standard output;
// no words, or a failed write, is its error.
extern const Command kRequestCommand;

// The request's resolution when the root's first word in `args` (as
// resolution finds it, firstWordAt) is one of the request's names: the path
// {root, kRequestCommand}, the name, and the other arguments in their
// order. nullopt for any other line.
std::optional<Resolution> findRequest(const Command& root, std::span<const std::string_view> args);

// The candidates for the last of `words` (the words after the program name,
// at least one), from the tree below `root`. On failure `*error` receives
// the reason and the answer is empty, with directive 0.
Completions completeRequest(const Command& root, std::span<const std::string_view> words,
                            base::Status* error);

}  // namespace cli

#endif  // BEXIL_CLI_COMPLETE_REQUEST_H_
