#!/bin/bash
# Checks bexil's PowerShell completion script where PowerShell itself cannot
# run: the generated text must parse with a PowerShell grammar and hold the
# registration and request it is meant to. Usage:
#   powershell_script_test.sh BEXIL [--no-descriptions]
# The grammar comes from `npm install` in this folder.
set -u

bexil=$1
shift

if ! command -v node >/dev/null 2>&1; then
  echo "node not installed: skipping"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
if [[ ! -d $here/node_modules/tree-sitter || ! -d $here/node_modules/tree-sitter-powershell ]]; then
  echo "tree-sitter packages missing (run 'npm install' in $here): skipping"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/bexil-powershell.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"

request=__complete
[[ ${1-} == --no-descriptions ]] && request=__completeNoDesc
HOME="$work/home" "$bexil" completion powershell "$@" >"$work/script.ps1" || exit 1
node --no-deprecation "$here/check_script.mjs" "$work/script.ps1" bexil "$request"
