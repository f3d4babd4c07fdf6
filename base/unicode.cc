#include "base/unicode.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// A run lo..hi (inclusive) of printable code points at or below U+FFFF; kept
// in 16 bits because nearly all text lives there and the table halves.
struct Range16 {
  uint16_t lo;
  uint16_t hi;
};

// A run lo..hi (inclusive) of printable code points above U+FFFF.
struct Range32 {
  char32_t lo;
  char32_t hi;
};

// Code points lo, lo+stride, ... up to hi whose simple lower-case form is the
// code point plus delta. Stride 2 covers the many blocks where capitals and
// small letters alternate; the code points in between then have no mapping.
struct LowerRun {
  char32_t lo;
  char32_t hi;
  int32_t delta;
  uint32_t stride;
};

#include "base/unicode_tables.inc"

// The lookups below rely on sorted, non-overlapping runs; a generator fault
// fails the build instead of giving wrong answers.
template <typename Run, size_t N>
constexpr bool sortedRuns(const Run (&runs)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (runs[i].hi < runs[i].lo) return false;
    if (i > 0 && runs[i].lo <= runs[i - 1].hi) return false;
  }
  return true;
}
static_assert(sortedRuns(kPrint16) && sortedRuns(kPrint32) && sortedRuns(kLower));

// The run whose lo is the greatest not above r, or nullptr when r lies before
// every run. The caller still checks r against that run's hi.
template <typename Run, size_t N>
const Run* runAtOrBefore(const Run (&runs)[N], char32_t r) {
  const Run* after = std::upper_bound(std::begin(runs), std::end(runs), r,
                                      [](char32_t v, const Run& run) { return v < run.lo; });
  return after == std::begin(runs) ? nullptr : after - 1;
}

constexpr DecodedRune kInvalid = {U'\uFFFD', 1, false};

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

DecodedRune decodeRune(std::string_view s) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(0);
  if (b0 < 0x80) return {b0, 1, true};
  // The allowed range of the second byte depends on the first: this is what
  // rules out overlong forms (E0, F0), surrogates (ED) and values past
  // U+10FFFF (F4) without decoding first.
  size_t size;
  unsigned char lo = 0x80, hi = 0xBF;
  char32_t r;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    size = 2;
    r = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    size = 3;
    r = b0 & 0x0Fu;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    size = 4;
    r = b0 & 0x07u;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return kInvalid;  // a continuation byte, C0, C1 or F5..FF
  }
  if (s.size() < size) return kInvalid;
  if (byte(1) < lo || byte(1) > hi) return kInvalid;
  for (size_t i = 1; i < size; ++i) {
    if (!isContinuation(byte(i))) return kInvalid;
    r = (r << 6) | (byte(i) & 0x3Fu);
  }
  return {r, size, true};
}

void appendRune(std::string& out, char32_t r) {
  // Out of contract, but writing U+FFFD keeps the output valid UTF-8.
  if (r > 0x10FFFF || (r >= 0xD800 && r <= 0xDFFF)) r = U'\uFFFD';
  const auto put = [&](char32_t v) { out += static_cast<char>(v); };
  if (r < 0x80) {
    put(r);
  } else if (r < 0x800) {
    put(0xC0 | (r >> 6));
    put(0x80 | (r & 0x3F));
  } else if (r < 0x10000) {
    put(0xE0 | (r >> 12));
    put(0x80 | ((r >> 6) & 0x3F));
    put(0x80 | (r & 0x3F));
  } else {
    put(0xF0 | (r >> 18));
    put(0x80 | ((r >> 12) & 0x3F));
    put(0x80 | ((r >> 6) & 0x3F));
    put(0x80 | (r & 0x3F));
  }
}

bool isPrint(char32_t r) {
  if (r < 0x80) return r >= 0x20 && r < 0x7F;
  if (r <= 0xFFFF) {
    const Range16* run = runAtOrBefore(kPrint16, r);
    return run != nullptr && r <= run->hi;
  }
  const Range32* run = runAtOrBefore(kPrint32, r);
  return run != nullptr && r <= run->hi;
}

char32_t toLower(char32_t r) {
  if (r < 0x80) return r >= 'A' && r <= 'Z' ? r + ('a' - 'A') : r;
  const LowerRun* run = runAtOrBefore(kLower, r);
  if (run == nullptr || r > run->hi || (r - run->lo) % run->stride != 0) return r;
  return static_cast<char32_t>(static_cast<int32_t>(r) + run->delta);
}

std::string toLower(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
      ++i;
      continue;
    }
    const DecodedRune d = decodeRune(s.substr(i));
    if (d.valid)
      appendRune(out, toLower(d.rune));
    else
      out += s[i];
    i += d.size;
  }
  return out;
}
