"""Runs functions_test.bash in a clean bash, with the bash-completion
package loaded ("package") or without it ("minimal").

Usage: functions_test.py BEXIL package|minimal"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
from fixture import Fixture, require


def main():
    bexil, mode = sys.argv[1], sys.argv[2]
    require(mode, "bash")
    fixture = Fixture(bexil)
    try:
        body = os.path.join(os.path.dirname(os.path.abspath(__file__)), "functions_test.bash")
        run = subprocess.run(["bash", "--norc", "--noprofile", body, mode],
                             cwd=fixture.work, env=fixture.env(), timeout=100)
        if fixture.pwned():
            print("FAIL: PWNED created:", fixture.pwned())
            return 1
        return run.returncode
    finally:
        fixture.close()


if __name__ == "__main__":
    sys.exit(main())
