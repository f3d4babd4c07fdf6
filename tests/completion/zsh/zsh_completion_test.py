#!/usr/bin/python3
"""TAB completion of bexil in an interactive zsh.

Usage: zsh_completion_test.py BEXIL GROUP

Loads the script printed by `BEXIL completion zsh` into a real zsh under
tmux, types command lines, presses TAB and checks the resulting line and the
choices listed. GROUP picks one set of cases (see GROUPS below). When zsh or
tmux is missing it exits 77 (skipped), or fails in CI (CI=true).
"""

import os
import re
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from command_table import flags_of, root_commands
from require import limit_memory, missing_tool, run_capped
from zsh_session import Failure, Session, missing_tools

# Logs each call's arguments (NUL after each, a record separator after the
# call) before handing over to the real program.
ARGV_LOGGER = """#!/bin/sh
printf '%%s\\0' "$@" >> "$BEXIL_ARGV_LOG"
printf '\\036' >> "$BEXIL_ARGV_LOG"
exec '%s' "$@"
"""

# Stands in for bexil with whatever answer the test has put in $HOME/answer,
# to reach the directives and entries the real program never produces.
STUB_PROGRAM = """#!/bin/sh
cat "$HOME/answer"
"""

# Each root command with its description, as zsh lists them, by name.
LISTED = {name: r"%s\s+-- %s" % (re.escape(name), re.escape(summary)) for name, summary in root_commands()}
COMMAND_LIST = list(LISTED.values())

# The flags of add, each listed with its shorthand and usage.
ADD_FLAGS = [r"--%s\s+-%s\s+-- %s" % (name, short, re.escape(usage))
             for short, name, _, usage in flags_of("add")]


def script(bexil, *flags):
    """The script `bexil completion zsh FLAGS...` prints, run in a HOME of its own."""
    with tempfile.TemporaryDirectory(prefix="bexil-zsh-home-") as home:
        done = run_capped([bexil, "completion", "zsh", *flags], text=True, env={"HOME": home})
    check(done.returncode == 0, "`completion zsh` failed: " + done.stderr)
    return done.stdout


def check(condition, what, screen=None):
    if not condition:
        raise Failure(what + ("" if screen is None else "; screen:\n" + screen))


def check_case(session, typed, keys, line=None, shown=(), hidden=()):
    """Completes `typed` with `keys`; the line must become `line` (if given),
    each regex of `shown` must match the screen and none of `hidden`."""
    got, screen = session.complete(typed, keys)
    if line is not None:
        check(got == line, "%r + %s gave the line %r, expected %r" % (typed, keys, got, line), screen)
    for pattern in shown:
        check(re.search(pattern, screen, re.M), "%r + %s: %r not shown" % (typed, keys, pattern), screen)
    for pattern in hidden:
        check(not re.search(pattern, screen, re.M), "%r + %s: %r shown" % (typed, keys, pattern), screen)
    return screen


def forget_calls(log):
    if os.path.exists(log):
        os.remove(log)


def read_calls(log):
    """The argument lists of the calls recorded by ARGV_LOGGER."""
    if not os.path.exists(log):
        return []
    with open(log, "rb") as f:
        records = f.read().decode().split("\x1e")[:-1]
    return [record.split("\0")[:-1] for record in records]


def group_commands(bexil):
    """The real program's answers, with descriptions."""
    with Session(script(bexil), bexil) as s:
        for name in ("notes.txt", "plan.md"):
            open(os.path.join(s.cwd, name), "w").close()
        os.mkdir(os.path.join(s.home, "bin"))
        os.symlink(bexil, os.path.join(s.home, "bin", "bexil"))
        cases = [
            ("bexil ", ["Tab"], "bexil ", COMMAND_LIST, [r"__complete"]),
            ("bexil ad", ["Tab"], "bexil add ", [], []),
            # The program typed as a path under ~, which the shell would expand.
            ("~/bin/bexil ad", ["Tab"], "~/bin/bexil add ", [], []),
            ("bexil comp", ["Tab", "Tab"], "bexil complet",
             [LISTED["complete"], LISTED["completion"]], [r"^add"]),
            ("bexil add -", ["Tab"], "bexil add -", ADD_FLAGS, [r"--help"]),
            ("bexil add --ti", ["Tab"], "bexil add --title ", [], []),
            ("bexil add -t x -d y -", ["Tab"], None, [r"--help\s+-h\s+-- help for add"], [r"--title"]),
            ("bexil completion ", ["Tab"], "bexil completion ",
             [r"bash\s+-- Generate the autocompletion script for bash",
              r"fish\s+-- Generate the autocompletion script for fish",
              r"powershell\s+-- Generate the autocompletion script for powershell",
              r"zsh\s+-- Generate the autocompletion script for zsh"], []),
            ("bexil help li", ["Tab"], "bexil help list ", [], []),
            # Directive 0 with nothing to offer: the files of the cwd.
            ("bexil list ", ["Tab"], "bexil list ", [r"notes\.txt", r"plan\.md"], []),
            ("bexil list no", ["Tab"], "bexil list notes.txt ", [], []),
            # Directive 4 with nothing to offer: no files either.
            ("bexil completion bash ", ["Tab"], "bexil completion bash ", [], [r"notes\.txt"]),
            ("bexil add --title ", ["Tab"], "bexil add --title ", [r"notes\.txt"], []),
        ]
        for typed, keys, line, shown, hidden in cases:
            check_case(s, typed, keys, line, shown, hidden)


def group_no_descriptions(bexil):
    """The script printed with --no-descriptions asks for bare names."""
    text = script(bexil, "--no-descriptions")
    check("__completeNoDesc" in text, "the script does not call __completeNoDesc")
    with Session(text, bexil, wrapper=ARGV_LOGGER % bexil) as s:
        log = s.argv_log
        check_case(s, "bexil ", ["Tab"], "bexil ",
                   [r"^" + r"\s+".join(name for name, _ in root_commands()) + "$"],
                   [r"--"] + [re.escape(summary) for _, summary in root_commands()])
        check_case(s, "bexil add -", ["Tab"], "bexil add -",
                   [r"--description", r"-t"], [re.escape(usage) for _, _, _, usage in flags_of("add")])
        check_case(s, "bexil ad", ["Tab"], "bexil add ")
        calls = read_calls(log)
        check(calls and all(c[0] == "__completeNoDesc" for c in calls), "requests sent: %r" % calls)


def group_autoload(bexil):
    """Installed in fpath and autoloaded by compinit, the first TAB completes."""
    with Session(script(bexil), bexil, load="fpath") as s:
        check_case(s, "bexil comp", ["Tab", "Tab"], "bexil complet",
                   [LISTED["complete"], LISTED["completion"]])
        check_case(s, "bexil ad", ["Tab"], "bexil add ")


def group_words(bexil):
    """The words reach bexil as zsh would hand them to it, also when the
    command word is an alias or a function that carries words of its own."""
    rc = "\n".join([
        "alias bx=bexil",
        "alias ba='bexil add'",
        "alias bc='command bexil'",
        "alias bt='bexil add -t bexil'",
        "alias bq=\"'${HOME:h}/bin/bexil' add\"",
        'bf() { bexil add "$@" }',
        'bs() { bexil "${@}" }',
        "compdef _bexil bx ba bc bt bq bf bs",
    ])
    with Session(script(bexil), bexil, wrapper=ARGV_LOGGER % bexil, extra_rc=rc) as s:
        log = s.argv_log

        def expect_calls(cases):
            """Each case: (typed, line, words the request carries or None
            for no request[, shown])."""
            for typed, line, words, *shown in cases:
                forget_calls(log)
                check_case(s, typed, ["Tab"], line, *shown)
                calls = read_calls(log)
                expected = [] if words is None else [["__complete"] + words]
                check(calls == expected, "%r sent %r, expected %r" % (typed, calls, expected))

        check(read_calls(log) == [], "sourcing the script ran bexil: %r" % read_calls(log))
        expect_calls([
            ('bexil add -t "a b" -', "bexil add -t \"a b\" -", ["add", "-t", "a b", "-"]),
            ("bexil add -t 'a b' ", None, ["add", "-t", "a b", ""]),
            ("bexil add -t a\\ b --d", "bexil add -t a\\ b --description ", ["add", "-t", "a b", "--d"]),
            ("bexil add -t $'a\\tb' -d \"x\\\"y\" ", None, ["add", "-t", "a\tb", "-d", 'x"y', ""]),
            # The cursor inside an open quote: the word without its quote.
            ('bexil add -t "a b', None, ["add", "-t", "a b"]),
            ("bexil add -t 'it''s", None, ["add", "-t", "its"]),
            ("bexil add --title=x", None, ["add", "--title=x"]),
            # Typed through an alias, which zsh expands before completing,
            # or a function: the request still goes to bexil, its own words
            # after the request name.
            ("bx ad", "bx add ", ["ad"]),
            ("ba -", "ba -", ["add", "-"], ADD_FLAGS),
            ("bf -", "bf -", ["add", "-"], ADD_FLAGS),
            ("bf -t x -", "bf -t x -", ["add", "-t", "x", "-"]),
            # A function of another form is run as it stands, by name.
            ("bs ad", "bs add ", ["ad"]),
        ])
        # Left unexpanded, the alias is split into words by the script.
        s.run("setopt complete_aliases")
        expect_calls([
            ("bx ad", "bx add ", ["ad"]),
            ("ba -", "ba -", ["add", "-"], ADD_FLAGS),
            ("ba -t x -", "ba -t x -", ["add", "-t", "x", "-"]),
            ("bc ad", "bc add ", ["ad"]),
            # The first word named like the program is the program.
            ("bt -", "bt -", ["add", "-t", "bexil", "-"]),
            # Named by a quoted path, which is de-quoted before its last part is read.
            ("bq -", "bq -", ["add", "-"], ADD_FLAGS),
            # Quoted, the name is no alias, as when run; a function it still is.
            ("\\ba -", "\\ba -", None),
            ("\\bf -", "\\bf -", ["add", "-"]),
        ])

        # Every line of one request's debug log, the program's among the
        # script's, in order; it shows the alias's words kept up to the
        # program too.
        debug = os.path.join(s.tmp, "debug.log")
        s.run("export BASH_COMP_DEBUG_FILE=" + debug)
        check_case(s, "bc foo ", ["Tab"], "bc foo ")
        with open(debug) as f:
            logged = f.read().split("\n")
        expected = [
            "",
            "========= starting completion logic ==========",
            "CURRENT: 3, words[*]: bc foo ",
            "Running: command bexil __complete 'foo' ''",
            "[Debug] [Error] unable to find a command for arguments: [foo]",
            "directive: 0",
            "completions: ",
            "No match: completing file names.",
            "",
        ]
        check(logged == expected, "BASH_COMP_DEBUG_FILE holds:\n%s\nexpected:\n%s"
              % ("\n".join(logged), "\n".join(expected)))


def group_pwned(bexil):
    """Nothing typed on the line is run, however it is quoted."""
    with Session(script(bexil), bexil, wrapper=ARGV_LOGGER % bexil) as s:
        log = s.argv_log
        pwned = [os.path.join(d, "PWNED") for d in (s.cwd, s.home, s.tmp)]

        def expect_literal(typed, words):
            forget_calls(log)
            check_case(s, typed, ["Tab"])
            found = [p for p in pwned if os.path.exists(p)]
            check(not found, "%r + Tab created %s" % (typed, found))
            calls = read_calls(log)
            check(calls == [["__complete"] + words],
                  "%r sent %r, expected %r" % (typed, calls, [["__complete"] + words]))

        # TAB after a blank, with zsh's usual binding (expand-or-complete).
        expect_literal('bexil add -t "$(touch PWNED)" ', ["add", "-t", "$(touch PWNED)", ""])
        expect_literal("bexil add -t `touch PWNED` ", ["add", "-t", "`touch PWNED`", ""])
        expect_literal("bexil add -t $((6*7)) -d \"$((6*7))\" ",
                       ["add", "-t", "$((6*7))", "-d", "$((6*7))", ""])
        expect_literal("bexil add -t $(touch PWNED) -d \"`touch PWNED`\" -",
                       ["add", "-t", "$(touch PWNED)", "-d", "`touch PWNED`", "-"])
        # On the word itself zsh's expand-or-complete expands the word before
        # any completion function runs; bound to plain completion, TAB hands
        # the word to the script, which must leave it unexpanded too.
        s.run("bindkey '^I' complete-word")
        expect_literal('bexil add -t "$(touch PWNED)"', ["add", "-t", "$(touch PWNED)"])
        expect_literal('bexil add -t "$(touch PWNED)', ["add", "-t", "$(touch PWNED)"])
        expect_literal("bexil add -t `touch PWNED`", ["add", "-t", "`touch PWNED`"])
        expect_literal("bexil add --title=$(touch PWNED)", ["add", "--title=$(touch PWNED)"])
        expect_literal("bexil add -t $((6*7))", ["add", "-t", "$((6*7))"])
        # Nothing matches here, so the file fallback sees the word as well.
        expect_literal("bexil list $(touch PWNED)", ["list", "$(touch PWNED)"])
        expect_literal("bexil list `touch PWNED`", ["list", "`touch PWNED`"])


def group_directives(bexil):
    """Every directive bit and entry form, from a stand-in program, with
    each group of choices under a heading that names it."""
    rc = "zstyle ':completion:*:descriptions' format '[%d]'"
    with Session(script(bexil), bexil, wrapper=STUB_PROGRAM, extra_rc=rc) as s:
        for name in ("zz-notes.txt", "plan.md", "run.log"):
            open(os.path.join(s.cwd, name), "w").close()
        os.makedirs(os.path.join(s.cwd, "sub", "inner"))
        answer = os.path.join(s.home, "answer")

        def expect(cases):
            """Each case: (answer, typed, keys, line, shown, hidden)."""
            for text, typed, keys, line, shown, hidden in cases:
                with open(answer, "w") as f:
                    f.write(text)
                try:
                    check_case(s, typed, keys, line, shown, hidden)
                except Failure as e:
                    raise Failure("with the answer %r: %s" % (text, e))

        expect([
            ("alpha\nbeta\n:4\n", "bexil x ", ["Tab"], "bexil x ", [r"^\[completions\]\nalpha\s+beta$"], []),
            ("alpha\n:0\n", "bexil x al", ["Tab"], "bexil x alpha ", [], []),
            ("alpha\n:1\n", "bexil x ", ["Tab"], "bexil x ", [], [r"alpha", r"notes"]),
            ("alpha\n:2\n", "bexil x al", ["Tab"], "bexil x alpha", [], []),
            # An empty line is no candidate.
            ("\nalpha\n:4\n", "bexil x ", ["Tab"], "bexil x alpha ", [], []),
            # Nothing matched: files unless NoFileComp.
            ("alpha\n:0\n", "bexil x zz", ["Tab"], "bexil x zz-notes.txt ", [], []),
            ("alpha\n:4\n", "bexil x zz", ["Tab"], "bexil x zz", [], []),
            ("", "bexil x zz", ["Tab"], "bexil x zz-notes.txt ", [], []),
            # Only files, never the extensions themselves.
            ("txt\nlog\n:8\n", "bexil x ", ["Tab"], "bexil x ",
             [r"zz-notes\.txt", r"run\.log"], [r"plan\.md", r"(^|\s)(txt|log)(\s|$)", r"\[completions\]"]),
            ("txt\tText\nlog\tLogs\n:8\n", "bexil x ", ["Tab"], "bexil x ",
             [r"zz-notes\.txt", r"run\.log"], [r"plan\.md", r"Text|Logs"]),
            (":16\n", "bexil x ", ["Tab"], "bexil x sub/", [], []),
            ("sub\n:16\n", "bexil x ", ["Tab"], "bexil x inner/", [], []),
            ("sub\nother\n:16\n", "bexil x ", ["Tab"], "bexil x inner/", [], []),
            ("zeta\nalpha\nmid\n:36\n", "bexil x ", ["Tab"], "bexil x ", [r"^zeta\s+alpha\s+mid$"], []),
            ("zeta\nalpha\nmid\n:4\n", "bexil x ", ["Tab"], "bexil x ", [r"^alpha\s+mid\s+zeta$"], []),
            # A flag written with "=": the values come back with it.
            ("red\tthe colour red\ngreen\tthe colour green\n:4\n", "bexil x --colour=", ["Tab"],
             "bexil x --colour=", [r"^--colour=green\s+-- the colour green$",
                                   r"^--colour=red\s+-- the colour red$"], []),
            ("red\tthe colour red\n:4\n", "bexil x --colour=r", ["Tab"], "bexil x --colour=red ", [], []),
            # Colons inside names are not description separators.
            ("a:b\tfirst\na:c\tsecond\n:4\n", "bexil x a", ["Tab", "Tab"], "bexil x a:",
             [r"^a:b\s+-- first$", r"^a:c\s+-- second$"], []),
            ("a:b\tfirst\n:4\n", "bexil x a", ["Tab"], "bexil x a:b ", [], []),
            # Active help: messages, then "--" before the choices.
            ("_activeHelp_ Pick a colour (100%)\nred\ngreen\n:4\n", "bexil x ", ["Tab"], "bexil x ",
             [r"Pick a colour \(100%\)\n--\n(.*\n)?green\s+red"], [r"_activeHelp_"]),
            ("_activeHelp_ first\n_activeHelp_ second\nred\ngreen\n:4\n", "bexil x ", ["Tab"], "bexil x ",
             [r"^first\nsecond\n--$"], []),
            ("_activeHelp_ Nothing to offer\n:4\n", "bexil x ", ["Tab"], "bexil x ",
             [r"^Nothing to offer$"], [r"^--$"]),
        ])
        # An error answer completes nothing, so the next completer runs.
        s.run("zstyle ':completion:*' completer _complete _files")
        expect([
            ("alpha\n:1\n", "bexil x zz", ["Tab"], "bexil x zz-notes.txt ", [], []),
            ("alpha\n:0\n", "bexil x al", ["Tab"], "bexil x alpha ", [], []),
            # So does one whose candidates leave nothing, file names off.
            ("alpha\n:4\n", "bexil x zz", ["Tab"], "bexil x zz-notes.txt ", [], []),
            # Candidates offered end it: no file names beside them.
            ("zz-top\n:0\n", "bexil x zz", ["Tab"], "bexil x zz-top ", [], []),
        ])

        # The debug lines that say what is listed, or why nothing is.
        debug = os.path.join(s.tmp, "debug.log")
        s.run("export BASH_COMP_DEBUG_FILE=" + debug)
        for text, logged in [("txt\nlog\n:8\n", "File filter: -g *.txt -g *.log"),
                             ("sub\n:16\n", "Listing directories in %s/sub" % s.cwd),
                             (":4\n", "No match, and file completion is off.")]:
            if os.path.exists(debug):
                os.remove(debug)
            expect([(text, "bexil x ", ["Tab"], None, [], [])])
            with open(debug) as f:
                lines = f.read().split("\n")
            check(logged in lines, "with the answer %r the debug file lacks %r:\n%s"
                  % (text, logged, "\n".join(lines)))


# Logs the process that started it, then hands over to the real program.
PARENT_LOGGER = """#!/bin/sh
echo "$PPID" >> "$BEXIL_ARGV_LOG"
exec '%s' "$@"
"""


def group_forks(bexil):
    """A TAB forks once, for bexil: the subshell of the request becomes the
    program rather than forking it and waiting, as zsh does inside
    completion widgets unless told. So the program's parent is the
    interactive zsh itself."""
    rc = 'print -r -- $$ > "$HOME/shell.pid"'
    with Session(script(bexil), bexil, wrapper=PARENT_LOGGER % bexil, extra_rc=rc) as s:
        check_case(s, "bexil add -", ["Tab"], "bexil add -", [r"--description"])
        with open(os.path.join(s.home, "shell.pid")) as f:
            shell = f.read().split()
        with open(s.argv_log) as f:
            parents = f.read().split()
    check(parents == shell, "the request was started by %s, not by zsh (%s)" % (parents, shell))


GROUPS = {
    "forks": group_forks,
    "commands": group_commands,
    "no_descriptions": group_no_descriptions,
    "autoload": group_autoload,
    "words": group_words,
    "pwned": group_pwned,
    "directives": group_directives,
}


def main(argv):
    if len(argv) != 3 or argv[2] not in GROUPS:
        print("usage: %s BEXIL {%s}" % (argv[0], ",".join(GROUPS)), file=sys.stderr)
        return 2
    missing = missing_tools()
    if missing:
        missing_tool("%s not installed" % " and ".join(missing))
    limit_memory()
    try:
        GROUPS[argv[2]](os.path.abspath(argv[1]))
    except Failure as e:
        print("FAIL:", e)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
