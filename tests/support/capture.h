#ifndef BEXIL_TESTS_SUPPORT_CAPTURE_H_
#define BEXIL_TESTS_SUPPORT_CAPTURE_H_

#include <functional>
#include <string>

// Output caught without a pipe: a stream of a started child, in memory
// (Capture, POSIX only), or this process's own standard streams around a
// call (captureStandardStreams, also on Windows, through files).

namespace tests {

// An anonymous file in memory that takes one stream, so that the writer
// never blocks on a full pipe. It takes at most kOutputLimit bytes
// (program.h): a write beyond that fails. Closed when the object dies.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  int fd() const { return fd_; }
  // Everything written to the file so far. When the writes reached the
  // limit: a test failure, and only a line that says so.
  std::string contents() const;

 private:
  int fd_ = -1;
};

// What a call wrote to this process's standard output and error.
struct CapturedStreams {
  std::string out;
  std::string err;
};

// Runs `call` with descriptors 1 and 2 on Captures and puts them back
// afterwards. Only what is written straight to the descriptors is caught:
// nothing that waits in a stdio or iostream buffer.
CapturedStreams captureStandardStreams(const std::function<void()>& call);

}  // namespace tests

#endif  // BEXIL_TESTS_SUPPORT_CAPTURE_H_
