#!/usr/bin/python3
"""TAB completion of bexil in a real PowerShell, asked through TabExpansion2
as PowerShell's own editor integration asks.

Usage: tabexpansion_test.py PWSH BEXIL MODE [STRICT]

Loads the script as the README says (`bexil completion powershell |
Out-String | Invoke-Expression`) into one `pwsh -NoProfile -NonInteractive`
with $PSNativeCommandArgumentPassing set to MODE (Standard, Legacy or
Windows), and with Set-StrictMode -Version STRICT in force when given, runs
every case of CASES there, and compares the matches (CompletionText,
ListItemText, ToolTip, ResultType), the replacement range, the arguments the
program received, and the session after the Tab with the one before it. An
empty PWSH means PowerShell is not installed: skipped, or failed in CI.
"""

import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
from fixture import FILES, DIRS, Fixture, parse_calls, require_pwsh
from command_table import flags_of, root_commands
from require import run_capped

HERE = os.path.dirname(os.path.abspath(__file__))
V, N = "ParameterValue", "ParameterName"

# With several matches and Tab bound to Complete (the default on Linux and
# macOS) each list item carries its description, the names padded alike.
_WIDTH = max(len(name) for name, _ in root_commands())
COMMANDS = [(name + " ", "%-*s  (%s)" % (_WIDTH, name, summary), summary, V)
            for name, summary in root_commands()]
# Without descriptions the tooltip is a blank: PowerShell refuses an empty one.
BARE_COMMANDS = [(text, text.strip(), " ", V) for text, _, _, _ in COMMANDS]
# With other Tab modes, the list item is the name alone.
NAMED_COMMANDS = [(text, text.strip(), summary, V) for text, _, summary, _ in COMMANDS]
SUMMARY = dict(root_commands())
# The long forms by name, then the short ones, padded alike.
_ADD_WORDS = ([("--" + name, usage) for _, name, _, usage in flags_of("add")] +
              [("-" + short, usage) for short, _, _, usage in flags_of("add")])
_ADD_WIDTH = max(len(word) for word, _ in _ADD_WORDS)
ADD_FLAGS = [(word + " ", "%-*s  (%s)" % (_ADD_WIDTH, word, usage), usage, N)
             for word, usage in _ADD_WORDS]
USAGE = {name: usage for _, name, _, usage in flags_of("add")}
# The same padding: "--description" is the longest either way.
DESCRIPTION_FLAGS = [flag for flag in ADD_FLAGS if flag[2] == USAGE["description"]]
HELP_FLAGS = [
    ("--help ", "--help  (help for add)", "help for add", N),
    ("-h ", "-h      (help for add)", "help for add", N),
]
SHELLS = [
    (shell + " ", "%-10s  (Generate the autocompletion script for %s)" % (shell, shell),
     "Generate the autocompletion script for " + shell, V)
    for shell in ("bash", "fish", "powershell", "zsh")
]
CWD_ENTRIES = sorted(FILES + DIRS)
DEBUG = {"BASH_COMP_DEBUG_FILE": "{root}/debug.log"}
START = "========= starting completion for bexil ========="

# Each case: `line` (the cursor at its end unless `cursor`), what the
# fixture runs (`bin`: "logbin", the real program behind a logging wrapper,
# or "stubbin", the stand-in answering `answer`), further settings for the
# PowerShell side (`script`, `env`, `tab`, `nopassing`, `define`, `session`,
# `strict`, `noexitcode`; see tabexpansion.ps1), and the expectations:
#   matches  the exact (CompletionText, ListItemText, ToolTip, ResultType) list
#   texts    the CompletionTexts alone, in order
#   files    PowerShell's own path completion, offering these names
#   range    (ReplacementIndex, ReplacementLength)
#   argv     the arguments of the one call made; None: no call at all
#   debug    the whole debug file afterwards, line by line
# Every case also expects the session as it was before the Tab, no error
# recorded, and no PWNED file.
CASES = [
    # The real program, every word logged on the way.
    dict(line="bexil ", matches=COMMANDS, range=(6, 0), argv=["__complete", ""]),
    dict(line="bexil ad", matches=[("add ", "add", SUMMARY["add"], V)], range=(6, 2),
         argv=["__complete", "ad"]),
    dict(line="bexil comp", matches=COMMANDS[1:3], range=(6, 4)),
    dict(line="bexil add -", matches=ADD_FLAGS, range=(10, 1), argv=["__complete", "add", "-"]),
    dict(line="bexil add --ti", matches=[("--title ", "--title", USAGE["title"], N)],
         range=(10, 4)),
    dict(line="bexil add -t x -d y -", matches=HELP_FLAGS),
    dict(line="bexil completion ", matches=SHELLS, range=(17, 0)),
    dict(line="bexil help li", matches=[("list ", "list", SUMMARY["list"], V)]),
    # Debug lines go to the file named: the script's, and the program's own
    # between them.
    dict(line="bexil ad", texts=["add "], env=DEBUG,
         debug=[START, "words: ad", "directive: 4", "candidates: add\t" + SUMMARY["add"]]),
    dict(line="bexil foo ", files=CWD_ENTRIES, env=DEBUG,
         debug=[START, "words: foo ",
                "[Debug] [Error] unable to find a command for arguments: [foo]",
                "directive: 0", "candidates: "]),
    # A debug file that cannot be written is skipped without a word.
    dict(line="bexil ad", texts=["add "], env={"BASH_COMP_DEBUG_FILE": "{root}/none/debug.log"}),
    # Where the cursor stands, not the line's end, decides. Inside a word,
    # PowerShell replaces the whole of it.
    dict(line="bexil ad list", cursor=8, matches=[("add ", "add", SUMMARY["add"], V)],
         range=(6, 2), argv=["__complete", "ad"]),
    dict(line="bexil adXY", cursor=8, matches=[("add ", "add", SUMMARY["add"], V)],
         range=(6, 4), argv=["__complete", "ad"]),
    dict(line="bexil 'adXY'", cursor=9, texts=["add "], range=(6, 6), argv=["__complete", "ad"]),
    dict(line="echo hi; bexil ad", texts=["add "], argv=["__complete", "ad"]),
    # Words as PowerShell reads them: quotes and escapes gone.
    dict(line='bexil add -t "a b" -', matches=DESCRIPTION_FLAGS, range=(19, 1),
         argv=["__complete", "add", "-t", "a b", "-"]),
    dict(line="bexil add -t 'a b' ", matches=DESCRIPTION_FLAGS,
         argv=["__complete", "add", "-t", "a b", ""]),
    dict(line="bexil add -t a` b -d 'it''s' -", matches=HELP_FLAGS,
         argv=["__complete", "add", "-t", "a b", "-d", "it's", "-"]),
    # Quotes and backslashes inside a word arrive as they are in every
    # passing mode (legacy passing needs them escaped).
    dict(line='bexil add -t "x`"y" -d \'a\\" b\\\' -', matches=HELP_FLAGS,
         argv=["__complete", "add", "-t", 'x"y', "-d", 'a\\" b\\', "-"]),
    dict(line='bexil add -t "" -', matches=DESCRIPTION_FLAGS,
         argv=["__complete", "add", "-t", "", "-"]),
    # Without the setting at all, PowerShell 7.3 and later pass the standard way.
    dict(line='bexil add -t "x`"y" ', nopassing=True, matches=DESCRIPTION_FLAGS,
         argv=["__complete", "add", "-t", 'x"y', ""]),
    # The cursor inside an open quote: the word without its quote.
    dict(line='bexil add -t "a b', texts=[], argv=["__complete", "add", "-t", "a b"]),
    dict(line="bexil add --title=x --d", texts=["--description "],
         argv=["__complete", "add", "--title=x", "--d"]),
    dict(line='bexil add --title="a b" -', texts=["--description ", "-d "],
         argv=["__complete", "add", "--title=a b", "-"]),
    # Typed code is only text: nothing creates PWNED (checked for every case).
    dict(line='bexil add -t "$(New-Item PWNED)" ', matches=DESCRIPTION_FLAGS,
         argv=["__complete", "add", "-t", "$(New-Item PWNED)", ""]),
    dict(line="bexil add -t $(New-Item PWNED) ", matches=DESCRIPTION_FLAGS,
         argv=["__complete", "add", "-t", "$(New-Item PWNED)", ""]),
    # Inside an open string with a subexpression PowerShell completes alone.
    dict(line='bexil add -t "$(New-Item PWNED)', texts=[], argv=None),
    dict(line="bexil add -t (New-Item PWNED) -d @(New-Item PWNED) -", matches=HELP_FLAGS,
         argv=["__complete", "add", "-t", "(New-Item PWNED)", "-d", "@(New-Item PWNED)", "-"]),
    dict(line='bexil add -t "`$(New-Item PWNED)" -d $env:HOME -', matches=HELP_FLAGS,
         argv=["__complete", "add", "-t", "$(New-Item PWNED)", "-d", "$env:HOME", "-"]),
    dict(line="bexil add -t {New-Item PWNED} -d { New-Item PWNED } -", matches=HELP_FLAGS,
         argv=["__complete", "add", "-t", "{New-Item PWNED}", "-d", "{ New-Item PWNED }", "-"]),
    dict(line="bexil add -t $(New-Item PWNED)", texts=[]),
    # Descriptions off, three ways.
    dict(line="bexil ", script="no-descriptions", matches=BARE_COMMANDS,
         argv=["__completeNoDesc", ""]),
    dict(line="bexil add -", script="no-descriptions",
         matches=[(t, t.strip(), " ", N) for t in ("--description ", "--title ", "-d ", "-t ")]),
    dict(line="bexil ", matches=BARE_COMMANDS, argv=["__complete", ""],
         env={"BEXIL_COMPLETION_DESCRIPTIONS": "0"}),
    # How descriptions are shown follows what Tab is bound to.
    dict(line="bexil comp", tab="MenuComplete",
         matches=NAMED_COMMANDS[1:3]),
    dict(line="bexil comp", tab="TabCompleteNext",
         matches=NAMED_COMMANDS[1:3]),
    # A user's strict mode, variables named like the script's own, no key
    # bound to Tab and no program run before change nothing.
    dict(line="bexil comp", strict=True, tab="unbound", session={"FlagPart": "zz"}, noexitcode=True,
         matches=NAMED_COMMANDS[1:3]),
    # A PSReadLine before 2.1 is asked for every binding instead.
    dict(line="bexil comp", tab="old", matches=COMMANDS[1:3]),
    # A wrapping function carries words: its words up to the program (the
    # first whose last path part is its name), the request name, then the
    # rest of them. An alias carries none.
    dict(line="ba -", define="function ba { bexil add @args }", matches=ADD_FLAGS, range=(3, 1),
         argv=["__complete", "add", "-"]),
    dict(line="bp --ti", define="function bp { env '{root}/logbin/bexil' add @args }",
         texts=["--title "], argv=["__complete", "add", "--ti"]),
    dict(line="b2 -t x ", define="function b1 { bexil add @args }; Set-Alias b2 b1",
         texts=["--description ", "-d "], argv=["__complete", "add", "-t", "x", ""]),
    dict(line="bb ad", define="function bb { bexil @args }", texts=["add "],
         argv=["__complete", "ad"]),
    dict(line="bw a", define="function bw { bexil.exe add @args }", bin="stubbin", answer="",
         argv=["__complete", "add", "a"]),
    dict(line="bx ad", define="Set-Alias bx bexil", matches=[("add ", "add", SUMMARY["add"], V)],
         argv=["__complete", "ad"]),
    dict(line="bxp comp", define="Set-Alias bxp '{root}/logbin/bexil'", matches=COMMANDS[1:3],
         argv=["__complete", "comp"]),
    # A function of any other shape runs as typed, the request name its
    # first argument (which a parameter of its own takes): nothing of it is
    # read.
    *[dict(line="%s a b" % name, define="function %s%s" % (name, body), bin="stubbin", answer="",
           argv=["add", "a", "b"] if "$x" in body else ["add", "__complete", "a", "b"])
      for name, body in (("bq1", "($x) { bexil add @args }"),
                         ("bq2", " { param($x) bexil add @args }"),
                         ("bq3", " { begin {} end { bexil add @args } }"),
                         ("bq4", " { process {} end { bexil add @args } }"),
                         ("bq5", " { bexil add @args; $null = 0 }"),
                         ("bq6", " { bexil add @args | Write-Output }"),
                         ("bq7", " { bexil add @args 2>$null }"),
                         ("bq8", " { bexil add $args }"),
                         ("bq9", " { bexil ('add') @args }"))],
    # Directive 0 with nothing to offer: PowerShell's own path completion.
    dict(line="bexil list ", files=CWD_ENTRIES, argv=["__complete", "list", ""]),
    dict(line="bexil list no", files=["notes.txt"]),
    dict(line="bexil add --title ", files=CWD_ENTRIES),
    # Directive 4 with nothing to offer: no paths either. PowerShell offers
    # paths for an empty answer and refuses an empty text, so the answer is
    # the word as typed (the line stays as it is), or a blank for no word.
    dict(line="bexil completion bash ", matches=[(" ", " ", " ", V)]),
    dict(line="bexil completion bash noXY", cursor=24, matches=[("noXY", "noXY", " ", V)],
         range=(22, 4)),
    dict(line="bexil add --help ", matches=[(" ", " ", " ", V)]),
    # A stand-in program, for every directive bit and entry form.
    dict(line="bexil x ", bin="stubbin", answer="alpha\nbeta\n:0\n",
         matches=[("alpha ", "alpha", " ", V), ("beta ", "beta", " ", V)],
         argv=["__complete", "x", ""]),
    dict(line="bexil x al", bin="stubbin", answer="alpha\tfirst\n:0\n",
         matches=[("alpha ", "alpha", "first", V)]),
    # Error: nothing of the answer; PowerShell then offers paths.
    dict(line="bexil x ", bin="stubbin", answer="alpha\n:1\n", files=CWD_ENTRIES, env=DEBUG,
         debug=[START, "words: x ", "directive: 1", "candidates: alpha",
                "bexil reported an error: offering nothing"]),
    dict(line="bexil x al", bin="stubbin", answer="alpha\n:2\n", texts=["alpha"]),
    dict(line="bexil x no", bin="stubbin", answer="alpha\n:0\n", files=["notes.txt"]),
    dict(line="bexil x no", bin="stubbin", answer="alpha\n:4\n", matches=[("no", "no", " ", V)],
         env=DEBUG, debug=[START, "words: x no", "directive: 4", "candidates: alpha",
                           "nothing matches and no file names wanted"]),
    dict(line="bexil x 'n", bin="stubbin", answer="alpha\n:4\n", texts=["'n"], range=(8, 2)),
    dict(line="bexil x no", bin="stubbin", answer="", files=["notes.txt"]),
    # The last line is taken for the directive line even without a number.
    dict(line="bexil x no", bin="stubbin", answer="notes\nnone\n", texts=["notes "]),
    # File filters are not done here: nothing of the answer, then paths.
    dict(line="bexil x ", bin="stubbin", answer="txt\n:8\n", files=CWD_ENTRIES, env=DEBUG,
         debug=[START, "words: x ", "directive: 8", "candidates: txt",
                "file filter asked for: offering nothing"]),
    dict(line="bexil x ", bin="stubbin", answer="sub\n:16\n", files=CWD_ENTRIES),
    dict(line="bexil x ", bin="stubbin", answer="zeta\nalpha\nmid\n:36\n",
         texts=["zeta ", "alpha ", "mid "]),
    dict(line="bexil x ", bin="stubbin", answer="zeta\nalpha\nmid\n:4\n",
         texts=["alpha ", "mid ", "zeta "]),
    dict(line="bexil x ", bin="stubbin", answer="zeta\nalpha\n:38\n", texts=["zeta", "alpha"]),
    # PowerShell takes what it is given: the script keeps the matches.
    dict(line="bexil x AL", bin="stubbin", answer="alpha\nbeta\n:4\n", texts=["alpha "]),
    # A flag written with "=": matched after it, and joined back.
    dict(line="bexil x --colour=", bin="stubbin",
         answer="red\tthe colour red\ngreen\tthe colour green\n:4\n", range=(8, 9),
         matches=[("--colour=green ", "--colour=green  (the colour green)", "the colour green", N),
                  ("--colour=red ", "--colour=red    (the colour red)", "the colour red", N)]),
    dict(line="bexil x --colour=r", bin="stubbin", answer="red\ngreen\n:4\n",
         texts=["--colour=red "], argv=["__complete", "x", "--colour=r"]),
    # Words PowerShell would read otherwise go back quoted.
    dict(line="bexil x ", bin="stubbin", answer="two words\nit's\n$HOME\n\u2018x\u2019\ncaf\u00e9\n:36\n",
         texts=["'two words' ", "'it''s' ", "'$HOME' ", "'\u2018\u2018x\u2019\u2019' ", "caf\u00e9 "]),
]


HARNESS_DEFAULTS = dict(cursor=None, script=None, answer=None, tab=None, nopassing=False,
                        define=None, session={}, strict=False, noexitcode=False)


def check_case(fixture, case, got):
    """The differences between `got` and what `case` expects."""
    problems = []

    def expect(what, wanted, seen):
        if wanted != seen:
            problems.append("%s: expected %r, got %r" % (what, wanted, seen))

    matches = [tuple(m) for m in got["matches"]]
    if "matches" in case:
        expect("matches", case["matches"], matches)
    if "texts" in case:
        expect("completion texts", case["texts"], [m[0] for m in matches])
    if "files" in case:
        expect("paths offered", case["files"], sorted(m[1] for m in matches))
        expect("kinds", set(), {m[3] for m in matches} - {"ProviderItem", "ProviderContainer"})
    if "range" in case:
        expect("replacement range", case["range"],
               (got["replacementIndex"], got["replacementLength"]))
    calls = parse_calls(got["calls"])
    if "argv" in case:
        wanted = [] if case["argv"] is None else [(case["argv"], "BEXIL_ACTIVE_HELP=0")]
        expect("calls", wanted, calls)
    elif case.get("bin", "logbin") == "logbin" and not case["line"].endswith(")"):
        expect("active help for the calls", ["BEXIL_ACTIVE_HELP=0"] * len(calls),
               [setting for _, setting in calls])
    if "debug" in case:
        expect("debug lines", case["debug"], (got["debug"] or "").splitlines())
    expect("TabExpansion2 to succeed", None, got["failure"])
    expect("PWNED files", [], got["pwned"])
    expect("errors PowerShell recorded", [], got["errors"])
    expect("the session after the Tab as before it", [], got["changes"])
    return problems


def main(argv):
    if len(argv) not in (4, 5):
        print("usage: %s PWSH BEXIL MODE [STRICT]" % argv[0], file=sys.stderr)
        return 2
    pwsh, bexil, mode = argv[1:4]
    strict = argv[4:]
    require_pwsh(pwsh)
    fixture = Fixture(bexil)
    try:
        # Every field present, so that the harness reads them under strict mode too.
        cases = [dict(HARNESS_DEFAULTS, **dict(
                     case, bin=fixture.bin(case.get("bin", "logbin")),
                     define=case.get("define") and case["define"].replace("{root}", fixture.root),
                     env={k: v.replace("{root}", fixture.root) for k, v in case.get("env", {}).items()}))
                 for case in CASES]
        cases_file = os.path.join(fixture.root, "cases.json")
        results_file = os.path.join(fixture.root, "results.json")
        with open(cases_file, "w") as f:
            json.dump(cases, f)
        run = run_capped(
            [pwsh, "-NoProfile", "-NonInteractive", "-File", os.path.join(HERE, "tabexpansion.ps1"),
             mode, fixture.root, cases_file, results_file, *strict],
            cwd=fixture.cwd, env=fixture.env("bin"), stderr=subprocess.STDOUT, text=True,
            timeout=100)
        if run.returncode != 0 or not os.path.exists(results_file):
            print("FAIL: pwsh exited with %d:\n%s" % (run.returncode, run.stdout))
            return 1
        with open(results_file, encoding="utf-8-sig") as f:
            results = json.load(f)
        failures = 0
        for case, got in zip(CASES, results):
            problems = check_case(fixture, case, got)
            label = "%r%s" % (case["line"], "".join(
                " %s=%r" % (k, case[k])
                for k in ("cursor", "script", "env", "tab", "nopassing", "define", "session", "strict",
                          "noexitcode", "answer")
                if k in case))
            if problems:
                failures += 1
                print("FAIL %s\n  %s" % (label, "\n  ".join(problems)))
            else:
                print("ok   %s" % label)
        if len(results) != len(CASES):
            print("FAIL: %d results for %d cases" % (len(results), len(CASES)))
            return 1
        return 1 if failures else 0
    finally:
        fixture.close()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
