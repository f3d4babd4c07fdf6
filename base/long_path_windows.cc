#include "base/long_path.h"

#include <windows.h>

#include <string_view>

#include "base/wide_text.h"

namespace base {
namespace {

// The shortest length that a file call refuses in the usual form: the
// directory's, in CreateDirectoryW. Every name the program derives from a
// shorter one (the database's journal, 8 more) stays within MAX_PATH.
constexpr size_t kShortPathLimit = MAX_PATH - 12;

// Forms the system takes as written: extended paths and devices.
bool isVerbatim(std::wstring_view path) {
  return path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\");
}

// "C:\..." or "\\server\...", either separator: a path whose full path
// the system makes only by cleaning it up (".." and "." steps, doubled
// separators, trailing dots and blanks), which never lengthens it.
bool isFullyQualified(std::wstring_view path) {
  const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  if (path.size() >= 2 && separator(path[0]) && separator(path[1])) return true;
  return path.size() >= 3 && path[1] == L':' && separator(path[2]);
}

}  // namespace

std::string longPathName(const std::string& path) {
  const std::wstring wide = widen(path);
  if (isVerbatim(wide)) return path;
  // The common case, and one that every start-up meets: a short absolute
  // path needs no call to tell that it stays short.
  if (wide.size() < kShortPathLimit && isFullyQualified(wide)) return path;
  // The wide GetFullPathNameW only works on text and the working directory,
  // and takes and gives paths of any length.
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  if (full.size() < kShortPathLimit) return path;
  if (isVerbatim(full)) return narrow(full);
  // "\\server\share\..." is "\\?\UNC\server\share\...".
  if (full.starts_with(L"\\\\")) return narrow(L"\\\\?\\UNC\\" + full.substr(2));
  return narrow(L"\\\\?\\" + full);
}

}  // namespace base
