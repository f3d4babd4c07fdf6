#!/usr/bin/env bash
# Installs a build with `cmake --install` into a staging directory (DESTDIR)
# under a custom prefix, and checks what lands there: exactly the expected
# files with the expected modes, a program that runs, and completion files
# identical to what that program prints. Then installs once more elsewhere
# and checks that the uninstall target takes back exactly what it made.
#
#   test-install.sh BUILD_DIR STAGE_DIR
#
# The install directories, relative to the prefix, come from the build's
# configuration: INSTALL_BINDIR, INSTALL_DATADIR, INSTALL_MANDIR (empty
# when the manual page is not built), INSTALL_ZSHDIR and INSTALL_DOCDIR. The staged prefix,
# STAGE_DIR/root/opt/bexil, is what the other packaging checks then use.
set -euo pipefail
. "$(dirname "$0")/testlib.sh"

build=${1:?usage: test-install.sh BUILD_DIR STAGE_DIR}
stage=${2:?usage: test-install.sh BUILD_DIR STAGE_DIR}
prefix=/opt/bexil
root=$stage/root
: "${INSTALL_BINDIR:?}" "${INSTALL_DATADIR:?}" "${INSTALL_MANDIR?}" "${INSTALL_ZSHDIR:?}" "${INSTALL_DOCDIR:?}"

rm -rf "$stage"
mkdir -p "$stage/home"
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$stage/install.log" ||
  { cat "$stage/install.log" >&2; fail "cmake --install failed"; }

# Every file, with its mode; nothing else may be installed.
expected="755 $prefix/$INSTALL_BINDIR/bexil
644 $prefix/$INSTALL_DATADIR/bash-completion/completions/bexil
644 $prefix/$INSTALL_DATADIR/fish/vendor_completions.d/bexil.fish
644 $prefix/$INSTALL_ZSHDIR/_bexil
644 $prefix/$INSTALL_DOCDIR/changelog.gz
644 $prefix/$INSTALL_DOCDIR/copyright"
[ -n "$INSTALL_MANDIR" ] && expected+=$'\n'"644 $prefix/$INSTALL_MANDIR/man1/bexil.1.gz"
actual=$(cd "$root" && find . \( -type f -o -type l \) -printf '%m /%P\n')
expect_same_lines "installed files" "$(sort <<<"$expected")" "$(sort <<<"$actual")"

bexil=$root$prefix/$INSTALL_BINDIR/bexil
help=$(HOME=$stage/home bounded "$bexil" --help) || fail "the installed bexil --help failed"
grep -q '^Usage:' <<<"$help" || fail "the installed bexil --help printed no usage:"$'\n'"$help"

# The completion files must be what the installed program prints, so they
# can't fall behind its commands.
for pair in "bash $INSTALL_DATADIR/bash-completion/completions/bexil" \
            "fish $INSTALL_DATADIR/fish/vendor_completions.d/bexil.fish" \
            "zsh $INSTALL_ZSHDIR/_bexil"; do
  read -r shell file <<<"$pair"
  HOME=$stage/home "$bexil" completion "$shell" | cmp -s - "$root$prefix/$file" ||
    fail "$prefix/$file differs from the output of 'bexil completion $shell'"
done

# The uninstall removes the files and the directories the install created,
# once empty; a directory that was there before stays, and so does one that
# holds something else.
again=$stage/again
mkdir -p "$again$prefix/$INSTALL_DATADIR"
DESTDIR=$again cmake --install "$build" --prefix "$prefix" >"$stage/install-again.log" ||
  { cat "$stage/install-again.log" >&2; fail "cmake --install failed"; }
touch "$again$prefix/$INSTALL_BINDIR/another-program"
DESTDIR=$again cmake --build "$build" --target uninstall >"$stage/uninstall.log" ||
  { cat "$stage/uninstall.log" >&2; fail "the uninstall target failed"; }
left=$(cd "$again" && find . -mindepth 1 -printf '/%P\n' | sort)
kept=$(dirs=$prefix/$INSTALL_DATADIR
       while [ "$dirs" != / ]; do echo "$dirs"; dirs=$(dirname "$dirs"); done
       echo "$prefix/$INSTALL_BINDIR"; echo "$prefix/$INSTALL_BINDIR/another-program")
expect_same_lines "what the uninstall leaves" "$(sort <<<"$kept")" "$left"
echo "cmake --install: $(wc -l <<<"$actual") files in place under DESTDIR$prefix; the uninstall target removes them"
