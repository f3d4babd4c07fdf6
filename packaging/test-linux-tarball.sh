#!/usr/bin/env bash
# Tries a Linux tarball of the release as its user would: installs it into
# a scratch ~/.local with the README's line, checks every file and its
# mode, runs the program through a first add, list, complete and remove
# (the arm64 one under qemu), and as root again alone in an empty root,
# which shows that it needs nothing of the system's C library; renders its
# manual page with man -l, lets bash, zsh and fish find its completion
# files there, and removes it again with the README's line.
#
#   test-linux-tarball.sh bexil-VERSION-linux-ARCH.tar.gz README.md
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/testlib.sh"

tarball=$(realpath "${1:?usage: test-linux-tarball.sh TARBALL README.md}")
readme=$(realpath "${2:?usage: test-linux-tarball.sh TARBALL README.md}")
name=$(basename "$tarball" .tar.gz)
arch=${name##*-linux-}
version=${name#bexil-}
version=${version%-linux-*}
need_tool man "the manual page is rendered with it"
case $arch in
  x86_64) run=() ;;
  arm64) need_tool qemu-aarch64-static "the arm64 program runs under it"; run=(qemu-aarch64-static) ;;
  *) fail "no such architecture: $arch" ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ "$(tar -tzf "$tarball" | cut -d/ -f1 | sort -u)" = "$name" ] || fail "$name.tar.gz has more than the one top folder $name/"

# The README's lines, for this version and architecture, run as written in
# a HOME of their own.
readme_line() {
  local line
  line=$(grep -m 1 -E "^$1" "$readme") || fail "the README has no line starting '$1'"
  line=${line//VERSION/$version}
  echo "${line//ARCH/$arch}"
}
install_line=$(readme_line 'tar -xzf bexil-VERSION-linux-')
remove_line=$(readme_line 'rm -f ~/.local/bin/bexil ')
export HOME=$work/home
prefix=$HOME/.local
mkdir -p "$prefix"
cp "$tarball" "$work/"
(cd "$work" && sh -ec "$install_line") || fail "the README's install line failed: $install_line"

expected="755 bin/bexil
644 share/bash-completion/completions/bexil
644 share/doc/bexil/README
644 share/doc/bexil/changelog.gz
644 share/doc/bexil/copyright
644 share/fish/vendor_completions.d/bexil.fish
644 share/man/man1/bexil.1.gz
644 share/zsh/site-functions/_bexil"
expect_same_lines "files installed from $name.tar.gz" "$expected" \
  "$(cd "$prefix" && find . -type f -printf '%m %P\n' | sort -k 2)"
[ -z "$(cd "$prefix" && find . ! -type f ! -type d)" ] || fail "the tarball holds links or other files"

# Static (no program loader asked for), position-independent, with its
# relocations read-only after start-up, and stripped.
bin=$prefix/bin/bexil
header=$(readelf --file-header --program-headers --dynamic --section-headers --wide "$bin")
! grep -q ' INTERP ' <<<"$header" || fail "bin/bexil is not linked statically"
grep -qE 'Type: +DYN' <<<"$header" || fail "bin/bexil is not position-independent"
grep -q 'GNU_RELRO' <<<"$header" || fail "bin/bexil has no read-only relocations (RELRO)"
grep -q 'BIND_NOW' <<<"$header" || fail "bin/bexil is not bound at start-up (bind-now)"
! grep -qE '\] \.(symtab|debug_)' <<<"$header" || fail "bin/bexil is not stripped"

# A first session, byte for byte; then again in a root that holds nothing
# but the program (and qemu): no C library, no /etc, no /proc. Only root
# may chroot.
"$here/try-session.sh" "$work/session" "${run[@]}" "$bin"
if [ "$(id -u)" -eq 0 ]; then
  jail=$work/jail
  mkdir -p "$jail$work/jail-home"
  cp "$bin" "$jail/bexil"
  jailed=(/bexil)
  if [ "$arch" = arm64 ]; then
    cp "$(command -v qemu-aarch64-static)" "$jail/qemu"
    jailed=(/qemu /bexil)
  fi
  "$here/try-session.sh" "$work/jail-home" chroot "$jail" "${jailed[@]}"
  echo "in an empty root too"
else
  echo "not root: the program is not tried in an empty root (chroot)"
fi

warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/bexil.1.gz" 2>&1 >"$work/page")
[ -z "$warnings" ] || fail "man -l warns:"$'\n'"$warnings"
grep -q "bexil $version" "$work/page" || fail "the manual page does not say bexil $version"

# The shells start the program themselves: the arm64 one, through qemu.
if [ "$arch" = arm64 ]; then
  mv "$bin" "$bin.arm64"
  printf '#!/bin/sh\nexec qemu-aarch64-static "%s" "$@"\n' "$bin.arm64" >"$bin"
  chmod +x "$bin"
fi
for shell in bash zsh fish; do
  status=0
  "$here/check-completion.sh" "$shell" "$prefix" || status=$?
  [ "$status" -eq 0 ] || exit "$status"
done
[ "$arch" != arm64 ] || mv "$bin.arm64" "$bin"

(cd "$work" && sh -ec "$remove_line") || fail "the README's removal line failed: $remove_line"
left=$(cd "$prefix" && find . -type f -printf '%P\n')
[ -z "$left" ] || fail "the README's removal line leaves:"$'\n'"$left"
echo "$name.tar.gz: installs into ~/.local, runs, its page renders, bash, zsh and fish complete from it, and the README's line removes it"
