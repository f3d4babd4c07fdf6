#!/usr/bin/env bash
# Installs the Debian package of bexil into this machine with dpkg -i and
# checks it as a user meets it: the program on PATH, its manual page, and TAB
# completion in bash, zsh and fish from the installed files alone. Removes
# the package again at the end and checks that nothing of it is left.
#
#   ci-install-check.sh [PACKAGE.deb]
#
# This changes the system, so it runs only as root with CI=true. Without a
# package it builds one with packaging/build-deb, the recipe the README
# gives.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/testlib.sh"

[ "${CI:-}" = true ] || skip "CI is not 'true': this check installs a package into the system"
[ "$(id -u)" -eq 0 ] || skip "not root: dpkg -i needs root"
for tool in dpkg man; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

deb=${1:-}
[ -n "$deb" ] || deb=$("$here/build-deb" | tail -n 1)
[ -f "$deb" ] || fail "no package $deb"

installed_files=(
  /usr/bin/bexil
  /usr/share/man/man1/bexil.1.gz
  /usr/share/bash-completion/completions/bexil
  /usr/share/zsh/vendor-completions/_bexil
  /usr/share/fish/vendor_completions.d/bexil.fish
  /usr/share/doc/bexil/copyright
  /usr/share/doc/bexil/changelog.gz
)

echo "installing $deb"
dpkg -i "$deb"
trap 'dpkg -r bexil >/dev/null 2>&1 || true' EXIT
[ "$(dpkg-query -W -f='${Status}' bexil)" = "install ok installed" ] || fail "dpkg lists bexil as not installed"
for f in "${installed_files[@]}"; do
  [ -f "$f" ] || fail "$f is missing after dpkg -i"
done

home=$(mktemp -d)
[ "$(command -v bexil)" = /usr/bin/bexil ] || fail "bexil on PATH is $(command -v bexil), not /usr/bin/bexil"
help=$(HOME=$home bounded bexil --help) || fail "bexil --help failed"
grep -q '^Usage:' <<<"$help" || fail "bexil --help printed no usage:"$'\n'"$help"
rm -rf "$home"

page=$(man -w bexil) || fail "man -w bexil finds no page"
[ "$page" = /usr/share/man/man1/bexil.1.gz ] || fail "man -w bexil gives $page"
warnings=$(MANWIDTH=80 man --warnings bexil 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man bexil warns:"$'\n'"$warnings"
echo "bexil(1): $page renders without warnings"

# Every completion check must run here; a skip is a missing CI tool.
for shell in bash zsh fish; do
  status=0
  "$here/check-completion.sh" "$shell" || status=$?
  [ "$status" -eq 0 ] || fail "the $shell completion check ended with status $status"
done

trap - EXIT
dpkg -r bexil >/dev/null
for f in "${installed_files[@]}"; do
  [ ! -e "$f" ] || fail "$f is left after dpkg -r bexil"
done
echo "the package installs, works and removes cleanly"
