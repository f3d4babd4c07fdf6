#!/usr/bin/env bash
# Checks the installed manual page: man finds it under PREFIX/share/man, it
# renders without a single warning, and it has the usual sections and
# documents every command, flag and environment variable.
#
#   test-manpage.sh PREFIX MANDIR
set -euo pipefail
. "$(dirname "$0")/testlib.sh"

prefix=${1:?usage: test-manpage.sh PREFIX MANDIR}
mandir=$prefix/${2:?usage: test-manpage.sh PREFIX MANDIR}
page=$mandir/man1/bexil.1.gz
need_tool man "man-db renders the page"
need_tool groff "groff checks the page with every warning on"

found=$(MANPATH=$mandir man -w bexil) || fail "man -w bexil found nothing in $mandir"
[ "$found" = "$page" ] || fail "man -w bexil found $found, not $page"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
MANWIDTH=80 man --warnings -l "$page" >"$work/page" 2>"$work/man-warnings"
gzip -dc "$page" | groff -ww -man -Tutf8 -z 2>"$work/groff-warnings"
for log in man-warnings groff-warnings; do
  [ -s "$work/$log" ] && fail "$log:"$'\n'"$(cat "$work/$log")"
done

headings=$(grep -E '^[A-Z][A-Z ]+$' "$work/page")
expect_contains "section headings" "$headings" NAME SYNOPSIS DESCRIPTION COMMANDS \
  FILES ENVIRONMENT "EXIT STATUS" EXAMPLES
words=$(grep -oE -- '(--?)?[A-Za-z][A-Za-z_-]*' "$work/page" | sort -u)
# Every command and flag of the list the tests share (testlib.sh reads it).
documented=("${BEXIL_COMMANDS[@]}")
for command in "${BEXIL_COMMANDS[@]}"; do
  while IFS=$'\t' read -r shorthand name _; do
    documented+=("-$shorthand" "--$name")
  done < <(bexil_flags "$command")
done
expect_contains "words of the page" "$words" "${documented[@]}" --help -h --no-descriptions \
  HOME TZ BEXIL_COMPLETION_DESCRIPTIONS BEXIL_ACTIVE_HELP BASH_COMP_DEBUG_FILE \
  CMDLINE_COMPLETION_DESCRIPTIONS CMDLINE_ACTIVE_HELP
# The messages of the program that the page quotes come out whole, never
# broken across lines or hyphenated, at any width; and nothing else is
# hyphenated either (.nh right after .TH, where the man macros would turn
# hyphenation back on).
messages=("Todo added successfully!" "No pending todos!" "No completed todos!"
          "marked as completed!" "removed successfully!" "No todo found with ID"
          '$HOME is not defined' ": not a directory" ": permission denied" "database is locked"
          "file is not a database" "attempt to write a readonly database"
          "unable to open database file" "database or disk is full")
for width in 50 80 132; do
  MANWIDTH=$width man -l "$page" 2>/dev/null | sed 's/^ *//' >"$work/page-$width"
  for message in "${messages[@]}"; do
    grep -qF -- "$message" "$work/page-$width" ||
      fail "at $width columns the page breaks or lacks the message '$message'"
  done
done
gzip -dc "$page" | grep -A1 '^\.TH ' | grep -qx '\.nh' || fail "no .nh after .TH: the page is hyphenated"
echo "bexil(1): found by man, renders without warnings, quotes every message whole"
