#!/usr/bin/env bash
# Keeps the README's sessions true: each fenced `text` block that shows
# commands (lines starting with "$ ") is run against the built bexil, in a
# fresh HOME per block, and what each command prints (standard output and
# standard error, as a terminal shows them) must be the lines under it, up
# to the next command or the end of the block, byte for byte.
#
#   readme_sessions_test.sh README BEXIL
set -euo pipefail
readme=${1:?usage: readme_sessions_test.sh README BEXIL}
bexil=${2:?usage: readme_sessions_test.sh README BEXIL}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$(readlink -f "$bexil")" "$work/bin/bexil"

# The most kept of one command's output: a bexil that writes without end
# fails the check instead of filling the memory, or the disk through a
# redirection (every file written is capped at that size too).
limit=$((4 * 1024 * 1024))
ulimit -f $((limit / 1024))

failures=0 sessions=0 commands=0
command="" expected="" line_number=0 command_line=0

# Runs the pending command, if any, and compares its output.
check_pending() {
  [ -n "$command" ] || return 0
  local actual
  actual=$(
    cd "$home" && HOME=$home PATH="$work/bin:$PATH" sh -c "$command" 2>&1 | head -c "$((limit + 1))"
    printf x
  )
  actual=${actual%x}
  commands=$((commands + 1))
  if [ "${#actual}" -gt "$limit" ]; then
    failures=$((failures + 1))
    printf 'README line %d: $ %s
--- printed more than %d bytes: stopped
' \
      "$command_line" "$command" "$limit" >&2
  elif [ "$actual" != "$expected" ]; then
    failures=$((failures + 1))
    printf 'README line %d: $ %s\n--- the README shows:\n%s--- bexil prints:\n%s---\n' \
      "$command_line" "$command" "$expected" "$actual" >&2
  fi
  command=""
}

in_block=false
while IFS= read -r line || [ -n "$line" ]; do
  line_number=$((line_number + 1))
  if ! $in_block; then
    if [ "$line" = '```text' ]; then
      in_block=true
      home=$(mktemp -d "$work/home.XXXXXX")
      counted=false
    fi
    continue
  fi
  if [ "$line" = '```' ]; then
    check_pending
    in_block=false
  elif [[ $line == '$ '* ]]; then
    check_pending
    $counted || { sessions=$((sessions + 1)); counted=true; }
    command=${line#'$ '} expected="" command_line=$line_number
  elif [ -n "$command" ]; then
    expected+=$line$'\n'
  fi
done <"$readme"

[ "$sessions" -gt 0 ] || { echo "FAIL: no session found in $readme" >&2; exit 1; }
[ "$failures" -eq 0 ] || { echo "FAIL: $failures of $commands commands print otherwise" >&2; exit 1; }
echo "$commands commands in $sessions sessions of the README print what it shows"
