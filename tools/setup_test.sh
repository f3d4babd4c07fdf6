#!/usr/bin/env bash
# Runs tools/setup against stand-ins for dpkg-query, id, sudo, apt-get and
# dotnet, so that each path is taken without touching the system: what each
# level would install, the line it prints when it can't install, the sudo
# it uses when it can, and PowerShell found where an earlier install put it.
#
#   setup_test.sh SETUP
set -euo pipefail
setup=${1:?usage: setup_test.sh SETUP}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }

build="cmake ninja-build g++ pkg-config libsqlite3-dev scdoc"

# stub NAME BODY: a command in the stand-ins' folder running BODY under sh.
stub() { printf '#!/bin/sh\n%s\n' "$2" >"$bin/$1" && chmod +x "$bin/$1"; }

# run_setup INSTALLED UID [ARG...]: runs the script with every package
# installed (INSTALLED=all) or none, as user UID, in a fresh HOME; leaves
# its status, standard error and the stand-ins' log in $status, $err, $log.
run_setup() {
  local installed=$1 uid=$2
  shift 2
  rm -rf "$work/case" && mkdir -p "$work/case/bin" "$work/case/home"
  bin=$work/case/bin
  for tool in grep cat; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
  if [ "$installed" = all ]; then
    stub dpkg-query "printf 'install ok installed'"
  else
    stub dpkg-query "exit 1"
  fi
  stub id "echo $uid"
  stub apt-get "echo apt-get \"\$@\" >>'$work/case/log'"
  stub dotnet "echo dotnet \"\$@\" >>'$work/case/log'"
  [ -z "${with_sudo-}" ] || stub sudo "echo sudo >>'$work/case/log'; exec \"\$@\""
  [ -z "${pwsh_in-}" ] || { mkdir -p "$work/case/home/$pwsh_in" && stub_pwsh; }
  status=0
  HOME=$work/case/home PATH=$bin /bin/bash "$setup" "$@" 2>"$work/case/err" || status=$?
  err=$(cat "$work/case/err")
  log=$(cat "$work/case/log" 2>/dev/null || true)
}
stub_pwsh() { printf '#!/bin/sh\n' >"$work/case/home/$pwsh_in/pwsh" && chmod +x "$work/case/home/$pwsh_in/pwsh"; }

expect() { [ "$1" = "$2" ] || fail "$3: expected <$2>, got <$1>; stderr: $err"; }

# Without root or sudo: the apt-get line for exactly the level's packages,
# status 2, nothing run.
run_setup none 1000
expect "$status" 2 "no sudo: status"
grep -qxF "  apt-get install --no-install-recommends $build" <<<"$err" || fail "no sudo: no apt-get line for the build packages: $err"
expect "$log" "" "no sudo: commands run"
run_setup none 1000 --test
expect "$status" 2 "no sudo, --test: status"
[[ $'\n'$err$'\n' == *$'\n'"  apt-get install --no-install-recommends $build "*libgtest-dev*valgrind*clang-tidy$'\n'* ]] ||
  fail "no sudo, --test: the apt-get line lacks the test packages: $err"

# With sudo, or as root: the missing packages installed, through sudo only
# when needed.
with_sudo=1 run_setup none 1000
expect "$status" 0 "sudo: status"
expect "$log" "sudo
apt-get update -qq
sudo
apt-get install -y -qq --no-install-recommends $build" "sudo: commands run"
run_setup none 0
expect "$(grep -c sudo <<<"$log" || true)" 0 "root: sudo runs"
grep -qxF "apt-get install -y -qq --no-install-recommends $build" <<<"$log" || fail "root: not installed: $log"

# Everything in place: nothing installed. PowerShell from an earlier .NET
# tool install in either folder counts; without one, dotnet installs it.
for dir in .dotnet/tools .dotnet/tools-pwsh; do
  pwsh_in=$dir run_setup all 1000 --test
  expect "$status" 0 "PowerShell in ~/$dir: status"
  expect "$log" "" "PowerShell in ~/$dir: commands run"
done
run_setup all 1000 --test
grep -q '^dotnet tool install --tool-path .*/home/.dotnet/tools-pwsh PowerShell' <<<"$log" ||
  fail "no PowerShell: dotnet did not install it: $log"
run_setup all 1000
expect "$log" "" "build level, all installed: commands run"
echo "tools/setup: each level's packages, the no-sudo line, sudo, root and PowerShell found once"
