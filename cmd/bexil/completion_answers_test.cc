// The completion request answered over the program's real command tree,
// compared byte for byte.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/completion_protocol.h"
#include "cli/execute.h"
#include "cmd/bexil/startup.h"
#include "tests/support/run.h"

namespace cmd {
namespace {

struct Answer {
  std::string out, err;
  bool ok;
};

// Everything written to descriptor `fd` (a memory file) so far.
std::string contents(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  for (off_t at = 0; (n = pread(fd, buffer, sizeof buffer, at)) > 0; at += n)
    text.append(buffer, static_cast<size_t>(n));
  return text;
}

// Runs `run` with this process's standard output and standard error caught
// in memory files, and returns what it wrote to each. The program writes
// straight to the descriptors, so nothing waits in a buffer.
template <typename Run>
Answer captured(Run run) {
  const int files[2] = {memfd_create("stdout", MFD_CLOEXEC), memfd_create("stderr", MFD_CLOEXEC)};
  const int saved[2] = {dup(STDOUT_FILENO), dup(STDERR_FILENO)};
  dup2(files[0], STDOUT_FILENO);
  dup2(files[1], STDERR_FILENO);
  const bool ok = run();
  dup2(saved[0], STDOUT_FILENO);
  dup2(saved[1], STDERR_FILENO);
  Answer answer{contents(files[0]), contents(files[1]), ok};
  for (int fd : {files[0], files[1], saved[0], saved[1]}) close(fd);
  return answer;
}

Answer request(const std::vector<std::string>& words, const char* request = "__complete") {
  std::vector<std::string> args{request};
  args.insert(args.end(), words.begin(), words.end());
  return captured([&] { return cli::executeRoot(bexilRoot(), args).ok(); });
}

const char* const kRootCommands =
    "add\tAdd a new todo\n"
    "complete\tMark a todo as completed\n"
    "completion\tGenerate the autocompletion script for the specified shell\n"
    "help\tHelp about any command\n"
    "list\tList all todos\n"
    "remove\tRemove a todo\n";
const char* const kAddFlags =
    "--description\tDescription of the todo\n"
    "-d\tDescription of the todo\n"
    "--title\tTitle of the todo\n"
    "-t\tTitle of the todo\n";

TEST(CompletionAnswersTest, MatchTheTableOfAnswers) {
  const std::string noFile = "Completion ended with directive: ShellCompDirectiveNoFileComp\n";
  const std::string dflt = "Completion ended with directive: ShellCompDirectiveDefault\n";
  const struct {
    std::vector<std::string> words;
    std::string out;
    std::string err;
  } cases[] = {
      {{""}, std::string(kRootCommands) + ":4\n", noFile},
      {{"c"},
       "complete\tMark a todo as completed\n"
       "completion\tGenerate the autocompletion script for the specified shell\n:4\n",
       noFile},
      {{"-"}, "--help\thelp for bexil\n-h\thelp for bexil\n:4\n", noFile},
      {{"add", ""}, std::string(kAddFlags) + ":0\n", dflt},
      {{"add", "-"}, std::string(kAddFlags) + ":4\n", noFile},
      {{"add", "--ti"}, "--title\tTitle of the todo\n:4\n", noFile},
      {{"add", "--title", "x", ""},
       "--description\tDescription of the todo\n-d\tDescription of the todo\n:0\n",
       dflt},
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
      {{"complete", ""},
       "--id\tID of the todo to complete\n-i\tID of the todo to complete\n:0\n",
       dflt},
      {{"remove", ""}, "--id\tID of the todo to remove\n-i\tID of the todo to remove\n:0\n", dflt},
      {{"help", ""}, std::string(kRootCommands) + ":4\n", noFile},
      {{"help", "comp"},
       "complete\tMark a todo as completed\n"
       "completion\tGenerate the autocompletion script for the specified shell\n:4\n",
       noFile},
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
      {{"add", "-tMilk", "-"},
       "--description\tDescription of the todo\n-d\tDescription of the todo\n:4\n",
       noFile},
      // A flag written with "=" awaits no value in the next word.
      {{"add", "-t=", ""},
       "--description\tDescription of the todo\n-d\tDescription of the todo\n:0\n",
       dflt},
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
    if (s.program) setenv("BEXIL_COMPLETION_DESCRIPTIONS", s.program, 1);
    if (s.layer) setenv("CMDLINE_COMPLETION_DESCRIPTIONS", s.layer, 1);
    EXPECT_EQ(request({"add", "-"}).out == plain, !s.descriptions)
        << (s.program ? s.program : "unset") << " / " << (s.layer ? s.layer : "unset");
    unsetenv("BEXIL_COMPLETION_DESCRIPTIONS");
    unsetenv("CMDLINE_COMPLETION_DESCRIPTIONS");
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
        s = cli::executeRoot(bexilRoot(), args);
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
