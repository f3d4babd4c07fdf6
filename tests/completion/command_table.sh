# shellcheck shell=bash
# Sourced by the shell drivers and the packaging checks: the commands at
# bexil's root and the flags of each, read from tests/support/commands.tsv,
# the one list they and the C++ tests share.
#   BEXIL_COMMANDS    the names, in the order listed
#   BEXIL_SUMMARIES   the summaries, in the same order
# bexil_flags COMMAND prints "SHORTHAND NAME TYPE USAGE" (TAB-separated) for
# each flag of COMMAND, by name.
BEXIL_COMMAND_TABLE=$(dirname "${BASH_SOURCE[0]}")/../support/commands.tsv
BEXIL_COMMANDS=()
BEXIL_SUMMARIES=()
while IFS=$'\t' read -r kind name summary; do
  [[ $kind == command ]] || continue
  BEXIL_COMMANDS+=("$name")
  BEXIL_SUMMARIES+=("$summary")
done <"$BEXIL_COMMAND_TABLE"

bexil_flags() {
  local kind command rest
  while IFS=$'\t' read -r kind command rest; do
    [[ $kind == flag && $command == "$1" ]] && printf '%s\n' "$rest"
  done <"$BEXIL_COMMAND_TABLE"
}
