#ifndef BEXIL_CLI_SCRIPT_TEMPLATE_H_
#define BEXIL_CLI_SCRIPT_TEMPLATE_H_

#include <string>
#include <string_view>

namespace cli {

// Fills the placeholders that the completion scripts share:
//   @PROGRAM@             the program's name
//   @ID@                  the name with "-" and ":" made "_", for identifiers
//   @HEADER_NAME@         the name padded to 36 characters, for the header line
//   @REQUEST@             "__complete", or "__completeNoDesc" without descriptions
//   @ACTIVE_HELP_MARKER@  the prefix of active-help entries
//   @ACTIVE_HELP_VAR@     the program's active-help environment variable
//   @ERROR@ @NO_SPACE@ @NO_FILE_COMP@ @FILTER_FILE_EXT@ @FILTER_DIRS@ @KEEP_ORDER@
//                         the directive bits
std::string fillScriptTemplate(std::string_view text, std::string_view program,
                               bool descriptions);

}  // namespace cli

#endif  // BEXIL_CLI_SCRIPT_TEMPLATE_H_
