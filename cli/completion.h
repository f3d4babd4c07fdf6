#ifndef BEXIL_CLI_COMPLETION_H_
#define BEXIL_CLI_COMPLETION_H_

#include <string>
#include <string_view>

#include "cli/command.h"

namespace cli {

// The `completion` command, with one child per shell (bash, zsh, fish and
// powershell), each printing its completion script. A program lists it
// among the root's children.
extern const Command kCompletionCommand;

// The completion script of `shell` ("bash", "zsh", "fish" or "powershell")
// for the program `program`; "" for another shell. The script asks the
// program itself for candidates by running `program REQUEST words...`,
// REQUEST being requestName(descriptions) (completion_protocol.h).
std::string completionScript(std::string_view shell, std::string_view program, bool descriptions);

}  // namespace cli

#endif  // BEXIL_CLI_COMPLETION_H_
