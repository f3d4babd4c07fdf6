#include "base/path.h"

#include <vector>

#include "base/errno_text.h"

namespace base {

std::string cleanPath(std::string_view path) {
  const bool rooted = path.starts_with('/');
  std::vector<std::string_view> elems;
  size_t i = 0;
  while (i < path.size()) {
    size_t end = path.find('/', i);
    if (end == std::string_view::npos) end = path.size();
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
  std::string out = rooted ? "/" : "";
  for (size_t k = 0; k < elems.size(); ++k) {
    if (k > 0) out += '/';
    out += elems[k];
  }
  return out.empty() ? "." : out;
}

std::string joinPath(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += '/';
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
  size_t end = path.size();
  while (end > 0 && path[end - 1] == '/') --end;
  while (end > 0 && path[end - 1] != '/') --end;
  // `end` now stands just after the slash before the last element; the parent
  // is everything before that slash.
  const std::string parent = end > 1 ? path.substr(0, end - 1) : end == 1 ? "/" : ".";
  if (end > 1) {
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
