// The Windows lock holder: another Windows program with a connection to the
// database, as the Windows stage's robustness tests need it. The Linux
// harness starts it under wine in place of its forked child (see
// tests/support/lock_holder.h), so the locks bexil.exe meets are taken as a
// Windows program takes them, through LockFileEx.
//
//   lock_holder DBPATH SQL
//
// Runs SQL, which leaves a transaction open, and answers on standard output
// with a newline (ready) or SQLite's reason and a newline; then waits for a
// byte on standard input, commits, and exits with 0, or 1 when the commit
// failed. Killed meanwhile, it leaves its transaction unfinished.

#include <windows.h>

#include <string>

#include "tests/support/connection.h"

namespace {

void writeOut(const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    writeOut("usage: lock_holder DBPATH SQL\n");
    return 2;
  }
  tests::Connection connection(argv[1]);
  std::string error = connection.error();
  if (error.empty()) error = connection.exec(argv[2]);
  writeOut(error + "\n");
  if (!error.empty()) return 1;
  char command = 0;
  DWORD read = 0;
  ReadFile(GetStdHandle(STD_INPUT_HANDLE), &command, 1, &read, nullptr);
  return connection.exec("COMMIT").empty() ? 0 : 1;
}
