#!/usr/bin/env bash
# Builds the Debian package of a build tree with CPack and inspects it:
# control fields, dependencies, the files it carries, and a program that
# runs once unpacked into a throw-away root.
#
#   test-deb.sh BUILD_DIR WORK_DIR
#
# The expected version comes from PACKAGE_VERSION, and INSTALL_MANDIR is
# empty when the build makes no manual page; CPACK names the cpack program
# that belongs to the cmake of the build.
set -euo pipefail
. "$(dirname "$0")/testlib.sh"

build=${1:?usage: test-deb.sh BUILD_DIR WORK_DIR}
work=${2:?usage: test-deb.sh BUILD_DIR WORK_DIR}
: "${PACKAGE_VERSION:?}"
need_tool dpkg-deb "it reads the package"
need_tool dpkg-shlibdeps "CPack finds the package's dependencies with it (dpkg-dev)"
need_tool file "CPack finds the binaries to examine with it"

rm -rf "$work"
mkdir -p "$work/home"
"${CPACK:-cpack}" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
arch=$(dpkg --print-architecture)
deb=$work/bexil_${PACKAGE_VERSION}_$arch.deb
[ -f "$deb" ] || fail "cpack made no $deb; it made: $(ls "$work")"

field() { dpkg-deb -f "$deb" "$1"; }
for pair in "Package bexil" "Version $PACKAGE_VERSION" "Architecture $arch" \
            "Section utils" "Priority optional"; do
  read -r name value <<<"$pair"
  [ "$(field "$name")" = "$value" ] || fail "$name is '$(field "$name")', not '$value'"
done
[ -n "$(field Maintainer)" ] || fail "no Maintainer field"
info=$(dpkg-deb -I "$deb")
grep -q '^ Description: .' <<<"$info" || fail "no Description"
grep -q '^  ' <<<"$info" || fail "the Description has no long text"

# Debian's places: packaged zsh functions go to vendor-completions, which
# Debian's zsh searches (it does not search /usr/share/zsh/site-functions).
expected="-rwxr-xr-x /usr/bin/bexil
-rw-r--r-- /usr/share/bash-completion/completions/bexil
-rw-r--r-- /usr/share/fish/vendor_completions.d/bexil.fish
-rw-r--r-- /usr/share/zsh/vendor-completions/_bexil
-rw-r--r-- /usr/share/doc/bexil/changelog.gz
-rw-r--r-- /usr/share/doc/bexil/copyright"
[ -n "${INSTALL_MANDIR:-}" ] && expected+=$'\n'"-rw-r--r-- /usr/$INSTALL_MANDIR/man1/bexil.1.gz"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $1, $6 }')
expect_same_lines "files of the package" "$(sort <<<"$expected")" "$(sort <<<"$files")"
dpkg-deb -c "$deb" | awk '$2 != "root/root" { bad = 1 } END { exit bad }' ||
  fail "files of the package not owned by root/root"

# The dependencies follow from how the binary is linked: a dynamically
# linked bexil needs the SQLite library package, a static one carries
# SQLite inside.
dpkg-deb -x "$deb" "$work/root"
depends=$(field Depends)
if [[ $(file -L "$work/root/usr/bin/bexil") == *'dynamically linked'* ]]; then
  grep -q 'libsqlite3-0' <<<"$depends" || fail "Depends lacks libsqlite3-0: '$depends'"
else
  [ -z "$depends" ] || fail "a static bexil should depend on nothing, not '$depends'"
  echo "note: this build links bexil statically, so the package has no dependencies"
fi
help=$(HOME=$work/home bounded "$work/root/usr/bin/bexil" --help) || fail "the packaged bexil --help failed"
grep -q '^Usage:' <<<"$help" || fail "the packaged bexil --help printed no usage:"$'\n'"$help"
echo "$(basename "$deb"): control fields, files and dependencies as expected${depends:+ (Depends: $depends)}"
