#include "tests/robustness/power_cut_states.h"

#include <algorithm>
#include <limits>
#include <random>
#include <unordered_set>
#include <utility>

namespace tests {

namespace {

using Kind = FileOp::Kind;

// A file's bytes: those on the disk since its last sync, and the file as it
// stood after each later write or truncate, with the pages each one wrote.
struct Contents {
  std::string synced;
  std::vector<std::string> images;
  std::vector<std::pair<size_t, size_t>> pagesWritten;  // [first, end); empty for a truncate

  const std::string& current() const { return images.empty() ? synced : images.back(); }
};

// A name in the directory.
struct Entry {
  bool exists = false;
  int unsyncedChanges = 0;  // creates and unlinks since the directory's last sync
  Contents now;             // while it exists
  Contents unlinked;        // what it held, while its unlink is not synced
};

using Entries = std::map<std::string, Entry>;

// The name of `path` inside `dir`, or "" when it lies elsewhere.
std::string nameIn(std::string_view dir, const std::string& path) {
  if (path.size() <= dir.size() + 1 || !path.starts_with(dir) || path[dir.size()] != '/') return {};
  std::string name = path.substr(dir.size() + 1);
  return name.find('/') == std::string::npos ? name : std::string();
}

// Applies one operation; "" or why the model does not cover it.
std::string apply(const FileOp& op, std::string_view dir, size_t pageSize, Entries* entries) {
  if (op.kind == Kind::kPrint || op.kind == Kind::kExec) return {};
  if (op.kind == Kind::kDirSync) {
    if (op.path != dir) return "a sync of another directory: " + op.path;
    for (auto& [name, entry] : *entries) {
      entry.unsyncedChanges = 0;
      entry.unlinked = {};
    }
    return {};
  }
  const std::string name = nameIn(dir, op.path);
  if (name.empty()) return "a file outside the directory: " + op.path;
  Entry& entry = (*entries)[name];
  if (op.kind == Kind::kCreate) {
    if (entry.exists) return "a create of an existing file: " + name;
    entry.exists = true;
    entry.now = {};
    ++entry.unsyncedChanges;
    return {};
  }
  if (!entry.exists) return "an operation on a missing file: " + name;
  Contents& contents = entry.now;
  switch (op.kind) {
    case Kind::kWrite: {
      if (op.offset < 0) return "a write at a negative offset";
      const auto offset = static_cast<size_t>(op.offset);
      std::string image = contents.current();
      if (image.size() < offset + op.bytes.size()) image.resize(offset + op.bytes.size(), '\0');
      image.replace(offset, op.bytes.size(), op.bytes);
      contents.images.push_back(std::move(image));
      const size_t first = offset / pageSize;
      const size_t end = op.bytes.empty() ? first : (offset + op.bytes.size() - 1) / pageSize + 1;
      contents.pagesWritten.emplace_back(first, end);
      return {};
    }
    case Kind::kTruncate: {
      if (op.offset < 0) return "a truncate to a negative size";
      std::string image = contents.current();
      image.resize(static_cast<size_t>(op.offset), '\0');
      contents.images.push_back(std::move(image));
      contents.pagesWritten.emplace_back(0, 0);
      return {};
    }
    case Kind::kSync:
      contents.synced = contents.current();
      contents.images.clear();
      contents.pagesWritten.clear();
      return {};
    case Kind::kDelete:
      entry.unlinked = std::move(entry.now);
      entry.now = {};
      entry.exists = false;
      ++entry.unsyncedChanges;
      return {};
    default:
      return "an operation of unknown kind";
  }
}

// The ways one name can be found after a cut. Each way is a choice per
// dimension: whether the name is there (only while a create or unlink of it
// is unsynced), the file's length, and for each page written since the last
// sync which version of it.
struct Choices {
  std::string name;
  bool presenceOpen = false;  // two outcomes: 0 as at the last directory sync, 1 as now
  bool presentNow = false;
  const Contents* contents = nullptr;  // of the file that is there when it is there
  std::vector<size_t> sizes;
  std::vector<std::pair<size_t, std::vector<size_t>>> pages;  // page, the images that wrote it

  size_t dimensions() const { return 1 + 1 + pages.size(); }
  size_t radix(size_t dimension) const {
    if (dimension == 0) return presenceOpen ? 2 : 1;
    if (dimension == 1) return sizes.size();
    return 1 + pages[dimension - 2].second.size();
  }
};

Choices choicesFor(const std::string& name, const Entry& entry) {
  Choices c;
  c.name = name;
  c.presenceOpen = entry.unsyncedChanges == 1;
  c.presentNow = entry.exists;
  c.contents = entry.exists ? &entry.now : &entry.unlinked;
  const Contents& contents = *c.contents;
  c.sizes.push_back(contents.synced.size());
  std::map<size_t, std::vector<size_t>> pages;
  for (size_t i = 0; i < contents.images.size(); ++i) {
    c.sizes.push_back(contents.images[i].size());
    for (size_t page = contents.pagesWritten[i].first; page < contents.pagesWritten[i].second;
         ++page)
      pages[page].push_back(i);
  }
  std::sort(c.sizes.begin(), c.sizes.end());
  c.sizes.erase(std::unique(c.sizes.begin(), c.sizes.end()), c.sizes.end());
  c.pages.assign(pages.begin(), pages.end());
  return c;
}

// The file that `choice` (one value per dimension of `c`) leaves, or
// nothing when it leaves no file of that name.
bool build(const Choices& c, const size_t* choice, size_t pageSize, std::string* bytes) {
  const bool present =
      c.presenceOpen ? choice[0] == 1 ? c.presentNow : !c.presentNow : c.presentNow;
  if (!present) return false;
  const Contents& contents = *c.contents;
  const size_t size = c.sizes[choice[1]];
  *bytes = contents.synced;
  bytes->resize(size, '\0');
  for (size_t i = 0; i < c.pages.size(); ++i) {
    const size_t version = choice[2 + i];
    if (version == 0) continue;
    const std::string& image = contents.images[c.pages[i].second[version - 1]];
    const size_t begin = c.pages[i].first * pageSize;
    for (size_t at = begin; at < std::min(begin + pageSize, size); ++at)
      (*bytes)[at] = at < image.size() ? image[at] : '\0';
  }
  return true;
}

// Every outcome of one cut, or a seeded sample of them, each handed to `take`.
template <typename Take>
bool forEachOutcome(const std::vector<Choices>& all, const ReplayLimits& limits, uint64_t seed,
                    Take take) {
  std::vector<size_t> radix;
  for (const Choices& c : all)
    for (size_t d = 0; d < c.dimensions(); ++d) radix.push_back(c.radix(d));
  uint64_t total = 1;
  for (size_t r : radix)
    total = total > std::numeric_limits<uint64_t>::max() / r ? std::numeric_limits<uint64_t>::max()
                                                             : total * r;
  std::vector<size_t> choice(radix.size(), 0);
  if (total <= limits.enumerateUpTo) {
    for (uint64_t n = 0; n < total; ++n) {
      uint64_t rest = n;
      for (size_t d = 0; d < radix.size(); ++d) {
        choice[d] = static_cast<size_t>(rest % radix[d]);
        rest /= radix[d];
      }
      take(choice);
    }
    return false;
  }
  take(choice);  // nothing after the syncs, the names as at the directory sync
  for (size_t d = 0; d < radix.size(); ++d) choice[d] = radix[d] - 1;
  take(choice);  // the latest of everything
  std::mt19937_64 random(seed);
  for (size_t n = 0; n < limits.samples; ++n) {
    for (size_t d = 0; d < radix.size(); ++d) choice[d] = static_cast<size_t>(random() % radix[d]);
    take(choice);
  }
  return true;
}

// Tells states apart; with a few thousand states, two that differ share a
// hash with a chance of about one in 10^12.
uint64_t hashOf(const Disk& disk, bool afterSuccess) {
  uint64_t hash = afterSuccess ? 1 : 2;
  for (const auto& [name, bytes] : disk) {
    hash = hash * 1099511628211u ^ std::hash<std::string>{}(name);
    hash = hash * 1099511628211u ^ std::hash<std::string>{}(bytes);
  }
  return hash;
}

}  // namespace

Replay replay(const Disk& before, const std::vector<FileOp>& ops, std::string_view dir,
              const std::function<void(const CrashState&)>& visit, const ReplayLimits& limits) {
  Replay result;
  Entries entries;
  for (const auto& [name, bytes] : before) {
    Entry& entry = entries[name];
    entry.exists = true;
    entry.now.synced = bytes;
  }
  size_t printedAt = ops.size();
  for (size_t i = 0; i < ops.size() && printedAt == ops.size(); ++i)
    if (ops[i].kind == Kind::kPrint && ops[i].offset == 1) printedAt = i;

  std::unordered_set<uint64_t> seen;
  for (size_t cut = 0; cut <= ops.size(); ++cut) {
    if (cut > 0) {
      result.error = apply(ops[cut - 1], dir, limits.pageSize, &entries);
      if (!result.error.empty()) return result;
    }
    std::vector<Choices> all;
    for (const auto& [name, entry] : entries) {
      if (entry.unsyncedChanges > 1) {
        result.error = "more than one unsynced create or unlink of " + name;
        return result;
      }
      if (entry.exists || entry.unsyncedChanges == 1) all.push_back(choicesFor(name, entry));
    }
    const bool afterSuccess = cut > printedAt;
    ++result.cuts;
    const bool sampled = forEachOutcome(all, limits, limits.seed + cut, [&](const auto& choice) {
      Disk disk;
      const size_t* at = choice.data();
      for (const Choices& c : all) {
        std::string bytes;
        if (build(c, at, limits.pageSize, &bytes)) disk.emplace(c.name, std::move(bytes));
        at += c.dimensions();
      }
      if (!seen.insert(hashOf(disk, afterSuccess)).second) return;
      ++result.states;
      visit({std::move(disk), afterSuccess, cut});
    });
    if (sampled) ++result.sampledCuts;
  }
  for (const auto& [name, entry] : entries)
    if (entry.exists) result.finalDisk.emplace(name, entry.now.current());
  return result;
}

}  // namespace tests
