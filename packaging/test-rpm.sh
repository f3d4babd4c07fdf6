#!/usr/bin/env bash
# Tries an RPM of the release as its user would, and as rpmlint sees it:
# its name, version and architecture, that it asks for nothing but rpm
# itself, its files with their modes and owner; rpmlint with
# packaging/rpmlintrc reports nothing; then rpm installs it into a scratch
# root (rpm --root), the installed program runs through a first session
# (the aarch64 one under qemu), rpm verifies it, and rpm -e takes every
# file away again.
#
#   test-rpm.sh bexil-VERSION-1.ARCH.rpm
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/testlib.sh"

package=$(realpath "${1:?usage: test-rpm.sh bexil-VERSION-1.ARCH.rpm}")
name=$(basename "$package" .rpm)
arch=${name##*.}
version=${name#bexil-}
version=${version%-1."$arch"}
need_tool rpm "it reads and installs the package"
need_tool rpmlint "it checks the package"
case $arch in
  x86_64) run=() ;;
  aarch64) need_tool qemu-aarch64-static "the arm64 program runs under it"; run=(qemu-aarch64-static) ;;
  *) fail "no such architecture: $arch" ;;
esac
query() { rpm -qp --nosignature "$@" "$package"; }
expect_same_lines "name, version, release and architecture" "bexil $version 1 $arch" \
  "$(query --qf '%{NAME} %{VERSION} %{RELEASE} %{ARCH}')"
expect_same_lines "licence" MIT "$(query --qf '%{LICENSE}')"
needs=$(query --requires | grep -v '^rpmlib(' || true)
[ -z "$needs" ] || fail "the package asks for more than rpm itself:"$'\n'"$needs"

expected="-rwxr-xr-x root:root /usr/bin/bexil
-rw-r--r-- root:root /usr/share/bash-completion/completions/bexil
drwxr-xr-x root:root /usr/share/doc/bexil
-rw-r--r-- root:root /usr/share/doc/bexil/README
-rw-r--r-- root:root /usr/share/doc/bexil/changelog.gz
-rw-r--r-- root:root /usr/share/fish/vendor_completions.d/bexil.fish
drwxr-xr-x root:root /usr/share/licenses/bexil
-rw-r--r-- root:root /usr/share/licenses/bexil/copyright
-rw-r--r-- root:root /usr/share/man/man1/bexil.1.gz
-rw-r--r-- root:root /usr/share/zsh/site-functions/_bexil"
expect_same_lines "files of $name.rpm" "$expected" \
  "$(query --qf '[%{FILEMODES:perms} %{FILEUSERNAME}:%{FILEGROUPNAME} %{FILENAMES}\n]' | sort -k 3)"

lint=$(rpmlint -r "$here/rpmlintrc" "$package" 2>&1) || fail "rpmlint:"$'\n'"$lint"
grep -q ' 0 errors, 0 warnings, 0 badness' <<<"$lint" || fail "rpmlint reports:"$'\n'"$lint"
echo "rpmlint: no errors, no warnings, beside what packaging/rpmlintrc filters"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
rpm --root "$root" --initdb
# (Debian's rpm warns that it is not the system's package manager.)
out=$(rpm --root "$root" --install --ignorearch --nosignature "$package" 2>&1) ||
  fail "rpm --root could not install $name.rpm:"$'\n'"$out"
"$here/try-session.sh" "$work/home" "${run[@]}" "$root/usr/bin/bexil"
# Installed by another user than root, the files are theirs.
owner=()
[ "$(id -u)" -eq 0 ] || owner=(--nouser --nogroup)
verify=$(rpm --root "$root" --verify "${owner[@]}" bexil 2>&1) || fail "rpm --verify:"$'\n'"$verify"
out=$(rpm --root "$root" --erase bexil 2>&1) || fail "rpm --erase failed:"$'\n'"$out"
# The folders stay: on a system they are other packages' (filesystem's).
left=$(find "$root/usr" -type f -printf '/usr/%P\n')
[ -z "$left" ] || fail "rpm --erase leaves:"$'\n'"$left"
echo "$name.rpm: installs with rpm --root, runs, verifies and erases cleanly"
