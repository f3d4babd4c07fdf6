"""For the Python drivers: ends a test whose tool is missing, skipped
(status 77) on a developer's machine and failed in CI (CI=true), where every
tool the tests need must be there; and bounds what the test keeps of a
program's output.

Every driver imports this module, and importing it caps the size of every
file the driver and the programs it starts write (RLIMIT_FSIZE): a bexil that
writes without end is stopped by SIGXFSZ instead of filling the disk."""

import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile

SKIP = 77

# The most a test keeps of a program's output, in a file or in memory.
OUTPUT_LIMIT = 8 * 1024 * 1024

resource.setrlimit(resource.RLIMIT_FSIZE, (OUTPUT_LIMIT, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))


def missing_tool(reason):
    """Ends the test because of `reason` (e.g. "zsh not installed")."""
    if os.environ.get("CI") == "true":
        print("FAIL: %s; CI must have it" % reason)
        sys.exit(1)
    print(reason + ": skipping")
    sys.exit(SKIP)


def require(*tools):
    """Returns when every tool is on PATH, else ends the test."""
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        missing_tool(" and ".join(missing) + " not installed")


# The most address space a driven shell may take, with the programs it
# starts: a shell that keeps a program's answer in memory (a command
# substitution) fails once it has read that much of an answer without end.
MEMORY_LIMIT = 4 << 30


def limit_memory():
    """Caps the address space of this driver and everything it starts at
    MEMORY_LIMIT. Not for pwsh, whose runtime reserves far more address
    space than it uses."""
    resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, resource.getrlimit(resource.RLIMIT_AS)[1]))


def run_capped(args, **kwargs):
    """subprocess.run(args, **kwargs) with standard output (and standard
    error, unless given) caught in a file under the size cap rather than in
    memory. A program stopped at the cap fails the test, saying so."""
    with tempfile.TemporaryFile() as out:
        kwargs.setdefault("stderr", subprocess.PIPE)
        if kwargs["stderr"] == subprocess.PIPE:
            kwargs["stderr"] = out_err = tempfile.TemporaryFile()
        else:
            out_err = None
        text = kwargs.pop("text", False)
        done = subprocess.run(args, stdout=out, **kwargs)
        # Stopped by the signal itself, or a shell reporting it.
        if done.returncode in (-signal.SIGXFSZ, 128 + signal.SIGXFSZ):
            print("FAIL: %s wrote more than %d bytes: stopped" % (args[0], OUTPUT_LIMIT))
            sys.exit(1)
        streams = []
        for f in (out, out_err):
            if f is None:
                streams.append(None)
                continue
            f.seek(0)
            data = f.read()
            streams.append(data.decode() if text else data)
        if out_err is not None:
            out_err.close()
        return subprocess.CompletedProcess(args, done.returncode, streams[0], streams[1])
