#ifndef BEXIL_BASE_LONG_PATH_H_
#define BEXIL_BASE_LONG_PATH_H_

#include <string>

namespace base {

// Windows' file calls refuse a path that reaches MAX_PATH (260 characters; a
// directory to be made already at 248, which leaves room for a short file
// name in it) unless the path comes in its extended form, "\\?\C:\..." or
// "\\?\UNC\server\share\...", which they take up to 32767 characters. The
// manifest's longPathAware lifts the limit only where the system's policy
// allows long paths; the extended form needs no policy. The system takes an
// extended path exactly as written, without its usual clean-up of the name,
// so it is made from the full path the system itself would work out.
//
// The name under which the file calls should get `path` (UTF-8). On Windows:
// `path` itself while its full path (made absolute against the working
// directory, as the system does) stays below 248 UTF-16 units; from there on,
// that full path in its extended form. A path the system already takes as
// written ("\\?\...", "\\.\..."), or whose full path can't be worked out,
// is returned unchanged, for the call itself to report on. Elsewhere `path`
// itself: the calls there take a path as it is, at any length the system
// allows.
#ifdef _WIN32
std::string longPathName(const std::string& path);
#else
inline const std::string& longPathName(const std::string& path) { return path; }
#endif

}  // namespace base

#endif  // BEXIL_BASE_LONG_PATH_H_
