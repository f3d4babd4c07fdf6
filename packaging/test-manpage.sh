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
expect_contains "words of the page" "$words" add list complete remove help completion \
  --title -t --description -d --id -i --help -h --no-descriptions \
  HOME TZ BEXIL_COMPLETION_DESCRIPTIONS BEXIL_ACTIVE_HELP BASH_COMP_DEBUG_FILE \
  CMDLINE_COMPLETION_DESCRIPTIONS CMDLINE_ACTIVE_HELP
echo "bexil(1): found by man, renders without warnings"
