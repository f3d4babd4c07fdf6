"""The commands at bexil's root and the flags of each, read from
tests/support/commands.tsv: the one list that the tests, the shell drivers
and the packaging checks share."""

import os

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "commands.tsv")


def _records():
    with open(TABLE, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line.split("\t")


def root_commands():
    """(name, summary) of each command at the root, in the order listed."""
    return [(r[1], r[2]) for r in _records() if r[0] == "command"]


def flags_of(command):
    """(shorthand, name, type, usage) of each flag of `command`, by name."""
    return [tuple(r[2:]) for r in _records() if r[0] == "flag" and r[1] == command]
