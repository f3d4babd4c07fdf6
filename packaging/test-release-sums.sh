#!/usr/bin/env bash
# Checks a release folder as a whole: it holds the release's eight files
# for VERSION and SHA256SUMS, which lists exactly those eight, and
# sha256sum -c passes there.
#
#   test-release-sums.sh DIR VERSION
set -euo pipefail
. "$(dirname "$0")/testlib.sh"

dir=${1:?usage: test-release-sums.sh DIR VERSION}
version=${2:?usage: test-release-sums.sh DIR VERSION}
files="SHA256SUMS
bexil-$version-1.aarch64.rpm
bexil-$version-1.x86_64.rpm
bexil-$version-linux-arm64.tar.gz
bexil-$version-linux-x86_64.tar.gz
bexil-$version-windows-x86_64.zip
bexil-$version.tar.gz
bexil_${version}_amd64.deb
bexil_${version}_arm64.deb"
cd "$dir"
expect_same_lines "files of the release" "$files" "$(ls -A)"
expect_same_lines "files that SHA256SUMS lists" "$(sed 1d <<<"$files")" "$(sed 's/^[0-9a-f]\{64\}  //' SHA256SUMS)"
out=$(sha256sum -c --strict SHA256SUMS 2>&1) || fail "sha256sum -c SHA256SUMS:"$'\n'"$out"
echo "SHA256SUMS: the release's eight files, and sha256sum -c passes"
