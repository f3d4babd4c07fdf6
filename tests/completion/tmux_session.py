"""A terminal of its own for the interactive completion tests of every
shell: a private tmux server (its socket inside the test's folder) runs one
program in one pane; the test types into it, presses keys and reads the
screen the way a user sees it."""

import subprocess
import time

POLL_SECONDS = 0.05


class Failure(Exception):
    """A check that did not hold, or a terminal that stopped answering; the
    message says what was seen."""


class Terminal:
    """One pane of WIDTH x HEIGHT running `command` in `cwd` with exactly the
    environment `env`. Each wait gives up after `timeout` seconds, generous
    for a loaded machine."""

    def __init__(self, socket, command, env, cwd, width=80, height=50, timeout=20.0):
        self.socket = socket
        self.timeout = timeout
        self.tmux("new-session", "-d", "-x", str(width), "-y", str(height), "-c", cwd,
                  "env", "-i", *["%s=%s" % kv for kv in env.items()], *command)

    def tmux(self, *args):
        """Runs one tmux command against this server; returns its output."""
        done = subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null", *args],
                              capture_output=True, text=True, timeout=30)
        if done.returncode != 0:
            # Mostly: the program has exited and taken the server with it.
            raise Failure("tmux %s failed: %s" % (args[0], done.stderr.strip()))
        return done.stdout

    def type(self, text):
        """Types `text` as it stands, key names included."""
        if text:
            self.tmux("send-keys", "-l", text)

    def press(self, *keys):
        """Presses named keys (Tab, Enter, C-u, F12, ...), one after another."""
        for key in keys:
            self.tmux("send-keys", key)

    def screen(self):
        """The visible pane, wrapped lines joined, trailing blanks and empty
        lines removed."""
        lines = self.tmux("capture-pane", "-p", "-J").splitlines()
        return "\n".join(line.rstrip() for line in lines).strip("\n")

    def wait(self, what, condition):
        """Polls until condition() holds; raises a Failure naming `what`, with
        the screen, after the time limit."""
        deadline = time.monotonic() + self.timeout
        while not condition():
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for %s; the screen shows:\n%s"
                              % (what, self.screen()))
            time.sleep(POLL_SECONDS)

    def wait_screen(self, what, check):
        """Polls until check(screen) holds, and returns that screen."""
        seen = []

        def shown():
            seen[:] = [self.screen()]
            return check(seen[0])

        self.wait(what, shown)
        return seen[0]

    def settled_screen(self):
        """The screen once it has stopped changing for a few polls."""
        previous, same = None, 0
        deadline = time.monotonic() + self.timeout
        while same < 4 and time.monotonic() < deadline:
            current = self.screen()
            same = same + 1 if current == previous else 0
            previous = current
            time.sleep(POLL_SECONDS)
        return previous

    def close(self):
        """Ends the server and whatever still runs in it."""
        subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null", "kill-server"],
                       capture_output=True, timeout=30)
