#!/usr/bin/python3
"""TAB completion of bexil in an interactive PowerShell under tmux, set up
the way a user sets it up: $PROFILE holds the README's line, and a new
`pwsh` has completion.

Usage: interactive_test.py PWSH BEXIL

Types command lines, presses Tab and checks the line and the screen. F12,
bound in the profile, writes the edit buffer to a file, which tells the
driver that the keys before it were handled and what the line now holds.
An empty PWSH means PowerShell is not installed: skipped, or failed in CI.
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
from fixture import Fixture, require_pwsh
from require import require
from tmux_session import Failure, Terminal

TIMEOUT = 30.0  # per wait; PowerShell's first completion is slow to start

PROFILE = r"""function prompt { '> ' }
Set-PSReadLineOption -BellStyle None
Set-PSReadLineKeyHandler -Key F12 -ScriptBlock {
    $line = $null
    $cursor = $null
    [Microsoft.PowerShell.PSConsoleReadLine]::GetBufferState([ref]$line, [ref]$cursor)
    [IO.File]::WriteAllText("$HOME/buffer.tmp", $line)
    Move-Item -Force "$HOME/buffer.tmp" "$HOME/buffer"
}
bexil completion powershell | Out-String | Invoke-Expression
"""


class Session:
    """One interactive pwsh in a terminal of its own, reading the profile."""

    def __init__(self, pwsh, fixture):
        self.fixture = fixture
        self.buffer = os.path.join(fixture.home, "buffer")
        # Where pwsh looks for the current user's profile on Linux and macOS.
        profile_dir = os.path.join(fixture.home, ".config", "powershell")
        os.makedirs(profile_dir)
        with open(os.path.join(profile_dir, "Microsoft.PowerShell_profile.ps1"), "w") as f:
            f.write(PROFILE)
        self.terminal = Terminal(os.path.join(fixture.root, "tmux.sock"), [pwsh, "-NoLogo"],
                                 fixture.env("logbin"), fixture.cwd, width=120, height=40,
                                 timeout=TIMEOUT)
        try:
            self.terminal.wait("the first prompt", lambda: self.screen() == ">")
        except Failure:
            self.terminal.close()
            raise

    def screen(self):
        return self.terminal.screen()

    def type(self, text, keys, until=()):
        """Types `text` on a cleared line, presses `keys`, and returns the
        line afterwards and the screen. With `until` (regular expressions),
        the screen is taken once it matches them all, before the line is
        asked for: asking closes a menu."""
        terminal = self.terminal
        terminal.press("C-e", "C-u", "C-l")
        terminal.wait("an empty screen", lambda: self.screen() == ">")
        if os.path.exists(self.buffer):
            os.remove(self.buffer)
        terminal.type(text)
        terminal.press(*keys)
        screen = None
        if until:
            terminal.wait("%s on the screen" % (until,),
                          lambda: all(re.search(p, self.screen(), re.M) for p in until))
            screen = terminal.settled_screen()
        terminal.press("F12")
        terminal.wait("the line after %r" % text, lambda: os.path.exists(self.buffer))
        with open(self.buffer) as f:
            line = f.read()
        return line, screen if until else terminal.settled_screen()

    def run(self, command):
        """Runs `command` at the prompt, for setting the session up."""
        self.type(command, ["Enter"])

    def close(self):
        self.terminal.close()


def check(condition, what, screen):
    if not condition:
        raise Failure("%s; screen:\n%s" % (what, screen))


def expect(session, typed, keys, line=None, shown=(), hidden=(), menu=False):
    """`typed` + `keys` must give `line` (if given) and a screen on which
    each regular expression of `shown` matches and none of `hidden`. With
    `menu`, the screen is read while the menu is open."""
    got, screen = session.type(typed, keys, until=shown if menu else ())
    if line is not None:
        check(got == line, "%r + %s gave the line %r, expected %r" % (typed, keys, got, line), screen)
    for pattern in shown:
        check(re.search(pattern, screen, re.M), "%r + %s: %r not shown" % (typed, keys, pattern), screen)
    for pattern in hidden:
        check(not re.search(pattern, screen, re.M), "%r + %s: %r shown" % (typed, keys, pattern), screen)


def run_cases(session, fixture):
    # Tab is Complete by default on Linux: one match is inserted, several
    # listed with their descriptions below the line.
    expect(session, "bexil ad", ["Tab"], "bexil add ")
    expect(session, "bexil ", ["Tab"], "bexil ",
           [r"^add\s+\(Add a new todo\)$", r"^completion\s+\(Generate the autocompletion script",
            r"^remove\s+\(Remove a todo\)$"], [r"__complete"])
    expect(session, "bexil comp", ["Tab"], "bexil complet")
    # The common part already typed, the second Tab lists.
    expect(session, "bexil complet", ["Tab", "Tab"], "bexil complet",
           [r"complete\s+\(Mark a todo as completed\)", r"completion\s+\(Generate"], [r"^add"])
    expect(session, "bexil add -", ["Tab", "Tab"], "bexil add -",
           [r"--description\s+\(Description of the todo\)", r"-t\s+\(Title of the todo\)"],
           [r"--help"])
    expect(session, "bexil add --ti", ["Tab"], "bexil add --title ")
    expect(session, "bexil completion ", ["Tab"], "bexil completion ",
           [r"bash\s+\(Generate the autocompletion script for bash\)",
            r"powershell\s+\(Generate the autocompletion script for powershell\)"])
    expect(session, "bexil list no", ["Tab"], "bexil list ./notes.txt")
    # No paths where bexil wants none: a typed word stays as it is, an
    # empty one becomes a blank.
    expect(session, "bexil completion bash x", ["Tab"], "bexil completion bash x")
    expect(session, "bexil completion bash ", ["Tab", "Tab"], "bexil completion bash   ",
           [], [r"notes\.txt"])
    # Typed code is text: the first Tab inserts the flags' common "-", the
    # second lists them, and nothing is run.
    for typed, line in (('bexil add -t "$(New-Item PWNED)" ', 'bexil add -t "$(New-Item PWNED)" -'),
                        ("bexil add -t $(New-Item PWNED) -", "bexil add -t $(New-Item PWNED) -")):
        got, screen = session.type(typed, ["Tab", "Tab"])
        check(not fixture_pwned(fixture), "%r + Tab Tab ran typed code: %s"
              % (typed, fixture_pwned(fixture)), screen)
        check(got == line, "%r + Tab Tab gave the line %r, expected %r" % (typed, got, line), screen)
        check(re.search(r"--description\s+\(Description of the todo\)", screen),
              "%r + Tab Tab: the flags not listed" % typed, screen)
    # MenuComplete shows the selected entry's description below the menu.
    session.run("Set-PSReadLineKeyHandler -Key Tab -Function MenuComplete")
    expect(session, "bexil comp", ["Tab"], "bexil complete ",
           [r"^complete\s+completion$", r"^Mark a todo as completed$"], menu=True)


def fixture_pwned(fixture):
    found = []
    for top, _, files in os.walk(fixture.root):
        found += [os.path.join(top, f) for f in files if f.startswith("PWNED")]
    return found


def main(argv):
    if len(argv) != 3:
        print("usage: %s PWSH BEXIL" % argv[0], file=sys.stderr)
        return 2
    pwsh, bexil = argv[1:]
    require_pwsh(pwsh)
    require("tmux")
    fixture = Fixture(bexil)
    session = None
    try:
        session = Session(pwsh, fixture)
        run_cases(session, fixture)
    except Failure as e:
        print("FAIL:", e)
        return 1
    finally:
        if session is not None:
            session.close()
        fixture.close()
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
