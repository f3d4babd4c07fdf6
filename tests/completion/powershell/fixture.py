"""A throw-away folder for the PowerShell completion tests, shared by the
TabExpansion2 driver and the interactive one.

root/bin/bexil      a link to the built program
root/logbin/bexil   a wrapper that logs each call, then runs the real one
root/stubbin/bexil  a stand-in that logs each call and answers root/answer,
                    to reach the directives the real program never gives;
                    also as bexil.exe, the name it has on Windows
root/home           HOME
root/cwd            the working directory, with a few files to complete
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from require import missing_tool

# Appends each argument and a NUL, then the active-help setting the call was
# given, then a record separator.
LOG_CALL = """printf '%s\\0' "$@" >>"$FIXTURE/calls.log"
printf 'BEXIL_ACTIVE_HELP=%s\\0\\036' "${BEXIL_ACTIVE_HELP-unset}" >>"$FIXTURE/calls.log"
"""
LOGGER = "#!/bin/sh\n" + LOG_CALL + 'exec "$FIXTURE/bin/bexil" "$@"\n'
STUB = "#!/bin/sh\n" + LOG_CALL + 'cat "$FIXTURE/answer"\n'

FILES = ["notes.txt", "plan.md"]
DIRS = ["sub"]


def require_pwsh(pwsh):
    """Ends the test (skipped, or failed in CI) unless `pwsh` runs."""
    if not pwsh or not os.access(pwsh, os.X_OK):
        missing_tool("pwsh not installed (tools/setup --test installs it)")


class Fixture:
    def __init__(self, bexil):
        self.root = tempfile.mkdtemp(prefix="bexil-pwsh-")
        self.home = os.path.join(self.root, "home")
        self.cwd = os.path.join(self.root, "cwd")
        for d in ("bin", "logbin", "stubbin", "home", "cwd"):
            os.mkdir(os.path.join(self.root, d))
        for d in DIRS:
            os.mkdir(os.path.join(self.cwd, d))
        for name in FILES:
            open(os.path.join(self.cwd, name), "w").close()
        os.symlink(os.path.abspath(bexil), os.path.join(self.root, "bin", "bexil"))
        for folder, text in (("logbin", LOGGER), ("stubbin", STUB)):
            path = os.path.join(self.root, folder, "bexil")
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)
        os.symlink("bexil", os.path.join(self.root, "stubbin", "bexil.exe"))

    def bin(self, name):
        return os.path.join(self.root, name)

    def env(self, path_first):
        """The environment pwsh runs in: a fresh HOME, `path_first` (a
        folder of the fixture) first on PATH, and no telemetry."""
        env = {
            "HOME": self.home,
            "PATH": self.bin(path_first) + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
            "FIXTURE": self.root,
            "LANG": "C.UTF-8",
            "TERM": "xterm",
            "POWERSHELL_TELEMETRY_OPTOUT": "1",
            "POWERSHELL_UPDATECHECK": "Off",
            "DOTNET_CLI_TELEMETRY_OPTOUT": "1",
            # .NET maps its generated code twice through one large file,
            # which the tests' cap on file sizes refuses (require.py).
            "DOTNET_EnableWriteXorExecute": "0",
        }
        if "DOTNET_ROOT" in os.environ:
            env["DOTNET_ROOT"] = os.environ["DOTNET_ROOT"]
        return env

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


def parse_calls(log_text):
    """The calls in a log written by LOG_CALL: (arguments, active-help
    setting) each."""
    calls = []
    for record in log_text.split("\x1e")[:-1]:
        fields = record.split("\0")[:-1]
        calls.append((fields[:-1], fields[-1]))
    return calls
