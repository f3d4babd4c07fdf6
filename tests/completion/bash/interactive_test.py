"""Types into a real interactive bash under tmux and reads the screen, the
way a user meets the completion: `bexil ad` TAB shows `bexil add `, a
second TAB lists the candidates, and so on.

Usage: interactive_test.py BEXIL package|minimal
"package" loads the bash-completion package first, "minimal" does not."""

import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
from fixture import BASH_COMPLETION, Fixture, require
from command_table import root_commands
from require import limit_memory
from tmux_session import Failure, Terminal

WAIT_SECONDS = 20  # per screen change; generous for a loaded machine

RC = """PS1='$ '
PROMPT_COMMAND=
HISTFILE=/dev/null
bind 'set bell-style none'
{package}
source <(bexil completion bash)
export BASH_COMP_DEBUG_FILE=$FIXTURE/debug.log
# A stand-in for bexil (by an alias) that answers with an active-help line.
export FAKE_ANSWER='_activeHelp_ Enter the title\\n:4'
alias fakebexil=$FIXTURE/logbin/bexil
complete -o default -F __start_bexil fakebexil
"""


class Shell:
    """One interactive bash in a terminal of its own."""

    def __init__(self, fixture, mode):
        self.fixture = fixture
        rc = os.path.join(fixture.root, "rc")
        with open(rc, "w") as f:
            f.write(RC.format(package=("source " + BASH_COMPLETION) if mode == "package" else ""))
        # The socket inside the fixture, so it goes away with it.
        self.terminal = Terminal(os.path.join(fixture.root, "tmux.sock"),
                                 ["bash", "--norc", "--noprofile", "-i"], fixture.env(),
                                 fixture.work, width=80, height=50, timeout=WAIT_SECONDS)
        try:
            self.keys("source %s" % rc, "Enter")
            self.reset()
        except Failure:
            self.terminal.close()
            raise

    def keys(self, *keys):
        for key in keys:
            # Named keys (Tab, Enter, C-u) go as keys, anything else literally.
            if re.fullmatch(r"Tab|Enter|C-[a-z]", key):
                self.terminal.press(key)
            else:
                self.terminal.type(key)

    def screen(self):
        return self.terminal.screen()

    def wait(self, what, check):
        """Polls the screen until check(screen) holds; raises after the limit."""
        return self.terminal.wait_screen(what, check)

    def reset(self):
        """An empty line at the top of a cleared screen."""
        self.keys("C-u", "C-l")
        self.wait("no fresh prompt", lambda s: s == "$")

    def close(self):
        self.terminal.close()


def last_line(screen):
    return screen.splitlines()[-1] if screen else ""


def expect_line(shell, typed, keys, line):
    """Types `typed`, presses `keys`, then a marker "Z"; the prompt line must
    then read `line` followed by the marker."""
    shell.reset()
    shell.keys(typed, *keys, "Z")
    shell.wait("%r %s should give %r" % (typed, "+".join(keys), line),
               lambda s: last_line(s) == "$ " + line + "Z")


def expect_listing(shell, typed, present, absent=(), tabs=2):
    """Types `typed` and TAB twice (or `tabs` times); the listing must show
    every entry of `present` and none of the texts of `absent`."""
    shell.reset()
    shell.keys(typed, *["Tab"] * tabs)

    # Readline lists long entries one per row, short ones in columns.
    def listed(screen):
        rows = [row.strip() for row in screen.splitlines()]
        cells = [cell for row in rows for cell in re.split(r"\s{2,}", row)]
        return all(entry in rows or entry in cells for entry in present)

    screen = shell.wait("%r and %d TABs should list %s" % (typed, tabs, present), listed)
    for text in absent:
        if text in screen:
            raise Failure("%r and %d TABs show %r:\n%s" % (typed, tabs, text, screen))
    return screen


def listing(prefix=""):
    """The root's commands that start with `prefix` as the script lists
    them: each name padded to the longest listed, two blanks, the
    description in parentheses."""
    chosen = [(name, summary) for name, summary in root_commands() if name.startswith(prefix)]
    width = max(len(name) for name, _ in chosen)
    return ["%-*s  (%s)" % (width, name, summary) for name, summary in chosen]


NAMES = [name for name, _ in root_commands()]
COMMANDS = listing()


def run_cases(shell, fixture):
    expect_listing(shell, "bexil ", COMMANDS)
    expect_line(shell, "bexil ad", ["Tab"], "bexil add ")
    expect_line(shell, "bexil comp", ["Tab"], "bexil complet")
    # The first TAB inserts the common part, the next two list (readline's way).
    expect_listing(shell, "bexil comp", listing("comp"), absent=["(Add a new todo)"], tabs=3)
    expect_listing(shell, "bexil add -", [
        "--description  (Description of the todo)",
        "-d             (Description of the todo)",
        "--title        (Title of the todo)",
        "-t             (Title of the todo)",
    ], absent=["--help"])
    expect_line(shell, "bexil add --ti", ["Tab"], "bexil add --title ")
    expect_listing(shell, "bexil completion ", [
        "bash        (Generate the autocompletion script for bash)",
        "fish        (Generate the autocompletion script for fish)",
        "powershell  (Generate the autocompletion script for powershell)",
        "zsh         (Generate the autocompletion script for zsh)",
    ])

    # A quoted blank before the cursor: the word reaches bexil whole.
    debug_log = os.path.join(fixture.root, "debug.log")
    open(debug_log, "w").close()
    expect_listing(shell, 'bexil add -t "a b" -', [
        "--description  (Description of the todo)",
        "-d             (Description of the todo)",
    ], absent=["--title"])
    with open(debug_log) as f:
        requests = [line for line in f if line.startswith("request:")]
    if not requests or any(r != "request: bexil __complete add -t a\\ b -\n" for r in requests):
        raise Failure("requests sent for a quoted blank: %r" % requests)

    # Without descriptions: names only.
    shell.reset()
    shell.keys("source <(bexil completion bash --no-descriptions)", "Enter")
    expect_listing(shell, "bexil ", NAMES,
                   absent=["(Add a new todo)"])
    expect_line(shell, "bexil ad", ["Tab"], "bexil add ")
    shell.reset()
    shell.keys("source <(bexil completion bash)", "Enter")
    expect_listing(shell, "bexil ", COMMANDS)

    # No candidates and directive 0: bash's own file completion.
    expect_listing(shell, "bexil list ", ["alpha.txt", "beta.md", "gamma.log", "other/", "sub/"])
    expect_line(shell, "bexil list al", ["Tab"], "bexil list alpha.txt ")

    # Nothing typed may run, in words before the cursor or under it.
    flags = ["--description  (Description of the todo)", "-d             (Description of the todo)"]
    for line in ['bexil add -t "$(touch PWNED)" ', "bexil add -t $(touch PWNED) ",
                 "bexil add -t $(($(touch PWNED))) "]:
        # The first TAB inserts "-", common to both flags.
        expect_listing(shell, line, flags, tabs=3)
        if fixture.pwned():
            raise Failure("%r created %s" % (line, fixture.pwned()))
    # After a backquoted word bash itself completes no further word that has
    # begun, so only the first TAB is ours here.
    expect_line(shell, "bexil add -t `touch PWNED` ", ["Tab"], "bexil add -t `touch PWNED` -")
    for line in ['bexil add -t "$(touch PWNED)', "bexil add -t `touch PWNED`",
                 "bexil add -t $(($(touch PWNED)))", "bexil $(touch PWNED)"]:
        expect_line(shell, line, ["Tab", "Tab"], line)
        if fixture.pwned():
            raise Failure("%r created %s" % (line, fixture.pwned()))

    # Active help: the message above the prompt on the second TAB, then the
    # prompt and the line again, ready for more typing.
    shell.reset()
    shell.keys("fakebexil ", "Tab")
    shell.keys("Tab", "Z")
    shell.wait("the active-help message above a re-printed prompt",
               lambda s: s.splitlines()[-2:] == ["Enter the title", "$ fakebexil Z"])


def main():
    bexil, mode = sys.argv[1], sys.argv[2]
    require(mode, "bash", "tmux")
    limit_memory()
    fixture = Fixture(bexil)
    shell = None
    try:
        shell = Shell(fixture, mode)
        run_cases(shell, fixture)
    except Failure as e:
        print("FAIL [%s] %s" % (mode, e))
        return 1
    finally:
        if shell:
            shell.close()
        fixture.close()
    print("all cases passed in mode %s" % mode)
    return 0


if __name__ == "__main__":
    sys.exit(main())
