"""For the Python drivers: ends a test whose tool is missing, skipped
(status 77) on a developer's machine and failed in CI (CI=true), where every
tool the tests need must be there."""

import os
import shutil
import sys

SKIP = 77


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
