#ifndef BEXIL_BASE_PATH_H_
#define BEXIL_BASE_PATH_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/file_system.h"
#include "base/status.h"

namespace base {

// The lexical form of `path`, worked out without looking at the file system:
// runs of slashes become one, "." elements go, an element followed by ".."
// goes with it, ".." right after the root goes, a trailing slash goes (but
// "/" stays), and an empty result is ".". On Windows "\" separates too, a
// volume name ("C:", "\\server\share") is kept in front, and the result is
// spelt with "\" (see path_syntax.h).
std::string cleanPath(std::string_view path);

// The non-empty parts joined with the platform's separator and cleaned; "."
// when all are empty.
std::string joinPath(std::initializer_list<std::string_view> parts);

// Makes sure `path` is a directory, creating it and its missing parents with
// permission bits `mode`. An existing directory (links followed) is left as it
// is; another process creating it at the same moment is not a failure. Fails
// with "mkdir P: not a directory" when P exists as something else, or
// "mkdir P: " and the system's text for the error, P being the directory
// whose creation failed (possibly a parent). Each directory it creates is
// synced into its parent, so that a change stored in it survives a power cut
// that follows.
Status makeDirectories(FileSystem& fs, const std::string& path, unsigned mode);

}  // namespace base

#endif  // BEXIL_BASE_PATH_H_
