// The path rules of start-up: cleanPath, joinPath and makeDirectories.
// Cleaning must keep where a path leads and give its one normal form;
// joining must be cleaning of the joined parts; and creating a directory
// with its parents, on a file system in memory, must end with the directory
// there or with an error that names it or one of its parents.
//
// Input: a path, optionally followed by a NUL and a path to make a file at
// first, and by a NUL and a byte choosing the file-system call that fails.
// For joining, the NUL-separated parts are the parts.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/path.h"
#include "fuzz/fuzz_options.h"

namespace fuzz {
namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// The texts between slashes, empty ones included.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const size_t end = text.find(separator);
    pieces.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

// Where `path` leads, read lexically: "/" or the number of levels it climbs
// above its starting directory, then the names below that.
std::vector<std::string> destination(std::string_view path) {
  const bool rooted = path.starts_with('/');
  size_t climbed = 0;
  std::vector<std::string> names;
  for (std::string_view e : split(path, '/')) {
    if (e.empty() || e == ".") continue;
    if (e != "..") {
      names.emplace_back(e);
    } else if (!names.empty()) {
      names.pop_back();
    } else if (!rooted) {
      ++climbed;
    }
  }
  names.insert(names.begin(), rooted ? "/" : std::to_string(climbed));
  return names;
}

void checkCleaned(std::string_view path) {
  const std::string clean = base::cleanPath(path);
  check(base::cleanPath(clean) == clean);
  check(destination(clean) == destination(path));
  check(clean.starts_with('/') == path.starts_with('/'));
  check(clean == "/" || clean == "." || !clean.ends_with('/'));
  check(clean.find("//") == std::string::npos);
  std::string_view below = clean;
  if (below.starts_with('/')) below.remove_prefix(1);
  bool named = false;
  for (std::string_view e : split(below, '/')) {
    check(!e.empty() || clean == "/");
    check(e != "." || clean == ".");
    // ".." only opens a relative path: never after a name or the root.
    if (e == "..") check(!named && !clean.starts_with('/'));
    if (e != "..") named = true;
  }
}

void checkJoined(const std::vector<std::string_view>& parts) {
  std::string joined;
  const size_t used = std::min<size_t>(parts.size(), 3);
  for (size_t i = 0; i < used; ++i) {
    if (parts[i].empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += parts[i];
  }
  const std::string expected = joined.empty() ? "." : base::cleanPath(joined);
  if (used == 1) check(base::joinPath({parts[0]}) == expected);
  if (used == 2) check(base::joinPath({parts[0], parts[1]}) == expected);
  if (used == 3) check(base::joinPath({parts[0], parts[1], parts[2]}) == expected);
  // Start-up's joins: whatever HOME is, the database path is the data
  // directory's, then "/todos.db", and the data directory ends in ".bexil".
  const std::string dataDir = base::joinPath({parts[0], ".bexil"});
  check(dataDir == ".bexil" || dataDir.ends_with("/.bexil"));
  check(base::joinPath({dataDir, "todos.db"}) == dataDir + "/todos.db");
}

// A file system in memory that follows paths component by component, as the
// kernel does; "/work" is the working directory.
struct MemoryFileSystem final : base::FileSystem {
  std::map<std::string, Kind> entries{{"/", Kind::kDirectory}, {"/work", Kind::kDirectory}};
  int failingCall = -1;  // the call, counted from 0, at which mkdir fails with EACCES
  int calls = 0;

  // Follows `names` from the start of `path`. Returns where they lead, or ""
  // when a component on the way is missing (*error ENOENT) or not a
  // directory (ENOTDIR).
  std::string follow(const std::string& path, const std::vector<std::string_view>& names,
                     int* error) const {
    std::string at = path.starts_with('/') ? "/" : "/work";
    for (std::string_view e : names) {
      const auto found = entries.find(at);
      if (found == entries.end() || found->second != Kind::kDirectory) {
        *error = found == entries.end() ? ENOENT : ENOTDIR;
        return "";
      }
      if (e == "..") {
        at = parentOf(at);
      } else if (e != ".") {
        at = (at == "/" ? "" : at) + "/" + std::string(e);
      }
    }
    return at;
  }
  static std::string parentOf(const std::string& at) {
    return at.substr(0, std::max<size_t>(1, at.rfind('/')));
  }
  static std::vector<std::string_view> namesOf(const std::string& path) {
    std::vector<std::string_view> names = split(path, '/');
    std::erase(names, std::string_view());
    return names;
  }

  Kind stat(const std::string& path) override {
    ++calls;
    int error = 0;
    const std::string at = follow(path, namesOf(path), &error);
    const auto found = entries.find(at);
    return path.empty() || found == entries.end() ? Kind::kMissing : found->second;
  }
  Kind lstat(const std::string& path) override { return stat(path); }
  // Only a directory that exists is ever synced.
  void syncDirectory(const std::string& path) override { check(stat(path) == Kind::kDirectory); }
  int mkdir(const std::string& path, unsigned) override {
    if (calls++ == failingCall) return EACCES;
    std::vector<std::string_view> names = namesOf(path);
    if (path.empty()) return ENOENT;
    if (names.empty() || names.back() == "." || names.back() == "..") return EEXIST;
    const std::string_view last = names.back();
    names.pop_back();
    int error = 0;
    const std::string parent = follow(path, names, &error);
    if (parent.empty()) return error;
    const auto found = entries.find(parent);
    if (found == entries.end()) return ENOENT;
    if (found->second != Kind::kDirectory) return ENOTDIR;
    const std::string at = (parent == "/" ? "" : parent) + "/" + std::string(last);
    if (entries.contains(at)) return EEXIST;
    entries[at] = Kind::kDirectory;
    return 0;
  }
};

void checkMadeDirectories(const std::vector<std::string_view>& parts) {
  const std::string path(parts[0]);
  MemoryFileSystem fs;
  if (parts.size() > 1) {
    const std::string file(parts[1]);
    int error = 0;
    const std::string at = fs.follow(file, MemoryFileSystem::namesOf(file), &error);
    if (!at.empty() && !fs.entries.contains(at) &&
        fs.entries.contains(MemoryFileSystem::parentOf(at)))
      fs.entries[at] = base::FileSystem::Kind::kOther;
  }
  if (parts.size() > 2 && !parts[2].empty())
    fs.failingCall = static_cast<unsigned char>(parts[2][0]) % 64;

  const base::Status made = base::makeDirectories(fs, path, 0755);
  // Each element of the path costs at most a stat, a mkdir and an lstat.
  check(fs.calls <= 3 * static_cast<int>(split(path, '/').size()));
  if (made.ok()) {
    check(fs.stat(path) == base::FileSystem::Kind::kDirectory);
    return;
  }
  const std::string& text = made.text();
  const size_t reason = text.rfind(": ");
  check(text.starts_with("mkdir ") && reason != std::string::npos && reason >= 6);
  check(path.starts_with(text.substr(6, reason - 6)));
}

}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::discardOutputOfTarget(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Longer paths add nothing but time.
  if (size > 256) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> parts = fuzz::split(input, '\0');
  fuzz::checkCleaned(input);
  for (std::string_view part : parts) fuzz::checkCleaned(part);
  fuzz::checkJoined(parts);
  fuzz::checkMadeDirectories(parts);
  return 0;
}
