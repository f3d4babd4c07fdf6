#!/bin/bash
# Runs a shell's own syntax checkers over bexil's completion script for it:
# the scripts the program prints (with and without descriptions) and, where
# the checker can read a template, the file in the source tree as well.
# Usage: check_syntax.sh SHELL BEXIL TEMPLATE [PWSH]
#   SHELL     bash, zsh, fish or powershell
#   TEMPLATE  the script's file in the source tree
#   PWSH      for powershell: the pwsh to parse with (empty when none)
# A checker that is missing skips the test, or fails it in CI.
set -u

shell=$1 bexil=$2 template=$3 pwsh=${4-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/require.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/bexil-syntax.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"
HOME=$work/home to_file "$work/script" "$bexil" completion "$shell" || exit 1
HOME=$work/home to_file "$work/script-nodesc" "$bexil" completion "$shell" --no-descriptions || exit 1

# The same script with the last block closer taken out, which no checker may
# accept: a checker that passes it is not checking.
closer='}'
[[ $shell == fish ]] && closer=$'\nend'
broken=$(<"$work/script")
printf '%s\n' "${broken%"$closer"*}${broken##*"$closer"}" >"$work/broken"

failures=0
# check WHAT COMMAND...: COMMAND must succeed.
check() {
  local what=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    echo "ok   $what"
  else
    echo "FAIL $what"
    sed 's/^/  /' "$work/out"
    failures=$((failures + 1))
  fi
}
# refuse WHAT COMMAND...: COMMAND must fail.
refuse() {
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then
    echo "FAIL $what: accepted"
    failures=$((failures + 1))
  else
    echo "ok   $what: refused"
  fi
}

case $shell in
bash)
  require bash shellcheck
  for f in "$template" "$work/script" "$work/script-nodesc"; do
    check "bash -n $(basename "$f")" bash -n "$f"
    check "shellcheck $(basename "$f")" shellcheck --shell=bash "$f"
  done
  refuse "bash -n on a broken copy" bash -n "$work/broken"
  ;;
zsh)
  require zsh
  for f in "$template" "$work/script" "$work/script-nodesc"; do
    check "zsh -n $(basename "$f")" zsh -n "$f"
  done
  refuse "zsh -n on a broken copy" zsh -n "$work/broken"
  ;;
fish)
  require fish
  for f in "$template" "$work/script" "$work/script-nodesc"; do
    check "fish --no-execute $(basename "$f")" fish --no-config --no-execute "$f"
  done
  refuse "fish --no-execute on a broken copy" fish --no-config --no-execute "$work/broken"
  ;;
powershell)
  # The template itself is no PowerShell: its placeholders stand where
  # numbers and names must be. The printed scripts are parsed, all three in
  # one process, and the parser's errors listed per file.
  [[ -n $pwsh && -x $pwsh ]] || missing_tool "pwsh not installed (tools/setup --test installs it)"
  cat >"$work/parse.ps1" <<'EOF'
$failed = 0
foreach ($path in $args) {
    $tokens = $null
    $errors = $null
    [void][System.Management.Automation.Language.Parser]::ParseFile($path, [ref]$tokens, [ref]$errors)
    $name = Split-Path -Leaf $path
    if ($errors.Count -eq 0) {
        "parsed $name"
    }
    foreach ($e in $errors) {
        "error in ${name}:$($e.Extent.StartLineNumber):$($e.Extent.StartColumnNumber): $($e.Message)"
    }
    if ($errors.Count -gt 0) { $failed++ }
}
exit $failed
EOF
  # .NET maps its generated code twice through one large file, which the
  # cap on file sizes (require.sh) refuses.
  HOME=$work/home DOTNET_EnableWriteXorExecute=0 "$pwsh" -NoProfile -NonInteractive -File "$work/parse.ps1" \
    "$work/script" "$work/script-nodesc" "$work/broken" >"$work/parsed" 2>&1
  sed 's/^/  /' "$work/parsed"
  for f in script script-nodesc; do
    if grep -qx "parsed $f" "$work/parsed"; then echo "ok   parses $f"; else
      echo "FAIL parses $f"
      failures=$((failures + 1))
    fi
  done
  if grep -q "^error in broken:" "$work/parsed"; then echo "ok   a broken copy: refused"; else
    echo "FAIL a broken copy: accepted"
    failures=$((failures + 1))
  fi
  ;;
*)
  echo "unknown shell $shell"
  exit 2
  ;;
esac

[[ $failures -eq 0 ]]
