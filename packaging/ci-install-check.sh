#!/usr/bin/env bash
# Installs the Debian package of bexil into this machine with dpkg -i and
# checks it as a user meets it: the program on PATH, its manual page, and TAB
# completion in bash, zsh and fish from the installed files alone. Removes
# the package again at the end and checks that nothing of it is left.
#
#   ci-install-check.sh [PACKAGE.deb]
#
# This changes the system, so it runs only as root with CI=true. Without a
# package it builds one in build/deb the way Debian builds its packages: a
# release build with Debian's hardening flags, linked against the system's
# shared SQLite, so that the package depends on libsqlite3-0 and SQLite's
# security updates reach bexil.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/testlib.sh"

[ "${CI:-}" = true ] || skip "CI is not 'true': this check installs a package into the system"
[ "$(id -u)" -eq 0 ] || skip "not root: dpkg -i needs root"
for tool in dpkg dpkg-buildflags cmake cpack man; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

deb=${1:-}
if [ -z "$deb" ]; then
  source_dir=$(cd "$here/.." && pwd)
  build=$source_dir/build/deb
  # Debian's own compiler and linker flags, hardening included.
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBEXIL_STATIC=OFF -DBEXIL_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
  cmake --build "$build" >/dev/null
  rm -rf "$build/package"
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$build/package" >/dev/null
  deb=$(ls "$build"/package/bexil_*.deb)
fi
[ -f "$deb" ] || fail "no package $deb"

installed_files=(
  /usr/bin/bexil
  /usr/share/man/man1/bexil.1.gz
  /usr/share/bash-completion/completions/bexil
  /usr/share/zsh/vendor-completions/_bexil
  /usr/share/fish/vendor_completions.d/bexil.fish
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
help=$(HOME=$home bexil --help) || fail "bexil --help failed"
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
