// The completion request answered over the program's real command tree,
// compared byte for byte.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/completion_protocol.h"
#include "cli/execute.h"
#include "cmd/bexil/command_tree.h"
#include "cmd/bexil/startup.h"
#include "tests/support/capture.h"
#include "tests/support/command_table.h"
#include "tests/support/run.h"

namespace cmd {
namespace {

struct Answer {
  std::string out, err;
  bool ok;
};

// Runs `run` with this process's standard output and standard error caught
// in memory, and returns what it wrote to each and what `run` returned.
template <typename Run>
Answer captured(Run run) {
  bool ok = false;
  const tests::CapturedStreams streams = tests::captureStandardStreams([&] { ok = run(); });
  return {streams.out, streams.err, ok};
}

// The lines here never reach a to-do command, so they name no database.
const cli::ProgramState kNoDatabase{};

Answer request(const std::vector<std::string>& words, const char* request = "__complete") {
  std::vector<std::string> args{request};
  args.insert(args.end(), words.begin(), words.end());
  return captured([&] { return cli::executeRoot(bexilRoot(), args, kNoDatabase).ok(); });
}

// The root's commands whose names start with `prefix`, as candidates.
std::string rootCandidates(const std::string& prefix = "") {
  std::string text;
  for (const tests::ListedCommand& c : tests::rootCommands())
    if (c.name.starts_with(prefix)) text += c.name + "\t" + c.summary + "\n";
  return text;
}

// The flags of `command` as candidates, by name, the long form first; the
// flags named in `given` left out.
std::string flagCandidates(const std::string& command, const std::vector<std::string>& given = {}) {
  std::string text;
  for (const tests::ListedFlag& f : tests::flagsOf(command)) {
    if (std::find(given.begin(), given.end(), f.name) != given.end()) continue;
    text += "--" + f.name + "\t" + f.usage + "\n-" + f.shorthand + "\t" + f.usage + "\n";
  }
  return text;
}

const std::string kRootCommands = rootCandidates();
const std::string kAddFlags = flagCandidates("add");

TEST(CompletionAnswersTest, MatchTheTableOfAnswers) {
  const std::string noFile = "Completion ended with directive: ShellCompDirectiveNoFileComp\n";
  const std::string dflt = "Completion ended with directive: ShellCompDirectiveDefault\n";
  const struct {
    std::vector<std::string> words;
    std::string out;
    std::string err;
  } cases[] = {
      {{""}, kRootCommands + ":4\n", noFile},
      {{"c"}, rootCandidates("c") + ":4\n", noFile},
      {{"-"}, "--help\thelp for bexil\n-h\thelp for bexil\n:4\n", noFile},
      {{"add", ""}, kAddFlags + ":0\n", dflt},
      {{"add", "-"}, kAddFlags + ":4\n", noFile},
      // A lone "-" before the word names no flag awaiting a value.
      {{"add", "-", ""}, kAddFlags + ":0\n", dflt},
      {{"add", "--ti"}, "--title\t" + tests::flagNamed("add", "title").usage + "\n:4\n", noFile},
      {{"add", "--title", "x", ""}, flagCandidates("add", {"title"}) + ":0\n", dflt},
      {{"add", "-t", "x", "-d", "y", "-"}, "--help\thelp for add\n-h\thelp for add\n:4\n", noFile},
      {{"add", "-t", "x", "-d", "y", ""}, ":0\n", dflt},
      {{"add", "--title", ""}, ":0\n", dflt},
      // The value of a one-letter flag is a flag value just the same.
      {{"add", "-t", ""}, ":0\n", dflt},
      {{"add", "--title", "x", "-d", ""}, ":0\n", dflt},
      {{"complete", "-i", ""}, ":0\n", dflt},
      {{"remove", "-i", "7"}, ":0\n", dflt},
      {{"add", "--help", ""}, ":4\n", noFile},
      // Given at all, even as false, the help flag ends completion.
      {{"add", "--help=false", "-"}, ":4\n", noFile},
      {{"list", "-h=0", ""}, ":4\n", noFile},
      // A flag named by a character of several bytes is named whole.
      {{"add", "-t\xc3\xa9", ""},
       ":0\n",
       "[Debug] [Error] Subcommand 'add' does not support flag '\xc3\xa9'\n" + dflt},
      {{"add", "-\xc3\xa9="},
       ":0\n",
       "[Debug] [Error] Subcommand 'add' does not support flag '\xc3\xa9'\n" + dflt},
      {{"list", ""}, ":0\n", dflt},
      {{"list", "-"}, "--help\thelp for list\n-h\thelp for list\n:4\n", noFile},
      {{"complete", ""}, flagCandidates("complete") + ":0\n", dflt},
      {{"remove", ""}, flagCandidates("remove") + ":0\n", dflt},
      {{"help", ""}, kRootCommands + ":4\n", noFile},
      {{"help", "comp"}, rootCandidates("comp") + ":4\n", noFile},
      {{"help", "nosuch", ""}, ":4\n", noFile},
      {{"completion", ""},
       "bash\tGenerate the autocompletion script for bash\n"
       "fish\tGenerate the autocompletion script for fish\n"
       "powershell\tGenerate the autocompletion script for powershell\n"
       "zsh\tGenerate the autocompletion script for zsh\n:4\n",
       noFile},
      {{"completion", "bash", ""}, ":4\n", noFile},
      {{"completion", "bash", "-"},
       "--help\thelp for bash\n-h\thelp for bash\n"
       "--no-descriptions\tdisable completion descriptions\n:4\n",
       noFile},
      {{"foo", ""},
       ":0\n",
       "[Debug] [Error] unable to find a command for arguments: [foo]\n" + dflt},
      {{"foo", "bar", ""},
       ":0\n",
       "[Debug] [Error] unable to find a command for arguments: [foo bar]\n" + dflt},
      {{"foo", "-x", "baz", ""},
       ":0\n",
       "[Debug] [Error] unable to find a command for arguments: [foo -x baz]\n" + dflt},
      {{"add", "--bogus="},
       ":0\n",
       "[Debug] [Error] Subcommand 'add' does not support flag 'bogus'\n" + dflt},
      {{"add", "--bogus", ""},
       ":0\n",
       "[Debug] [Error] Error while parsing flags from args [--bogus]: unknown flag: --bogus\n" +
           dflt},
      // An earlier "--" ends flag completion.
      {{"add", "--", "-x"}, ":0\n", dflt},
      // A shorthand with its value attached is no flag awaiting a value.
      {{"add", "-tMilk", "-"}, flagCandidates("add", {"title"}) + ":4\n", noFile},
      // A flag written with "=" awaits no value in the next word.
      {{"add", "-t=", ""}, flagCandidates("add", {"title"}) + ":0\n", dflt},
  };
  for (const auto& c : cases) {
    Answer a = request(c.words);
    std::string shown;
    for (const auto& w : c.words) shown += "[" + w + "]";
    EXPECT_TRUE(a.ok) << shown;
    EXPECT_EQ(a.out, c.out) << shown;
    EXPECT_EQ(a.err, c.err) << shown;
  }
}

// The program answers only 0 and 4, but the names of every bit are part of
// what the request prints on standard error.
TEST(CompletionAnswersTest, DirectiveNamesOfEveryBit) {
  const struct {
    int directive;
    const char* names;
  } cases[] = {
      {0, "ShellCompDirectiveDefault"},
      {1, "ShellCompDirectiveError"},
      {2, "ShellCompDirectiveNoSpace"},
      {4, "ShellCompDirectiveNoFileComp"},
      {8, "ShellCompDirectiveFilterFileExt"},
      {16, "ShellCompDirectiveFilterDirs"},
      {32, "ShellCompDirectiveKeepOrder"},
      {6, "ShellCompDirectiveNoSpace, ShellCompDirectiveNoFileComp"},
      {63,
       "ShellCompDirectiveError, ShellCompDirectiveNoSpace, ShellCompDirectiveNoFileComp, "
       "ShellCompDirectiveFilterFileExt, ShellCompDirectiveFilterDirs, "
       "ShellCompDirectiveKeepOrder"},
      {64, "ERROR: unexpected ShellCompDirective value: 64"},
      {100, "ERROR: unexpected ShellCompDirective value: 100"},
  };
  for (const auto& c : cases) EXPECT_EQ(cli::directiveNames(c.directive), c.names) << c.directive;
}

TEST(CompletionAnswersTest, RequestCommandStaysOutOfSightElsewhere) {
  Answer a = request({""});
  EXPECT_EQ(a.out.find("__complete"), std::string::npos);
  Answer help = request({"__complete"}, "help");
  EXPECT_EQ(help.err.rfind("Unknown help topic [`__complete`]", 0), 0u) << help.err;
}

// Sets a variable of this process's environment, or removes it for nullptr
// (on Windows an empty value removes it too, which the request reads alike).
void setVariable(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value ? value : "");
#else
  if (value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
#endif
}

TEST(CompletionAnswersTest, DescriptionsCanBeTurnedOff) {
  const std::string plain = "--description\n-d\n--title\n-t\n:4\n";
  EXPECT_EQ(request({"add", "-"}, "__completeNoDesc").out, plain);
  const struct {
    const char* program;
    const char* layer;
    bool descriptions;
  } settings[] = {
      {"false", nullptr, false}, {"0", nullptr, false},    {"F", "true", false},
      {"yes", nullptr, true},    {"1", nullptr, true},     {"", "False", false},
      {nullptr, "0", false},     {nullptr, "maybe", true},
  };
  for (const auto& s : settings) {
    setVariable("BEXIL_COMPLETION_DESCRIPTIONS", s.program);
    setVariable("CMDLINE_COMPLETION_DESCRIPTIONS", s.layer);
    EXPECT_EQ(request({"add", "-"}).out == plain, !s.descriptions)
        << (s.program ? s.program : "unset") << " / " << (s.layer ? s.layer : "unset");
    setVariable("BEXIL_COMPLETION_DESCRIPTIONS", nullptr);
    setVariable("CMDLINE_COMPLETION_DESCRIPTIONS", nullptr);
  }
}

// An invocation keeps what it learns in its own parsed line, never in the
// tree: invocations in a row over the one tree print what separate
// processes print. Each sequence runs in this process, one invocation after
// the other, and each invocation on its own in a process of its own.
TEST(CompletionAnswersTest, InvocationsInARowPrintWhatSeparateProcessesPrint) {
  using Args = std::vector<std::string>;
  const std::vector<Args> sequences[] = {
      {{"help"}, {"-h", "list"}},
      {{"help", "add"}, {"add"}, {"--help"}},
      {{"__complete", "add", "-t", "x", "-d", "y", "-"}, {"__complete", "add", "-"}},
      {{"__complete", "add", "--help", ""}, {"__complete", "add", ""}},
      {{"complete", "-i", "x"}, {"remove", "-h"}, {"complete"}},
      {{"completion", "bash", "--no-descriptions", "--help"}, {"completion", "bash", "-h"}},
  };
  tests::TempDir home;
  tests::RunOptions options;
  options.env = {"HOME=" + home.path()};
  for (const auto& sequence : sequences) {
    for (const Args& args : sequence) {
      SCOPED_TRACE(testing::PrintToString(args));
      base::Status s;
      const Answer a = captured([&] {
        s = cli::executeRoot(bexilRoot(), args, kNoDatabase);
        return s.ok();
      });
      const std::string& out = a.out;
      // main repeats a failure's text after the layer's report.
      const std::string err = a.err + (s.ok() ? "" : s.text() + "\n");
      const tests::RunResult process = tests::runBexil(args, options);
      EXPECT_EQ(out, process.out);
      EXPECT_EQ(err, process.err);
      EXPECT_EQ(s.ok() ? 0 : 1, process.status);
    }
  }
}

TEST(CompletionAnswersTest, RequestWithoutWordsIsAnError) {
  Answer a = request({});
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.out, "");
  EXPECT_EQ(a.err,
            "Error: requires at least 1 arg(s), only received 0\n"
            "Usage:\n  bexil __complete [command-line]\n\n"
            "Flags:\n  -h, --help   help for __complete\n\n");
}

}  // namespace
}  // namespace cmd
