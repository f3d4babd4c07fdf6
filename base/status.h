#ifndef BEXIL_BASE_STATUS_H_
#define BEXIL_BASE_STATUS_H_

#include <string>
#include <utility>

namespace base {

// The outcome of an operation that can fail. A failure carries the exact text
// the user is shown for it; nothing else (no code, no stack) is kept, because
// every caller either passes the text on unchanged or prints it.
class [[nodiscard]] Status {
 public:
  // A success.
  Status() = default;

  static Status OK() { return Status(); }
  static Status Error(std::string text) { return Status(std::move(text), true); }

  bool ok() const { return !failed_; }
  // The failure's text; empty for a success.
  const std::string& text() const { return text_; }

 private:
  Status(std::string text, bool failed) : text_(std::move(text)), failed_(failed) {}

  std::string text_;
  bool failed_ = false;
};

}  // namespace base

#endif  // BEXIL_BASE_STATUS_H_
