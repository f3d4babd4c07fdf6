#include "cmd/bexil/startup.h"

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
  const std::string dataDirectory = base::joinPath({home, ".bexil"});
  if (base::Status s = base::makeDirectories(base::realFileSystem(), dataDirectory, 0755); !s.ok())
    base::fatal(s.text());
  // The data directory's path is already clean, so the file's is too.
  return {.databasePath = dataDirectory + base::kPathSeparator + "todos.db"};
}

}  // namespace cmd
