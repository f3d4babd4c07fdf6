#include "base/path.h"

#include <vector>

#include "base/errno_text.h"
#include "base/path_syntax.h"

namespace base {

std::string cleanPath(std::string_view path) {
  const size_t volume = volumeLength(path);
  std::string out(path.substr(0, volume));
  for (char& c : out)
    if (isPathSeparator(c)) c = kPathSeparator;
  path.remove_prefix(volume);
  const bool rooted = !path.empty() && isPathSeparator(path[0]);
  std::vector<std::string_view> elems;
  size_t i = 0;
  while (i < path.size()) {
    size_t end = i;
    while (end < path.size() && !isPathSeparator(path[end])) ++end;
    std::string_view elem = path.substr(i, end - i);
    i = end + 1;
    if (elem.empty() || elem == ".") continue;
    if (elem == "..") {
      if (!elems.empty() && elems.back() != "..") {
        elems.pop_back();
        continue;
      }
      if (rooted) continue;  // "/.." is "/"
    }
    elems.push_back(elem);
  }
  if (rooted) out += kPathSeparator;
  for (size_t k = 0; k < elems.size(); ++k) {
    if (k > 0) out += kPathSeparator;
    out += elems[k];
  }
  if (!rooted && elems.empty()) out += '.';
  return out;
}

std::string joinPath(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += kPathSeparator;
    joined += part;
  }
  return joined.empty() ? "." : cleanPath(joined);
}

Status makeDirectories(FileSystem& fs, const std::string& path, unsigned mode) {
  switch (fs.stat(path)) {
    case FileSystem::Kind::kDirectory:
      return Status::OK();
    case FileSystem::Kind::kOther:
      return Status::Error("mkdir " + path + ": " + systemErrorText(ENOTDIR));
    case FileSystem::Kind::kMissing:
      break;
  }
  const size_t volume = volumeLength(path);
  size_t end = path.size();
  while (end > volume && isPathSeparator(path[end - 1])) --end;
  while (end > volume && !isPathSeparator(path[end - 1])) --end;
  // `end` now stands just after the separator before the last element; the
  // parent is everything before that separator, or the root, or the volume
  // (the current directory when there is none).
  const std::string parent = end > volume + 1    ? path.substr(0, end - 1)
                             : end == volume + 1 ? path.substr(0, end)
                             : volume > 0        ? path.substr(0, volume)
                                                 : ".";
  if (end > volume + 1) {
    Status made = makeDirectories(fs, parent, mode);
    if (!made.ok()) return made;
  }
  int err = fs.mkdir(path, mode);
  if (err == 0) {
    // The new entry lives in the parent's list until that is on the disk; the
    // database's own syncs cover only the entries inside the new directory.
    fs.syncDirectory(parent);
    return Status::OK();
  }
  if (fs.lstat(path) == FileSystem::Kind::kDirectory) return Status::OK();
  return Status::Error("mkdir " + path + ": " + systemErrorText(err));
}

}  // namespace base
