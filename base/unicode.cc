#include "base/unicode.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "base/ascii.h"

namespace base {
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

// The run whose lo is the greatest not above c, or nullptr when c lies before
// every run. The caller still checks c against that run's hi.
template <typename Run, size_t N>
const Run* runAtOrBefore(const Run (&runs)[N], char32_t c) {
  const Run* after = std::upper_bound(std::begin(runs), std::end(runs), c,
                                      [](char32_t v, const Run& run) { return v < run.lo; });
  return after == std::begin(runs) ? nullptr : after - 1;
}

constexpr DecodedCodePoint kInvalid = {U'\uFFFD', 1, false};

// Code points below this are ASCII and encode as themselves, one byte each.
constexpr char32_t kAsciiEnd = 0x80;
// The largest code point, and the surrogates, which UTF-8 never encodes.
constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

// A continuation byte is 10xxxxxx: two tag bits, six bits of the code point.
constexpr unsigned char kContinuationTagMask = 0xC0;
constexpr unsigned char kContinuationTag = 0x80;
constexpr unsigned kContinuationBits = 6;
constexpr unsigned char kContinuationPayload = 0x3F;

}  // namespace

bool isContinuationByte(unsigned char b) { return (b & kContinuationTagMask) == kContinuationTag; }

DecodedCodePoint decodeCodePoint(std::string_view s) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(0);
  if (b0 < kAsciiEnd) return {b0, 1, true};
  // The allowed range of the second byte depends on the first: this is what
  // rules out overlong forms (E0, F0), surrogates (ED) and values past
  // U+10FFFF (F4) without decoding first.
  size_t size;
  unsigned char lo = 0x80, hi = 0xBF;
  char32_t c;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    size = 2;
    c = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    size = 3;
    c = b0 & 0x0Fu;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    size = 4;
    c = b0 & 0x07u;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return kInvalid;  // a continuation byte, C0, C1 or F5..FF
  }
  if (s.size() < size) return kInvalid;
  if (byte(1) < lo || byte(1) > hi) return kInvalid;
  for (size_t i = 1; i < size; ++i) {
    if (!isContinuationByte(byte(i))) return kInvalid;
    c = (c << kContinuationBits) | (byte(i) & kContinuationPayload);
  }
  return {c, size, true};
}

void appendCodePoint(std::string& out, char32_t c) {
  // Out of contract, but writing U+FFFD keeps the output valid UTF-8.
  if (c > kMaxCodePoint || (c >= kFirstSurrogate && c <= kLastSurrogate)) c = U'\uFFFD';
  if (c < kAsciiEnd) {
    out += static_cast<char>(c);
    return;
  }
  // The lead byte's tag tells how many continuation bytes follow; it carries
  // the bits of the code point that they leave over.
  const unsigned continuations = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
  constexpr unsigned char kLeadTags[] = {0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLeadTags[continuations] | (c >> (kContinuationBits * continuations)));
  for (unsigned k = continuations; k-- > 0;)
    out += static_cast<char>(kContinuationTag |
                             ((c >> (kContinuationBits * k)) & kContinuationPayload));
}

bool isPrint(char32_t c) {
  if (c < kAsciiEnd) return c >= 0x20 && c < 0x7F;
  if (c <= 0xFFFF) {
    const Range16* run = runAtOrBefore(kPrint16, c);
    return run != nullptr && c <= run->hi;
  }
  const Range32* run = runAtOrBefore(kPrint32, c);
  return run != nullptr && c <= run->hi;
}

char32_t toLower(char32_t c) {
  if (c < kAsciiEnd) return static_cast<char32_t>(toAsciiLower(static_cast<char>(c)));
  const LowerRun* run = runAtOrBefore(kLower, c);
  if (run == nullptr || c > run->hi || (c - run->lo) % run->stride != 0) return c;
  return static_cast<char32_t>(static_cast<int32_t>(c) + run->delta);
}

std::string toLower(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < kAsciiEnd) {
      out += toAsciiLower(static_cast<char>(b));
      ++i;
      continue;
    }
    const DecodedCodePoint d = decodeCodePoint(s.substr(i));
    if (d.valid)
      appendCodePoint(out, toLower(d.codePoint));
    else
      out += s[i];
    i += d.size;
  }
  return out;
}

}  // namespace base
