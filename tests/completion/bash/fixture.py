"""A throw-away home, program directory and working directory for the bash
completion tests, shared by the function-level and the interactive driver."""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from require import missing_tool

BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"

# Stands in for bexil where a test must see the exact arguments a TAB sends,
# or needs an answer the real program never gives (any directive bit).
LOGGING_WRAPPER = """#!/bin/sh
printf '%s\\0' "$@" >"$FIXTURE/argv.log"
if [ "${FAKE_ANSWER+set}" ]; then
    printf '%b' "$FAKE_ANSWER"
    exit 0
fi
exec "$BEXIL" "$@"
"""


def require(mode, *programs):
    """Ends the test with a visible reason when a needed program is missing:
    skipped on a developer's machine, failed in CI."""
    for program in programs:
        if shutil.which(program) is None:
            missing_tool(program + " not installed")
    if mode == "package" and not os.path.exists(BASH_COMPLETION):
        missing_tool("bash-completion not installed")


class Fixture:
    """root/home (HOME), root/bin/bexil (a link to the built program),
    root/logbin/bexil (the logging stand-in) and root/work, the working
    directory, holding a few known files and directories."""

    def __init__(self, bexil):
        self.bexil = os.path.abspath(bexil)
        self.root = tempfile.mkdtemp(prefix="bexil-bash-")
        self.home = os.path.join(self.root, "home")
        self.work = os.path.join(self.root, "work")
        bin_dir = os.path.join(self.root, "bin")
        log_dir = os.path.join(self.root, "logbin")
        for d in (self.home, bin_dir, log_dir, self.work,
                  os.path.join(self.work, "sub", "inner"),
                  os.path.join(self.work, "other")):
            os.makedirs(d, exist_ok=True)
        for name in ("alpha.txt", "beta.md", "gamma.log"):
            open(os.path.join(self.work, name), "w").close()
        os.symlink(self.bexil, os.path.join(bin_dir, "bexil"))
        wrapper = os.path.join(log_dir, "bexil")
        with open(wrapper, "w") as f:
            f.write(LOGGING_WRAPPER)
        os.chmod(wrapper, 0o755)
        self.path = bin_dir + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")

    def env(self):
        env = {
            "HOME": self.home,
            "PATH": self.path,
            "BEXIL": self.bexil,
            "FIXTURE": self.root,
            "LC_ALL": "C.UTF-8",
            "TERM": "xterm",
        }
        return env

    def pwned(self):
        """Every PWNED file anywhere in the fixture."""
        found = []
        for top, _, files in os.walk(self.root):
            found += [os.path.join(top, f) for f in files if f == "PWNED"]
        return found

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)
