#!/bin/sh
# unprivileged.sh CASE [EMULATOR...] BINARY: runs the one GoogleTest case
# CASE of BINARY as an ordinary user, for the cases that test what
# permission bits refuse (as root they refuse nothing, so those cases skip
# themselves there). As root it becomes the user nobody, with no
# supplementary groups and with HOME and TMPDIR in a fresh directory that
# nobody owns; as any other user it runs the case as it is. Fails unless
# exactly that one case ran and passed, so that a renamed case cannot pass
# here by running nothing.
set -eu
case=$1
shift
# The binary is the last word; the words before it run it (a cross build's
# emulator).
for binary; do :; done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

if [ "$(id -u)" -eq 0 ]; then
  uid=$(id -u nobody)
  gid=$(id -g nobody)
  chown "$uid:$gid" "$home"
  as_user() {
    # GTEST_OUTPUT names a directory of root's, where nobody may not write.
    env -u GTEST_OUTPUT HOME="$home" TMPDIR="$home" \
      setpriv --reuid="$uid" --regid="$gid" --clear-groups "$@"
  }
  if ! as_user test -x "$binary"; then
    echo "unprivileged.sh: the user nobody cannot run $binary: the build tree must be readable by all" >&2
    exit 1
  fi
else
  as_user() { env -u GTEST_OUTPUT HOME="$home" TMPDIR="$home" "$@"; }
fi

status=0
as_user "$@" --gtest_filter="$case" >"$home/output" 2>&1 || status=$?
cat "$home/output"
[ "$status" -eq 0 ] || exit "$status"
if ! grep -qx '\[  PASSED  \] 1 test\.' "$home/output"; then
  echo "unprivileged.sh: $case did not run and pass as the one case" >&2
  exit 1
fi
