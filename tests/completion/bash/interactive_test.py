"""Types into a real interactive bash under tmux and reads the screen, the
way a user meets the completion: `bexil ad` TAB shows `bexil add `, a
second TAB lists the candidates, and so on.

Usage: interactive_test.py BEXIL package|minimal
"package" loads the bash-completion package first, "minimal" does not. The
cases run twice: in a bash as it starts, and for a user with `set -f`."""

import difflib
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
from fixture import BASH_COMPLETION, Fixture, require
from command_table import flags_of, root_commands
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
# A stand-in for bexil (by an alias) that answers with FAKE_ANSWER.
alias fakebexil=$FIXTURE/logbin/bexil
complete -o default -F __start_bexil fakebexil
# Aliases that carry words, and one that runs bexil through `command`.
alias ba='bexil add' bx='command bexil'
complete -o default -F __start_bexil ba bx
# A key that writes the shell's state to state.log, for the snapshots
# around the TABs.
source {shell_state}
__snapshot() {{ {{ shell_state; echo "{end}"; }} >"$FIXTURE/state.log"; }}
bind -x '"\\C-x\\C-b": __snapshot'
{user_setting}
"""
SHELL_STATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "shell_state.bash")
STATE_END = "--- end of the state ---"


class Shell:
    """One interactive bash in a terminal of its own, the `number`th of the
    test, with the bash-completion package or without it (`mode`), and with
    the user's own setting `user_setting` (a line of its start file)."""

    def __init__(self, fixture, mode, user_setting, number):
        self.fixture = fixture
        self.state_log = os.path.join(fixture.root, "state.log")
        rc = os.path.join(fixture.root, "rc")
        with open(rc, "w") as f:
            f.write(RC.format(package=("source " + BASH_COMPLETION) if mode == "package" else "",
                              shell_state=SHELL_STATE, end=STATE_END, user_setting=user_setting))
        # The socket inside the fixture, so it goes away with it; one of its
        # own for each shell, since the last one's server may still be
        # going away.
        socket = "tmux-%d.sock" % number
        self.terminal = Terminal(os.path.join(fixture.root, socket),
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
            # Named keys (Tab, Enter, Left, C-u) go as keys, anything else
            # literally.
            if re.fullmatch(r"Tab|Enter|Left|C-[a-z]", key):
                self.terminal.press(key)
            else:
                self.terminal.type(key)

    def screen(self):
        return self.terminal.screen()

    def wait(self, what, check):
        """Polls the screen until check(screen) holds; raises after the limit."""
        return self.terminal.wait_screen(what, check)

    def snapshot(self):
        """The shell's state, as the snapshot key writes it."""
        if os.path.exists(self.state_log):
            os.remove(self.state_log)
        self.keys("C-x", "C-b")
        state = []

        def written():
            if os.path.exists(self.state_log):
                with open(self.state_log) as f:
                    state[:] = [f.read()]
                return state[0].endswith(STATE_END + "\n")
            return False

        self.terminal.wait("the shell's state", written)
        return state[0]

    def press(self, typed, keys, check):
        """On a fresh line types `typed`, presses `keys` and returns what
        check() returns; fails unless the shell's state is then as it was
        before the first key. Readline lists only on a TAB right after a
        TAB, so the state is read before the keys and once the screen is
        checked, never between two TABs."""
        self.reset()
        self.keys(typed)
        before = self.snapshot()
        self.keys(*keys)
        screen = check()
        after = self.snapshot()
        if before != after:
            changed = difflib.unified_diff(before.splitlines(), after.splitlines(), "before",
                                           "after", lineterm="", n=0)
            raise Failure("%r %s changed the shell:\n%s"
                          % (typed, "+".join(keys), "\n".join(changed)))
        return screen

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
    shell.press(typed, [*keys, "Z"], lambda: shell.wait(
        "%r %s should give %r" % (typed, "+".join(keys), line),
        lambda s: last_line(s) == "$ " + line + "Z"))


def expect_listing(shell, typed, present, absent=(), tabs=2):
    """Types `typed` and TAB twice (or `tabs` times); the listing must show
    every entry of `present` and none of the texts of `absent`."""

    # Readline lists long entries one per row, short ones in columns.
    def listed(screen):
        rows = [row.strip() for row in screen.splitlines()]
        cells = [cell for row in rows for cell in re.split(r"\s{2,}", row)]
        return all(entry in rows or entry in cells for entry in present)

    screen = shell.press(typed, ["Tab"] * tabs, lambda: shell.wait(
        "%r and %d TABs should list %s" % (typed, tabs, present), listed))
    for text in absent:
        if text in screen:
            raise Failure("%r and %d TABs show %r:\n%s" % (typed, tabs, text, screen))
    return screen


def padded(pairs):
    """The entries the script lists for (name, description) pairs: each name
    padded to the longest, two blanks, the description in parentheses."""
    width = max(len(name) for name, _ in pairs)
    return ["%-*s  (%s)" % (width, name, desc) for name, desc in pairs]


def listing(prefix=""):
    """The listing of the root's commands that start with `prefix`."""
    return padded([(name, summary) for name, summary in root_commands()
                   if name.startswith(prefix)])


def flag_listing(command, *names):
    """The listing of the flags of `command` with these long names (all
    when none is given): long form, then short."""
    pairs = []
    for short, name, _, usage in flags_of(command):
        if not names or name in names:
            pairs += [("--" + name, usage), ("-" + short, usage)]
    return padded(pairs)


NAMES = [name for name, _ in root_commands()]
COMMANDS = listing()
ADD_FLAGS = flag_listing("add")
ADD_DESCRIPTION = flag_listing("add", "description")
ADD_SUMMARY = "(%s)" % dict(root_commands())["add"]


def set_answer(shell, answer):
    """Makes the stand-in's answer (printf %b) `answer` from now on."""
    shell.reset()
    shell.keys("export FAKE_ANSWER='%s'" % answer, "Enter")


def run_cases(shell, fixture):
    expect_listing(shell, "bexil ", COMMANDS)
    expect_line(shell, "bexil ad", ["Tab"], "bexil add ")
    expect_line(shell, "bexil comp", ["Tab"], "bexil complet")
    # The first TAB inserts the common part, the next two list (readline's way).
    expect_listing(shell, "bexil comp", listing("comp"), absent=[ADD_SUMMARY], tabs=3)
    expect_listing(shell, "bexil add -", ADD_FLAGS, absent=["--help"])
    expect_line(shell, "bexil add --ti", ["Tab"], "bexil add --title ")
    expect_listing(shell, "bexil completion ", [
        "bash        (Generate the autocompletion script for bash)",
        "fish        (Generate the autocompletion script for fish)",
        "powershell  (Generate the autocompletion script for powershell)",
        "zsh         (Generate the autocompletion script for zsh)",
    ])

    # Aliases: the words carried after the program's name are the request's,
    # and what runs the program stays in front of it.
    expect_listing(shell, "ba -", ADD_FLAGS)
    expect_line(shell, "bx ad", ["Tab"], "bx add ")

    # A quoted blank before the cursor: the word reaches bexil whole.
    debug_log = os.path.join(fixture.root, "debug.log")
    open(debug_log, "w").close()
    expect_listing(shell, 'bexil add -t "a b" -', ADD_DESCRIPTION, absent=["--title"])
    with open(debug_log) as f:
        requests = [line for line in f if line.startswith("request:")]
    if not requests or any(r != "request: bexil __complete add -t a\\ b -\n" for r in requests):
        raise Failure("requests sent for a quoted blank: %r" % requests)

    # Without descriptions: names only.
    shell.reset()
    shell.keys("source <(bexil completion bash --no-descriptions)", "Enter")
    expect_listing(shell, "bexil ", NAMES, absent=[ADD_SUMMARY])
    expect_line(shell, "bexil ad", ["Tab"], "bexil add ")
    shell.reset()
    shell.keys("source <(bexil completion bash)", "Enter")
    expect_listing(shell, "bexil ", COMMANDS)

    # No candidates and directive 0: bash's own file completion.
    expect_listing(shell, "bexil list ", ["alpha.txt", "beta.md", "gamma.log", "other/", "sub/"])
    expect_line(shell, "bexil list al", ["Tab"], "bexil list alpha.txt ")

    # Nothing typed may run, in words before the cursor or under it.
    for line in ['bexil add -t "$(touch PWNED)" ', "bexil add -t $(touch PWNED) ",
                 "bexil add -t $(($(touch PWNED))) "]:
        # The first TAB inserts "-", common to both flags.
        expect_listing(shell, line, ADD_DESCRIPTION, tabs=3)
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

    # With "=" breaking words, readline replaces only what follows it.
    set_answer(shell, "key=value\\n:4")
    expect_line(shell, "fakebexil key=va", ["Tab"], "fakebexil key=value ")

    # Active help: the message above the prompt on the second TAB, then the
    # prompt and the line again, the cursor where it was: two places before
    # the end, so typing goes on there.
    set_answer(shell, "_activeHelp_ Enter the title\\n:4")
    shell.press("fakebexil xy", ["Left", "Left", "Tab", "Tab", "Z"], lambda: shell.wait(
        "the active-help message above a re-printed prompt, the cursor before the last two",
        lambda s: s.splitlines()[-2:] == ["Enter the title", "$ fakebexil Zxy"]))


def main():
    bexil, mode = sys.argv[1], sys.argv[2]
    require(mode, "bash", "tmux")
    limit_memory()
    fixture = Fixture(bexil)
    shell = None
    try:
        for number, user_setting in enumerate(("", "set -f")):
            label = mode + (", " + user_setting if user_setting else "")
            shell = Shell(fixture, mode, user_setting, number)
            run_cases(shell, fixture)
            shell.close()
            shell = None
    except Failure as e:
        print("FAIL [%s] %s" % (label, e))
        return 1
    finally:
        if shell:
            shell.close()
        fixture.close()
    print("all cases passed in mode %s, with and without set -f" % mode)
    return 0


if __name__ == "__main__":
    sys.exit(main())
