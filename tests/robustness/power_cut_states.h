#ifndef BEXIL_TESTS_ROBUSTNESS_POWER_CUT_STATES_H_
#define BEXIL_TESTS_ROBUSTNESS_POWER_CUT_STATES_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/robustness/power_cut_log.h"

// The disk states that a power cut could leave while one command runs, from
// the log of its operations, under a model of the kernel's page cache:
//
// - A file's bytes up to its last sync are on the disk.
// - Of what was written after it, any subset of the touched pages is on the
//   disk, each page whole as it stood after one of its writes (or as it
//   stood at the sync); the file's length is its length at the sync or
//   after any later write or truncate.
// - A create or an unlink is on the disk once its directory was synced
//   after it; before that both the old and the new entry are possible.

namespace tests {

// The files of one directory as the disk holds them: name to bytes.
using Disk = std::map<std::string, std::string>;

// One state a cut could leave.
struct CrashState {
  Disk disk;
  // The cut came after the command's first write to standard output: after
  // the command said it succeeded.
  bool afterSuccess = false;
  size_t cut = 0;  // how many operations were done
};

// How many outcomes of one cut are tried.
struct ReplayLimits {
  size_t pageSize = 4096;
  // A cut with at most this many outcomes has every one tried...
  uint64_t enumerateUpTo = 10000;
  // ...one with more has this many picked at random (seeded, so every run
  // tries the same), besides "nothing after the syncs" and "everything".
  size_t samples = 512;
  uint64_t seed = 20261220;
};

// What the replay of one log gives.
struct Replay {
  Disk finalDisk;          // everything done: what the command left
  size_t cuts = 0;         // cut points: none done, one done, ..., all done
  size_t sampledCuts = 0;  // cut points with too many outcomes to try all
  size_t states = 0;       // the states handed on
  std::string error;       // a log the model does not cover: why
};

// Replays `ops`, which change files in the directory `dir` that held
// `before` (all of it on the disk) when the command started, and hands each
// state to `visit` as it is made, from the first cut on: each distinct
// state once before the success line and once after it, where cuts on both
// sides leave it. States are told apart by a 64-bit hash of their files and
// none is kept, so that the caller stays small while it runs one process
// per state.
Replay replay(const Disk& before, const std::vector<FileOp>& ops, std::string_view dir,
              const std::function<void(const CrashState&)>& visit, const ReplayLimits& limits = {});

}  // namespace tests

#endif  // BEXIL_TESTS_ROBUSTNESS_POWER_CUT_STATES_H_
