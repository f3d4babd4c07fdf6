/*
 * Checks the replay model on hand-written operation logs, with no real files or processes. Small
 * helpers build the operations on names under "/d", and `collect` runs `replay` on them and
 * gathers the visited states into sets. The tests compare those sets with the outcomes worked out
 * by hand, then cover the success marking, the sampling of large cuts and the logs that are
 * refused.
 */
#include "tests/robustness/power_cut_states.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tests {
namespace {

using Kind = FileOp::Kind;
using namespace std::string_literals;

// Pages of four bytes keep the cases short.
constexpr ReplayLimits kSmallPages{.pageSize = 4};

// The "/d/" prefix must match the directory that `collect` passes to `replay`, or the operation is
// refused as lying outside it.
FileOp create(std::string name) { return {Kind::kCreate, "/d/" + name, 0, ""}; }
// `offset` counts bytes, not pages: with four-byte pages, writing four bytes at offset 2 touches
// bytes 2 to 5, so pages 0 and 1, which can land separately.
FileOp write(std::string name, int64_t offset, std::string bytes) {
  return {Kind::kWrite, "/d/" + name, offset, std::move(bytes)};
}
FileOp truncate(std::string name, int64_t size) {
  return {Kind::kTruncate, "/d/" + name, size, ""};
}
FileOp sync(std::string name) { return {Kind::kSync, "/d/" + name, 0, ""}; }
FileOp unlink(std::string name) { return {Kind::kDelete, "/d/" + name, 0, ""}; }
FileOp dirSync() { return {Kind::kDirSync, "/d", 0, ""}; }
// The 1 in the offset field is what `replay` looks for to find the success line; a print changes
// no file.
FileOp printed() { return {Kind::kPrint, "", 1, "done\n"}; }

// Replays `ops` and collects the states.
struct Collected {
  Replay replay;
  // Leaves out the success mark, so a disk seen on both sides of the line counts once here and
  // twice in `marked`.
  std::set<Disk> disks;
  std::set<std::pair<Disk, bool>> marked;  // with afterSuccess
};
Collected collect(const Disk& before, const std::vector<FileOp>& ops,
                  const ReplayLimits& limits = kSmallPages) {
  Collected c;
  c.replay = replay(
      before, ops, "/d",
      [&](const CrashState& state) {
        c.disks.insert(state.disk);
        c.marked.emplace(state.disk, state.afterSuccess);
      },
      limits);
  return c;
}

struct Case {
  const char* what;
  Disk before;
  std::vector<FileOp> ops;
  // The union over all cuts, so a case does not say which cut leaves which state.
  std::set<Disk> states;  // every state some cut leaves
};

TEST(PowerCutStates, EveryStateACutCanLeave) {
  // In the create case, the cut after the write has two choices each for presence, length (0 or 2)
  // and page 0 (unwritten or "JJ"). These eight combinations collapse to four disks: no file, an
  // empty one, two zero bytes, and "JJ".
  const Case cases[] = {
      {"a synced write is kept, and before the sync it may be missing",
       {{"f", "AAAABBBB"}},
       {write("f", 0, "CC"), sync("f")},
       {{{"f", "AAAABBBB"}}, {{"f", "CCAABBBB"}}}},
      {"pages of one write land each on its own",
       {{"f", "AAAABBBB"}},
       {write("f", 2, "CCDD")},
       {{{"f", "AAAABBBB"}}, {{"f", "AACCBBBB"}}, {{"f", "AAAADDBB"}}, {{"f", "AACCDDBB"}}}},
      {"a page lands whole as one of its writes left it, never torn",
       {{"f", "AAAA"}},
       {write("f", 0, "B"), write("f", 3, "C")},
       {{{"f", "AAAA"}}, {{"f", "BAAA"}}, {{"f", "BAAC"}}}},
      {"an appended page may be missing while the length is not",
       {{"f", "AAAA"}},
       {write("f", 4, "BBBB")},
       {{{"f", "AAAA"}}, {{"f", "AAAABBBB"}}, {{"f", "AAAA\0\0\0\0"s}}}},
      {"a truncate may or may not have landed",
       {{"f", "AAAABBBB"}},
       {truncate("f", 4), sync("f")},
       {{{"f", "AAAABBBB"}}, {{"f", "AAAA"}}}},
      {"a create counts once the directory is synced",
       {},
       {create("j"), write("j", 0, "JJ"), sync("j"), dirSync()},
       {{}, {{"j", ""}}, {{"j", "JJ"}}, {{"j", "\0\0"s}}}},
      {"an unlink counts once the directory is synced; until then the file is back whole",
       {{"j", "JJJJ"}},
       {unlink("j"), dirSync()},
       {{{"j", "JJJJ"}}, {}}},
      {"an unlink left unsynced may undo itself after the command",
       {{"j", "JJJJ"}, {"f", "AAAA"}},
       {write("f", 0, "BBBB"), sync("f"), unlink("j")},
       {{{"j", "JJJJ"}, {"f", "AAAA"}}, {{"j", "JJJJ"}, {"f", "BBBB"}}, {{"f", "BBBB"}}}},
  };
  for (const Case& c : cases) {
    const Collected got = collect(c.before, c.ops);
    EXPECT_EQ(got.replay.error, "") << c.what;
    // One cut before the first operation and one after each.
    EXPECT_EQ(got.replay.cuts, c.ops.size() + 1) << c.what;
    EXPECT_EQ(got.disks, c.states) << c.what;
    // Holds because no case logs a print: every state then has the same mark, and the count equals
    // the number of distinct disks.
    EXPECT_EQ(got.replay.states, c.states.size()) << c.what << ": each state handed on once";
  }
}

TEST(PowerCutStates, StatesAfterTheSuccessLineAreMarked) {
  const Collected got =
      collect({{"f", "AAAA"}, {"j", "JJJJ"}},
              {write("f", 0, "BBBB"), sync("f"), printed(), unlink("j"), dirSync()});
  ASSERT_EQ(got.replay.error, "");
  // The unsynced write is undone only by cuts before the line; after it the
  // unlink may or may not have landed. A state that cuts on both sides of
  // the line leave comes once for each side.
  EXPECT_EQ(got.marked, (std::set<std::pair<Disk, bool>>{
                            {{{"f", "AAAA"}, {"j", "JJJJ"}}, false},
                            {{{"f", "BBBB"}, {"j", "JJJJ"}}, false},
                            {{{"f", "BBBB"}, {"j", "JJJJ"}}, true},
                            {{{"f", "BBBB"}}, true},
                        }));
  // Three distinct disks, one of them visited on both sides of the line.
  EXPECT_EQ(got.replay.states, 4u);
  EXPECT_EQ(got.replay.finalDisk, (Disk{{"f", "BBBB"}}));
}

TEST(PowerCutStates, ManyOutcomesAreSampledWithTheExtremes) {
  // Sixteen unsynced pages have 2^16 outcomes at the last cut.
  const std::string page16(64, 'B');
  ReplayLimits limits = kSmallPages;
  // Below the 65536 outcomes of the last cut, so that one is sampled, while the cut before the
  // write has a single outcome and is enumerated.
  limits.enumerateUpTo = 1000;
  limits.samples = 50;
  const Collected got = collect({{"f", std::string(64, 'A')}}, {write("f", 0, page16)}, limits);
  ASSERT_EQ(got.replay.error, "");
  EXPECT_EQ(got.replay.sampledCuts, 1u);
  EXPECT_TRUE(got.disks.contains({{"f", std::string(64, 'A')}}));
  EXPECT_TRUE(got.disks.contains({{"f", page16}}));
  // Random picks may repeat, so the lower bound leaves room for a few duplicates among the 50.
  EXPECT_GT(got.disks.size(), 40u);
  // At most the 50 picks and the two extremes; the first cut adds only the all-'A' disk, which is
  // already one of them.
  EXPECT_LE(got.disks.size(), 52u);
  // The same seed tries the same outcomes.
  EXPECT_EQ(collect({{"f", std::string(64, 'A')}}, {write("f", 0, page16)}, limits).disks,
            got.disks);
}

TEST(PowerCutStates, LogsTheModelDoesNotCoverAreRefused) {
  const struct {
    std::vector<FileOp> ops;
    std::string error;
  } cases[] = {
      {{{Kind::kWrite, "/elsewhere/f", 0, "x"}}, "a file outside the directory: /elsewhere/f"},
      {{{Kind::kDirSync, "/e", 0, ""}}, "a sync of another directory: /e"},
      {{write("missing", 0, "x")}, "an operation on a missing file: missing"},
      {{create("f")}, "a create of an existing file: f"},
      {{unlink("f"), create("f")}, "more than one unsynced create or unlink of f"},
  };
  // Only the error is compared, since states from cuts before the refused operation have been
  // visited by then. The last case passes each operation on its own and is refused once the count
  // of unsynced changes to `f` reaches two.
  for (const auto& c : cases) EXPECT_EQ(collect({{"f", "AAAA"}}, c.ops).replay.error, c.error);
}

}  // namespace
}  // namespace tests
