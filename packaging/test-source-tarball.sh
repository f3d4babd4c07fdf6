#!/usr/bin/env bash
# Tries the source tarball as a distribution's packager would: unpacked
# outside any git checkout, it builds with the README's line (tools/setup,
# then the release preset), and the first stage of tools/test passes there:
# the ci preset built with warnings as errors and every one of its tests
# run, in a HOME that they must leave empty. In CI (CI=true) a test that
# skips fails this check, as it fails tools/test.
#
#   test-source-tarball.sh bexil-VERSION.tar.gz
#
# It builds bexil twice and runs the whole ci suite: it costs what the ci
# stage of tools/test costs, and a little more.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/testlib.sh"

tarball=$(realpath "${1:?usage: test-source-tarball.sh bexil-VERSION.tar.gz}")
name=$(basename "$tarball" .tar.gz)
# Readable by everyone: the permission tests run the build's programs as
# the user nobody.
work=$(mktemp -d)
chmod 0755 "$work"
trap 'rm -rf "$work"' EXIT
[ "$(tar -tzf "$tarball" | cut -d/ -f1 | sort -u)" = "$name" ] || fail "$name.tar.gz has more than the one top folder $name/"
tar -xzf "$tarball" -C "$work"
cd "$work/$name"
! git rev-parse --git-dir >/dev/null 2>&1 || fail "$work is inside a git checkout; the tarball must be tried outside one"
[ ! -e .git ] || fail "the tarball holds .git"

{ tools/setup && cmake --preset release && cmake --build --preset release; } >"$work/release.log" 2>&1 ||
  { cat "$work/release.log" >&2; fail "the README's build line fails in the unpacked tarball"; }
help=$(HOME=$work build/release/cmd/bexil/bexil --help) || fail "the built bexil --help failed"
grep -q '^Usage:' <<<"$help" || fail "the built bexil --help printed no usage"
echo "$name.tar.gz: builds with the release preset, outside git"

{ cmake --preset ci && cmake --build --preset ci; } >"$work/ci.log" 2>&1 ||
  { cat "$work/ci.log" >&2; fail "the ci preset does not build in the unpacked tarball"; }
mkdir -m 0555 "$work/home"
status=0
HOME=$work/home ctest --preset ci -j "$(nproc)" >"$work/ctest.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/ctest.log" >&2; fail "the ci stage's tests fail in the unpacked tarball"; }
tail -n 3 "$work/ctest.log"
left=$(find "$work/home" -mindepth 1 -printf '  %P\n')
[ -z "$left" ] || fail "a test wrote into HOME:"$'\n'"$left"
skipped=$(grep -F '***Skipped' "$work/ctest.log" || true)
if [ -n "$skipped" ]; then
  echo "skipped in the unpacked tarball:"$'\n'"$skipped"
  [ "${CI:-}" != true ] || fail "in CI every test must run"
fi
echo "$name.tar.gz: the ci stage passes in it, outside git"
