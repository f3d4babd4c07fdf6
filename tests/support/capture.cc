#include "tests/support/capture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tests/support/program.h"

namespace tests {

// The file is as long as the limit from the start (its pages are given only
// when written) and sealed against growing, so a write past the limit fails
// however the writer writes. The writers share the descriptor's offset,
// which tells how far they have written.
Capture::Capture() : fd_(memfd_create("bexil-capture", MFD_CLOEXEC | MFD_ALLOW_SEALING)) {
  if (fd_ < 0 || ftruncate(fd_, kOutputLimit) != 0 ||
      fcntl(fd_, F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SHRINK) != 0)
    ADD_FAILURE() << "cannot make a capture file: " << std::strerror(errno);
}

Capture::~Capture() {
  if (fd_ >= 0) close(fd_);
}

std::string Capture::contents() const {
  const off_t written = lseek(fd_, 0, SEEK_CUR);
  if (written < 0) return "";
  if (static_cast<size_t>(written) >= kOutputLimit) {
    ADD_FAILURE() << "more than " << kOutputLimit << " bytes were written to a capture";
    return "[the capture's limit of " + std::to_string(kOutputLimit) + " bytes was reached]\n";
  }
  std::string text(static_cast<size_t>(written), '\0');
  size_t at = 0;
  while (at < text.size()) {
    const ssize_t n = pread(fd_, text.data() + at, text.size() - at, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    at += static_cast<size_t>(n);
  }
  text.resize(at);
  return text;
}

CapturedStreams captureStandardStreams(const std::function<void()>& call) {
  const Capture out;
  const Capture err;
  const int saved[2] = {dup(STDOUT_FILENO), dup(STDERR_FILENO)};
  dup2(out.fd(), STDOUT_FILENO);
  dup2(err.fd(), STDERR_FILENO);
  call();
  dup2(saved[0], STDOUT_FILENO);
  dup2(saved[1], STDERR_FILENO);
  close(saved[0]);
  close(saved[1]);
  return {out.contents(), err.contents()};
}

}  // namespace tests
