"""An interactive zsh under tmux, typed into as a user would.

Each session gets its own tmux server, HOME, ZDOTDIR and a directory holding
the `bexil` the shell finds on PATH. A key bound in the session's .zshrc
writes the edit buffer to a file, which tells the driver both that the
completion before it has finished and exactly what the line now holds.
Another writes the shell's state, taken before and after every TAB: a
completion must leave the user's shell as it found it.
"""

import difflib
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from tmux_session import Failure, Terminal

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
# Every option, and every parameter with its type and value (each element
# of an array, each key and value of an association, quoted), one a line:
# what a completion could leave changed in the user's shell. Left out are
# the widget's own (local) parameters, the shell's tables of functions,
# builtins and the call stack ("hide"), those that change by themselves, and
# the record the completion system keeps of the last completion. The
# listing's own locals have names no script would use: a local hides a
# global of its name, which would then go unseen.
__test_state() {{
    local __test_name
    for __test_name in ${{(ko)options}}; do
        print -r -- "option $__test_name $options[$__test_name]"
    done
    for __test_name in ${{(ko)parameters}}; do
        [[ ${{parameters[$__test_name]}} == *(local|hide)* ]] && continue
        case $__test_name in
            (RANDOM|SRANDOM|SECONDS|EPOCHREALTIME|EPOCHSECONDS|LINENO|TTYIDLE) continue ;;
            (_|'?'|status|pipestatus|_lastcomp) continue ;;
        esac
        print -r -- "${{parameters[$__test_name]}} $__test_name=${{(@Pkvqq)__test_name}}"
    done
}}
# Reading some parameters loads the module that provides them, which adds
# more: read them all once now, so that every later listing sees one set.
__test_state >/dev/null
__test_dump_state() {{
    local __test_file="$HOME/state.before"
    [[ -e $__test_file ]] && __test_file="$HOME/state.after"
    __test_state > "$__test_file.tmp" && command mv "$__test_file.tmp" "$__test_file"
}}
zle -N __test_dump_state
bindkey '^Xs' __test_dump_state
{extra}
"""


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
        self.state_files = [os.path.join(self.home, "state." + when) for when in ("before", "after")]
        self.argv_log = os.path.join(self.tmp, "argv.log")
        shell_env = {
            "PATH": self.bindir + ":/usr/bin:/bin",
            "HOME": self.home,
            "ZDOTDIR": zdotdir,
            "TERM": "screen",
            "LANG": "C.UTF-8",
            "BEXIL_ARGV_LOG": self.argv_log,
        }
        try:
            self.terminal = Terminal(os.path.join(self.tmp, "tmux.sock"), ["zsh", "-d", "-i"],
                                     shell_env, self.cwd, width=160, height=50)
            self.terminal.wait("the first prompt", lambda: self.screen() == PROMPT.rstrip())
        except Failure:
            self.close()
            raise

    def close(self):
        if hasattr(self, "terminal"):
            self.terminal.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def screen(self):
        """The visible pane, trailing blanks and empty lines removed."""
        return self.terminal.screen()

    def run(self, command_line):
        """Types `command_line` and Enter, for setting the shell up."""
        self._clear()
        self._forget(self.buffer_file)
        self.terminal.type(command_line + "\n")
        self._line_after(command_line)

    def complete(self, text, keys=("Tab",)):
        """Types `text` on an empty line, presses `keys`, and returns the
        line afterwards and the screen once it has settled. Fails, with the
        difference, when the keys left the shell's state changed."""
        self._clear()
        for name in [self.buffer_file] + self.state_files:
            self._forget(name)
        self.terminal.type(text)
        self.terminal.press("C-x", "s", *keys, "C-x", "s")
        line = self._line_after(text)  # by then the state after is written too
        before, after = [open(name).read().splitlines() for name in self.state_files]
        if before != after:
            diff = difflib.unified_diff(before, after, "before", "after", lineterm="")
            raise Failure("%r + %s changed the shell's state:\n%s" % (text, list(keys), "\n".join(diff)))
        return line, self.terminal.settled_screen()

    def _line_after(self, text):
        """The edit buffer as the next ^Xy writes it."""
        self.terminal.press("C-x", "y")
        self.terminal.wait("the line after " + repr(text), lambda: os.path.exists(self.buffer_file))
        with open(self.buffer_file) as f:
            return f.read()[:-1]

    @staticmethod
    def _forget(name):
        if os.path.exists(name):
            os.remove(name)

    def wait_for_screen(self, wanted):
        """Returns the screen once it contains `wanted`."""
        return self.terminal.wait_screen(repr(wanted) + " on the screen", lambda s: wanted in s)

    def _clear(self):
        self.terminal.press("C-e", "C-u", "C-l")
        self.terminal.wait("an empty screen", lambda: self.screen() == PROMPT.rstrip())


def missing_tools():
    """The tools a session needs that are not installed."""
    return [tool for tool in ("zsh", "tmux") if shutil.which(tool) is None]
