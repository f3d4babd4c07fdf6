#include "cmd/bexil/startup.h"

#include <string>
#include <utility>

#include "base/fatal.h"
#include "base/file_system.h"
#include "base/home_directory.h"
#include "base/path.h"
#include "base/path_syntax.h"

namespace cmd {

cli::ProgramState startUp() {
  // Without a home there is nowhere to keep the data, whatever the command.
  const std::string home = base::homeDirectory();
  if (home.empty()) base::fatal(base::kNoHomeDirectory);
  std::string path = base::joinPath({home, ".bexil"});
  if (base::Status s = base::makeDirectories(base::realFileSystem(), path, 0755); !s.ok())
    base::fatal(s.text());
  // The data directory's path is already clean, so the file's is too; it
  // grows in place, since a TAB press pays for every start-up.
  path += base::kPathSeparator;
  path += "todos.db";
  return {.databasePath = std::move(path)};
}

}  // namespace cmd
