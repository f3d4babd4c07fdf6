#ifndef BEXIL_BASE_PATH_SYNTAX_H_
#define BEXIL_BASE_PATH_SYNTAX_H_

#include <cstddef>
#include <string_view>

namespace base {

// How the platform spells a path: which characters separate its elements,
// which one it prints, and what volume name may come first. Windows takes
// both "\" and "/" and prints "\"; its paths may start with a drive ("C:")
// or a network share ("\\server\share").

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
inline constexpr bool kWindowsPathSyntax = true;
#else
inline constexpr char kPathSeparator = '/';
inline constexpr bool kWindowsPathSyntax = false;
#endif

inline constexpr bool isPathSeparator(char c) {
  return c == '/' || (kWindowsPathSyntax && c == '\\');
}

// Length of the volume name at the start of `path`, 0 when there is none
// (always, on POSIX systems).
inline size_t volumeLength(std::string_view path) {
  if (!kWindowsPathSyntax) return 0;
  if (path.size() >= 2 && path[1] == ':') return 2;
  if (path.size() < 3 || !isPathSeparator(path[0]) || !isPathSeparator(path[1]) ||
      isPathSeparator(path[2]))
    return 0;
  // "\\server\share": up to the separator after the share's name.
  size_t at = 2;
  while (at < path.size() && !isPathSeparator(path[at])) ++at;
  if (at + 1 >= path.size()) return 0;
  ++at;
  while (at < path.size() && !isPathSeparator(path[at])) ++at;
  return at;
}

}  // namespace base

#endif  // BEXIL_BASE_PATH_SYNTAX_H_
