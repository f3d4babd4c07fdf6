#!/usr/bin/python3
"""TAB completion of bexil in an interactive PowerShell under tmux, set up
the way a user sets it up: $PROFILE holds the README's line, and a new
`pwsh` has completion.

Usage: interactive_test.py PWSH BEXIL [STRICT]

Types command lines, presses Tab and checks the line and the screen. F12,
bound in the profile, writes the edit buffer to a file, which tells the
driver that the keys before it were handled and what the line now holds;
F11, pressed before the Tabs, takes the session's state, which F12 compares
with the state after them. With STRICT, the profile starts with
Set-StrictMode -Version STRICT. An empty PWSH means PowerShell is not
installed: skipped, or failed in CI.
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
from fixture import Fixture, require_pwsh
from command_table import flags_of, root_commands
from require import require
from tmux_session import Failure, Terminal

TIMEOUT = 30.0  # per wait; PowerShell's first completion is slow to start
HERE = os.path.dirname(os.path.abspath(__file__))
SUMMARY = dict(root_commands())
ADD_USAGE = {name: usage for _, name, _, usage in flags_of("add")}

# The key handlers write into HOME: F11 the state before the Tabs
# (state.json), F12 what changed since (changes, one line each) and then the
# line (buffer, moved into place last).
PROFILE = r"""function prompt { '> ' }
Set-PSReadLineOption -BellStyle None
. '%(state)s'
Set-PSReadLineKeyHandler -Key F11 -ScriptBlock {
    Get-ShellState | ConvertTo-Json | Set-Content -LiteralPath "$HOME/state.json"
}
Set-PSReadLineKeyHandler -Key F12 -ScriptBlock {
    $Changes = 'no state taken before'
    if (Test-Path -LiteralPath "$HOME/state.json") {
        $Before = Get-Content -Raw -LiteralPath "$HOME/state.json" | ConvertFrom-Json -AsHashtable
        $Changes = @(Compare-ShellState $Before (Get-ShellState))
    }
    [IO.File]::WriteAllLines("$HOME/changes", [string[]]$Changes)
    $line = $null
    $cursor = $null
    [Microsoft.PowerShell.PSConsoleReadLine]::GetBufferState([ref]$line, [ref]$cursor)
    [IO.File]::WriteAllText("$HOME/buffer.tmp", $line)
    Move-Item -Force "$HOME/buffer.tmp" "$HOME/buffer"
}
bexil completion powershell | Out-String | Invoke-Expression
# A wrapping function that carries words, with the completer registered for it.
function ba { bexil add @args }
Register-ArgumentCompleter -CommandName ba -Native -ScriptBlock ${__bexilCompleterBlock}
# As after a program that failed: the Tabs must leave it so.
$LASTEXITCODE = 7
"""


class Session:
    """One interactive pwsh in a terminal of its own, reading the profile."""

    def __init__(self, pwsh, fixture, strict):
        self.fixture = fixture
        self.buffer = os.path.join(fixture.home, "buffer")
        self.state = os.path.join(fixture.home, "state.json")
        self.changes = os.path.join(fixture.home, "changes")
        # Where pwsh looks for the current user's profile on Linux and macOS.
        profile_dir = os.path.join(fixture.home, ".config", "powershell")
        os.makedirs(profile_dir)
        with open(os.path.join(profile_dir, "Microsoft.PowerShell_profile.ps1"), "w") as f:
            if strict:
                f.write("Set-StrictMode -Version %s\n" % strict)
            f.write(PROFILE % {"state": os.path.join(HERE, "session_state.ps1")})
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

    def type(self, text, keys, until=(), same_state=True):
        """Types `text` on a cleared line, presses `keys`, and returns the
        line afterwards and the screen. With `until` (regular expressions),
        the screen is taken once it matches them all, before the line is
        asked for: asking closes a menu. With `same_state`, the keys must
        leave the session's state as it was."""
        terminal = self.terminal
        terminal.press("C-e", "C-u", "C-l")
        terminal.wait("an empty screen", lambda: self.screen() == ">")
        for path in (self.buffer, self.state, self.changes):
            if os.path.exists(path):
                os.remove(path)
        terminal.type(text)
        if same_state:
            terminal.press("F11")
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
        screen = screen if until else terminal.settled_screen()
        if same_state:
            with open(self.changes) as f:
                changes = f.read()
            check(not changes, "%r + %s changed the session:\n%s" % (text, keys, changes), screen)
        return line, screen

    def run(self, command):
        """Runs `command` at the prompt, for setting the session up."""
        self.type(command, ["Enter"], same_state=False)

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
           [listed("add", SUMMARY["add"]) + "$", listed("completion", SUMMARY["completion"]),
            listed("remove", SUMMARY["remove"]) + "$"], [r"__complete"])
    expect(session, "bexil comp", ["Tab"], "bexil complet")
    # The common part already typed, the second Tab lists.
    expect(session, "bexil complet", ["Tab", "Tab"], "bexil complet",
           [listed("complete", SUMMARY["complete"]), listed("completion", SUMMARY["completion"])],
           [r"^add"])
    expect(session, "bexil add -", ["Tab", "Tab"], "bexil add -",
           [listed("--description", ADD_USAGE["description"]), listed("-t", ADD_USAGE["title"])],
           [r"--help"])
    # A wrapping function: the words it carries go with the request.
    expect(session, "ba -", ["Tab", "Tab"], "ba -",
           [listed("--description", ADD_USAGE["description"]), listed("-t", ADD_USAGE["title"])],
           [r"--help", r"notes\.txt"])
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
        check(re.search(listed("--description", ADD_USAGE["description"]), screen),
              "%r + Tab Tab: the flags not listed" % typed, screen)
    # MenuComplete shows the selected entry's description below the menu.
    session.run("Set-PSReadLineKeyHandler -Key Tab -Function MenuComplete")
    expect(session, "bexil comp", ["Tab"], "bexil complete ",
           [r"^complete\s+completion$", "^%s$" % re.escape(SUMMARY["complete"])], menu=True)


def listed(word, description):
    """A list item as Complete shows it: the word, then its description in
    parentheses."""
    return r"%s\s+\(%s\)" % (re.escape(word), re.escape(description))


def fixture_pwned(fixture):
    found = []
    for top, _, files in os.walk(fixture.root):
        found += [os.path.join(top, f) for f in files if f.startswith("PWNED")]
    return found


def main(argv):
    if len(argv) not in (3, 4):
        print("usage: %s PWSH BEXIL [STRICT]" % argv[0], file=sys.stderr)
        return 2
    pwsh, bexil = argv[1:3]
    strict = argv[3] if len(argv) == 4 else None
    require_pwsh(pwsh)
    require("tmux")
    fixture = Fixture(bexil)
    session = None
    try:
        session = Session(pwsh, fixture, strict)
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
