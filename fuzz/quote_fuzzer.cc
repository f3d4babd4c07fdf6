// The quoted forms that messages use for user input. Whatever the bytes,
// what quote(), quoteByte() and quoteWordList() print must be safe to show
// (valid UTF-8, no control or other non-printable character left bare) and
// must read back to exactly the input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/quote.h"
#include "base/unicode.h"
#include "fuzz/fuzz_options.h"

namespace fuzz {
namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // upper-case digits are not what quote() writes
}

// One item between the quotes: a byte shown as \xhh, or a character.
struct Item {
  char32_t value;
  bool isByte;
};

// Reads the quoted text that starts at `*at` (on its opening `delim`), checks
// that every character shown bare is printable and every escape is one that
// quote() may write, and leaves `*at` after the closing `delim`.
std::vector<Item> readQuoted(std::string_view text, size_t* at, char delim) {
  check(*at < text.size() && text[*at] == delim);
  std::vector<Item> items;
  size_t i = *at + 1;
  for (;;) {
    check(i < text.size());
    const char c = text[i];
    if (c == delim) break;
    if (c != '\\') {
      const base::DecodedCodePoint d = base::decodeCodePoint(text.substr(i));
      check(d.valid && base::isPrint(d.codePoint));
      items.push_back({d.codePoint, false});
      i += d.size;
      continue;
    }
    check(i + 1 < text.size());
    const char letter = text[i + 1];
    i += 2;
    // Letter, then the character it stands for.
    const std::string_view named = "a\ab\bf\fn\nr\rt\tv\v";
    if (letter == delim || letter == '\\') {
      items.push_back({static_cast<char32_t>(letter), false});
      continue;
    }
    if (const size_t k = named.find(letter); k != std::string_view::npos && k % 2 == 0) {
      items.push_back({static_cast<char32_t>(named[k + 1]), false});
      continue;
    }
    const size_t digits = letter == 'x' ? 2 : letter == 'u' ? 4 : letter == 'U' ? 8 : 0;
    check(digits != 0 && i + digits <= text.size());
    char32_t value = 0;
    for (size_t k = 0; k < digits; ++k) {
      const int v = hexValue(text[i + k]);
      check(v >= 0);
      value = value * 16 + static_cast<char32_t>(v);
    }
    i += digits;
    // Characters that have a shorter form or print as they are never take
    // a longer escape.
    if (letter == 'x') {
      check(value < 0x20 || value == 0x7F || value >= 0x80);
    } else {
      check(value >= 0x80 && !base::isPrint(value));
      check(letter == 'u' ? value <= 0xFFFF : value > 0xFFFF);
    }
    items.push_back({value, letter == 'x'});
  }
  *at = i + 1;
  return items;
}

// The bytes that `items`, read from quote(), stand for.
std::string bytesOf(const std::vector<Item>& items) {
  std::string bytes;
  for (const Item& item : items) {
    if (item.isByte)
      bytes += static_cast<char>(item.value);
    else
      base::appendCodePoint(bytes, item.value);
  }
  return bytes;
}

std::string readBackQuote(std::string_view quoted) {
  size_t at = 0;
  const std::string bytes = bytesOf(readQuoted(quoted, &at, '"'));
  check(at == quoted.size());
  return bytes;
}

// What quoteWordList() may show between back-quotes as it is.
bool canShowBare(std::string_view word) {
  for (size_t i = 0; i < word.size();) {
    const base::DecodedCodePoint d = base::decodeCodePoint(word.substr(i));
    if (!d.valid || d.codePoint == '`' || d.codePoint == 0x7F || d.codePoint == U'\uFEFF' ||
        (d.codePoint < 0x20 && d.codePoint != '\t'))
      return false;
    i += d.size;
  }
  return true;
}

std::vector<std::string> readBackWordList(std::string_view list) {
  check(list.size() >= 2 && list.front() == '[' && list.back() == ']');
  std::vector<std::string> words;
  size_t at = 1;
  while (at < list.size() - 1) {
    if (!words.empty()) {
      check(list[at] == ' ');
      ++at;
    }
    if (list[at] == '`') {
      const size_t end = list.find('`', at + 1);
      check(end != std::string_view::npos);
      words.emplace_back(list.substr(at + 1, end - at - 1));
      check(canShowBare(words.back()));
      at = end + 1;
    } else {
      words.push_back(bytesOf(readQuoted(list, &at, '"')));
      check(!canShowBare(words.back()));
    }
  }
  return words;
}

}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::discardOutputOfTarget(argc, argv);
  return 0;
}

// The first byte splits the rest into the words of a list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fuzz::check(fuzz::readBackQuote(base::quote(input)) == input);

  for (char c : input) {
    const unsigned char b = static_cast<unsigned char>(c);
    const std::string quoted = base::quoteByte(b);
    size_t at = 0;
    const std::vector<fuzz::Item> items = fuzz::readQuoted(quoted, &at, '\'');
    fuzz::check(at == quoted.size() && items.size() == 1 && items[0].value == b);
  }

  if (input.empty()) return 0;
  std::vector<std::string> words(1);
  for (char c : input.substr(1)) {
    if (c == input[0])
      words.emplace_back();
    else
      words.back() += c;
  }
  fuzz::check(fuzz::readBackWordList(base::quoteWordList(words)) == words);
  return 0;
}
