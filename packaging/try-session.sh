#!/usr/bin/env bash
# Runs a released bexil through a first session in a fresh HOME: add,
# complete, list and remove, each compared with what it must print, byte
# for byte, with nothing on standard error.
#
#   try-session.sh HOME PROGRAM...     (PROGRAM... may start with an emulator)
set -euo pipefail
. "$(dirname "$0")/testlib.sh"

home=${1:?usage: try-session.sh HOME PROGRAM...}
shift
[ $# -gt 0 ] || fail "usage: try-session.sh HOME PROGRAM..."
mkdir -p "$home"

# run EXPECTED ARG...: bexil ARG... exits with status 0 and prints
# EXPECTED (a printf format, for its \n) and nothing on standard error.
run() {
  local expected=$1 status=0
  shift
  HOME=$home "${program[@]}" "$@" >"$home.out" 2>"$home.err" || status=$?
  [ "$status" -eq 0 ] || fail "bexil $* exited with status $status: $(cat "$home.err")"
  [ ! -s "$home.err" ] || fail "bexil $* wrote to standard error: $(cat "$home.err")"
  # shellcheck disable=SC2059 # the expected text is a format, for its \n
  printf "$expected" | cmp -s - "$home.out" ||
    fail "bexil $* printed:"$'\n'"$(cat "$home.out")"$'\n'"instead of:"$'\n'"$(printf "$expected")"
}
program=("$@")
trap 'rm -f "$home.out" "$home.err"' EXIT
run 'Todo added successfully!\n' add -t "Buy milk" -d "2 litres"
run 'Todo 1 marked as completed!\n' complete -i 1
run '\nPending Todos:\n-------------\nNo pending todos!\n\nCompleted Todos:\n---------------\n[1] Buy milk\n    2 litres\n\n' list
run 'Todo 1 removed successfully!\n' remove -i 1
run 'No todo found with ID 1\n' remove -i 1
echo "a first session: add, complete, list and remove print what they must"
