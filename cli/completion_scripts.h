#ifndef BEXIL_CLI_COMPLETION_SCRIPTS_H_
#define BEXIL_CLI_COMPLETION_SCRIPTS_H_

#include <string>
#include <string_view>

namespace cli {

// The completion script of each shell for the program `program`. Each
// script asks the program itself for candidates by running
// `program REQUEST words...`, REQUEST being "__complete", or
// "__completeNoDesc" when `descriptions` is false.
std::string bashCompletionScript(std::string_view program, bool descriptions);
std::string zshCompletionScript(std::string_view program, bool descriptions);
std::string fishCompletionScript(std::string_view program, bool descriptions);
std::string powershellCompletionScript(std::string_view program, bool descriptions);

}  // namespace cli

#endif  // BEXIL_CLI_COMPLETION_SCRIPTS_H_
