#!/usr/bin/env bash
# Checks that what carries bexil's version agrees with the one source of it,
# the project version in CMakeLists.txt: the newest release in the change
# log, and the footer of the manual page when the build makes one.
#
#   test-version.sh VERSION CHANGELOG.md [bexil.1]
set -euo pipefail
. "$(dirname "$0")/testlib.sh"

version=${1:?usage: test-version.sh VERSION CHANGELOG.md [bexil.1]}
changelog=${2:?usage: test-version.sh VERSION CHANGELOG.md [bexil.1]}
page=${3:-}

newest=$(grep -m 1 -E '^## \[[0-9]' "$changelog" || true)
[[ $newest == "## [$version] - "* ]] ||
  fail "the newest release in $changelog is '${newest:-none}', not $version (add its entry)"
if [ -n "$page" ]; then
  grep -qF "\"bexil $version\"" "$page" || fail "the manual page's footer does not say bexil $version"
fi
echo "version $version: the change log and the manual page agree"
