"""Runs functions_test.bash in a clean bash, with the bash-completion
package loaded ("package") or without it ("minimal"), twice: once as it
comes, once under the user's "set -f".

Usage: functions_test.py BEXIL package|minimal"""

import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
from fixture import Fixture, require
from require import limit_memory, run_capped


# One TAB between two marks on standard error, for counting its forks.
ONE_TAB = """
[[ $1 == package ]] && source /usr/share/bash-completion/bash_completion
source <("$BEXIL" completion bash)
COMP_LINE='bexil add -' COMP_POINT=11 COMP_WORDS=(bexil add -) COMP_CWORD=2
echo tab-starts >&2
__start_bexil bexil - add
echo tab-ends >&2
echo "${#COMPREPLY[@]}"
"""


def forks_per_tab(fixture, mode):
    """The processes one TAB starts (bexil included), counted by strace, and
    how many candidates it offered."""
    script = os.path.join(fixture.root, "one_tab.bash")
    log = os.path.join(fixture.root, "strace.log")
    with open(script, "w") as f:
        f.write(ONE_TAB)
    run = run_capped(["strace", "-f", "-o", log, "-e", "trace=clone,clone3,fork,vfork,write",
                      "bash", "--norc", "--noprofile", script, mode],
                     cwd=fixture.work, env=fixture.env(), text=True, timeout=100)
    with open(log) as f:
        trace = f.read()
    during = trace.split('"tab-starts\\n"', 1)[-1].split('"tab-ends\\n"', 1)[0]
    # Threads are not processes: an emulator running a cross-built bexil
    # starts one of its own.
    forks = sum(1 for line in during.splitlines()
                if re.search(r"\b(?:clone3?|v?fork)\(", line) and "CLONE_THREAD" not in line)
    return forks, run.stdout.strip()


def main():
    bexil, mode = sys.argv[1], sys.argv[2]
    require(mode, "bash", "strace")
    limit_memory()
    fixture = Fixture(bexil)
    try:
        body = os.path.join(os.path.dirname(os.path.abspath(__file__)), "functions_test.bash")
        # Once as bash starts, once for a user who keeps globbing off.
        status = 0
        for user_setting in ("", "set -f"):
            run = subprocess.run(["bash", "--norc", "--noprofile", body, mode, user_setting],
                                 cwd=fixture.work, env=fixture.env(), timeout=100)
            status = status or run.returncode
        if fixture.pwned():
            print("FAIL: PWNED created:", fixture.pwned())
            return 1
        # TAB runs at every keystroke: bexil itself is the one process it
        # may start.
        forks, offered = forks_per_tab(fixture, mode)
        if (forks, offered) != (1, "4"):
            print("FAIL [%s] one TAB: %d process(es) started, %s candidate(s); want 1 and 4"
                  % (mode, forks, offered))
            return 1
        return status
    finally:
        fixture.close()


if __name__ == "__main__":
    sys.exit(main())
