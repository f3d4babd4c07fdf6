#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <sys/stat.h>

#include <string>

#include "base/wide_text.h"
#include "tests/support/capture.h"
#include "tests/support/files.h"
#include "tests/support/program.h"
#include "tests/support/temp_dir.h"

namespace tests {
namespace {

// Points descriptor `fd` at a new file while it lives, and back when it
// dies. The C runtime's _dup2 moves the standard handle of descriptors 1
// and 2 along, so writes through either reach the file.
class Redirect {
 public:
  Redirect(int fd, const std::string& path) : fd_(fd), saved_(_dup(fd)) {
    const int file = _wopen(base::widen(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY,
                            _S_IREAD | _S_IWRITE);
    if (saved_ < 0 || file < 0 || _dup2(file, fd) != 0)
      ADD_FAILURE() << "cannot point descriptor " << fd << " at " << path;
    if (file >= 0) _close(file);
  }
  ~Redirect() {
    if (saved_ < 0) return;
    _dup2(saved_, fd_);
    _close(saved_);
  }
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;

 private:
  int fd_;
  int saved_;
};

// A file's bytes, or a failure and a line that says so when they passed
// the limit that a capture keeps on POSIX too.
std::string keptBytes(const std::string& path) {
  std::string text = readFile(path);
  if (text.size() >= kOutputLimit) {
    ADD_FAILURE() << "more than " << kOutputLimit << " bytes were written to a capture";
    return "[the capture's limit of " + std::to_string(kOutputLimit) + " bytes was reached]\n";
  }
  return text;
}

}  // namespace

// Windows has no file in memory to seal: the streams go to files in a
// fresh directory, read once the call has returned.
CapturedStreams captureStandardStreams(const std::function<void()>& call) {
  const TempDir dir;
  const std::string out = dir.path() + "\\out";
  const std::string err = dir.path() + "\\err";
  {
    const Redirect toOut(1, out);
    const Redirect toErr(2, err);
    call();
  }
  return {keptBytes(out), keptBytes(err)};
}

}  // namespace tests
