"""An interactive zsh under tmux, typed into as a user would.

Each session gets its own tmux server, HOME, ZDOTDIR and a directory holding
the `bexil` the shell finds on PATH. A key bound in the session's .zshrc
writes the edit buffer to a file, which tells the driver both that the
completion before it has finished and exactly what the line now holds.
"""

import os
import shutil
import subprocess
import tempfile
import time

TIMEOUT = 20.0
POLL = 0.05
PROMPT = "> "

ZSHRC = r"""
PS1='> '
RPROMPT=''
unsetopt beep
fpath=({fpath} $fpath)
autoload -U compinit
compinit -u -d "$HOME/.zcompdump"
{load}
__test_dump_buffer() {{
    print -r -- "$BUFFER" > "$HOME/buffer.tmp" && command mv "$HOME/buffer.tmp" "$HOME/buffer"
}}
zle -N __test_dump_buffer
bindkey '^Xy' __test_dump_buffer
{extra}
"""


class Failure(Exception):
    """A check that did not hold; the message says what was seen."""


class Session:
    """One zsh in a tmux pane, with the completion script loaded.

    `script` is the text of the completion script. `load` is "source" (the
    script is sourced from .zshrc) or "fpath" (installed as _bexil in a
    directory on fpath for compinit to autoload). `program` is the file that
    becomes `bexil` on PATH: a symlink to it is made unless `wrapper` gives
    the text of a shell script to put there instead. BEXIL_ARGV_LOG in the
    shell's environment names the file `argv_log`, for wrappers to log to.
    `extra_rc` is appended to the session's .zshrc.
    """

    def __init__(self, script, program, load="source", wrapper=None, extra_rc=""):
        self.tmp = tempfile.mkdtemp(prefix="bexil-zsh-")
        self.home = os.path.join(self.tmp, "home")
        self.cwd = os.path.join(self.tmp, "cwd")
        self.bindir = os.path.join(self.tmp, "bin")
        zdotdir = os.path.join(self.tmp, "zdotdir")
        fpath_dir = os.path.join(self.tmp, "functions")
        for d in (self.home, self.cwd, self.bindir, zdotdir, fpath_dir):
            os.mkdir(d)

        bexil = os.path.join(self.bindir, "bexil")
        if wrapper is None:
            os.symlink(program, bexil)
        else:
            with open(bexil, "w") as f:
                f.write(wrapper)
            os.chmod(bexil, 0o755)

        if load == "fpath":
            with open(os.path.join(fpath_dir, "_bexil"), "w") as f:
                f.write(script)
            load_line = ""
        else:
            script_file = os.path.join(self.tmp, "bexil.zsh")
            with open(script_file, "w") as f:
                f.write(script)
            load_line = "source " + script_file
        with open(os.path.join(zdotdir, ".zshrc"), "w") as f:
            f.write(ZSHRC.format(fpath=fpath_dir, load=load_line, extra=extra_rc))

        self.buffer_file = os.path.join(self.home, "buffer")
        self.argv_log = os.path.join(self.tmp, "argv.log")
        self.socket = os.path.join(self.tmp, "tmux.sock")
        shell_env = {
            "PATH": self.bindir + ":/usr/bin:/bin",
            "HOME": self.home,
            "ZDOTDIR": zdotdir,
            "TERM": "screen",
            "LANG": "C.UTF-8",
            "BEXIL_ARGV_LOG": self.argv_log,
        }
        command = ["env", "-i"] + ["%s=%s" % kv for kv in shell_env.items()] + ["zsh", "-d", "-i"]
        try:
            self._tmux("-f", "/dev/null", "new-session", "-d", "-x", "160", "-y", "50",
                       "-c", self.cwd, " ".join(_shell_quote(w) for w in command))
            self._wait(lambda: self.screen() == PROMPT.rstrip(), "the first prompt")
        except Failure:
            self.close()
            raise

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def screen(self):
        """The visible pane, trailing blanks and empty lines removed."""
        out = self._tmux("capture-pane", "-p").stdout
        return "\n".join(line.rstrip() for line in out.splitlines()).strip("\n")

    def run(self, command_line):
        """Types `command_line` and Enter, for setting the shell up."""
        self.complete(command_line + "\n", keys=[])

    def complete(self, text, keys=("Tab",)):
        """Types `text` on an empty line, presses `keys`, and returns the
        line afterwards and the screen once it has settled."""
        self._clear()
        if os.path.exists(self.buffer_file):
            os.remove(self.buffer_file)
        if text:
            self._tmux("send-keys", "-l", text)
        for key in keys:
            self._tmux("send-keys", key)
        self._tmux("send-keys", "C-x", "y")
        self._wait(lambda: os.path.exists(self.buffer_file), "the line after " + repr(text))
        with open(self.buffer_file) as f:
            line = f.read()[:-1]
        return line, self._settled_screen()

    def wait_for_screen(self, wanted):
        """Returns the screen once it contains `wanted`."""
        self._wait(lambda: wanted in self.screen(), repr(wanted) + " on the screen")
        return self.screen()

    def _clear(self):
        self._tmux("send-keys", "C-e", "C-u", "C-l")
        self._wait(lambda: self.screen() == PROMPT.rstrip(), "an empty screen")

    def _settled_screen(self):
        previous, same = None, 0
        deadline = time.monotonic() + TIMEOUT
        while same < 4 and time.monotonic() < deadline:
            current = self.screen()
            same = same + 1 if current == previous else 0
            previous = current
            time.sleep(POLL)
        return previous

    def _wait(self, condition, what):
        deadline = time.monotonic() + TIMEOUT
        while not condition():
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for %s; screen:\n%s" % (what, self.screen()))
            time.sleep(POLL)

    def _tmux(self, *args):
        done = subprocess.run(["tmux", "-S", self.socket] + list(args),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            # Mostly: the shell has exited and taken the tmux server with it.
            raise Failure("tmux %s failed: %s" % (args[0], done.stderr.strip()))
        return done


def _shell_quote(word):
    return "'" + word.replace("'", "'\\''") + "'"


def missing_tools():
    """The tools a session needs that are not installed."""
    return [tool for tool in ("zsh", "tmux") if shutil.which(tool) is None]
