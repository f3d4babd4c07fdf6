#ifndef BEXIL_BASE_TRUTH_WORDS_H_
#define BEXIL_BASE_TRUTH_WORDS_H_

#include <optional>
#include <string_view>

namespace base {

// The twelve words that spell a truth value, the same wherever one is read:
// a boolean flag's value, a completion setting in the environment, a truth
// stored as text in the database.

// True for "1", "t", "T", "TRUE", "true" and "True"; false for "0", "f",
// "F", "FALSE", "false" and "False"; nothing for any other text, the empty
// one included.
constexpr std::optional<bool> truthWord(std::string_view text) {
  for (std::string_view word : {"1", "t", "T", "TRUE", "true", "True"})
    if (text == word) return true;
  for (std::string_view word : {"0", "f", "F", "FALSE", "false", "False"})
    if (text == word) return false;
  return std::nullopt;
}

}  // namespace base

#endif  // BEXIL_BASE_TRUTH_WORDS_H_
