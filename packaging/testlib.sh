# shellcheck shell=bash
# Helpers shared by the packaging checks; sourced, not run.
# Exit statuses follow CTest's convention: 0 passed, 1 failed, 77 skipped.

# Sorting and matching the same everywhere.
export LC_ALL=C

# fail MESSAGE...: report a failed check and stop.
fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

# skip MESSAGE...: report why the check can't run here and stop.
skip() {
  printf 'SKIPPED: %s\n' "$*" >&2
  exit 77
}

# need_tool TOOL WHY: skip unless TOOL is on PATH; in CI (CI=true), where
# every tool must be there, fail instead.
need_tool() {
  command -v "$1" >/dev/null 2>&1 && return 0
  [ "${CI:-}" = true ] && fail "$1 is not installed ($2); CI must have it"
  skip "$1 is not installed ($2)"
}

# bounded COMMAND...: COMMAND's standard output, as $(...) would keep it, and
# its status; a COMMAND that writes more than 4 MiB fails the check instead
# of filling the memory. For $(bounded ...) in place of $(...).
bounded() {
  local limit=$((4 * 1024 * 1024)) out status
  out=$("$@" | head -c "$((limit + 1))"; exit "${PIPESTATUS[0]}")
  status=$?
  [ "${#out}" -le "$limit" ] || fail "$1 wrote more than $limit bytes"
  printf '%s' "$out"
  return "$status"
}

# expect_same_lines WHAT EXPECTED ACTUAL: fail, showing both, unless the
# two newline-separated lists are equal.
expect_same_lines() {
  [ "$2" = "$3" ] && return 0
  printf 'expected %s:\n%s\nactual %s:\n%s\n' "$1" "$2" "$1" "$3" >&2
  fail "$1 differ"
}

# expect_contains WHAT TEXT WORD...: fail unless every WORD is one of the
# lines of TEXT.
expect_contains() {
  local what=$1 text=$2 word
  shift 2
  for word in "$@"; do
    grep -qxF -- "$word" <<<"$text" || fail "$what lacks '$word'; got:"$'\n'"$text"
  done
}

# The commands that completing "bexil " must offer: BEXIL_COMMANDS, from the
# list the tests share.
. "$(dirname "${BASH_SOURCE[0]}")/../tests/completion/command_table.sh"
