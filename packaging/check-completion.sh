#!/usr/bin/env bash
# Checks that TAB completion of bexil works in SHELL (bash, zsh or fish)
# from the installed completion file alone, loaded the way that shell loads
# completions by itself; nothing is sourced by hand.
#
#   check-completion.sh SHELL [PREFIX]
#   check-completion.sh fish-conf PREFIX README
#
# Without PREFIX the bexil on PATH and the shell's own search paths are
# used (a system-wide install). With PREFIX, PREFIX/bin/bexil is used and
# PREFIX/share is added to the shell's search path the way a system lists
# its data directories: XDG_DATA_DIRS for bash-completion and fish, and for
# zsh PREFIX/$INSTALL_ZSHDIR (default share/zsh/site-functions) on fpath.
#
# fish-conf checks the README's fish set-up for a prefix that fish does not
# search (such as /usr/local), with PREFIX in place of /usr/local: fish's
# own completions made from the manual page exist already, as after a
# user's first fish, and the set-up must win over them.
set -euo pipefail
. "$(dirname "$0")/testlib.sh"

shell=${1:?usage: check-completion.sh bash|zsh|fish|fish-conf [PREFIX [README]]}
prefix=${2:-}
readme=${3:-}
[ "$shell" != fish-conf ] || [ -n "$readme" ] || fail "fish-conf needs PREFIX and README"
[ -z "$prefix" ] || prefix=$(cd "$prefix" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fresh HOME: no start-up file of the user's is read, and bexil's data
# directory lands here.
export HOME=$work/home
mkdir -p "$HOME"
cd "$work"
if [ -n "$prefix" ]; then
  export PATH=$prefix/bin:$PATH
  export XDG_DATA_DIRS=$prefix/share
fi
[ "$shell" != fish-conf ] || unset XDG_DATA_DIRS
need_tool "${shell%-conf}" "the ${shell%-conf} completion can't be tried"
command -v bexil >/dev/null || fail "bexil is not on PATH"

# wait_screen REGEX: wait until a line of the zsh screen matches REGEX;
# the screen is then in $screen.
wait_screen() {
  local _
  for _ in $(seq 100); do
    screen=$(tmux -S "$tmux_socket" capture-pane -p)
    grep -qE -- "$1" <<<"$screen" && return 0
    sleep 0.1
  done
  fail "zsh: the screen never showed /$1/:"$'\n'"$screen"
}

# The first word of each candidate line.
first_words() { sed -e 's/[[:space:]].*//' -e '/^$/d'; }

check_bash() {
  local loader=/usr/share/bash-completion/bash_completion
  if [ ! -r "$loader" ]; then
    [ "${CI:-}" = true ] && fail "bash-completion is not installed ($loader); CI must have it"
    skip "bash-completion is not installed ($loader)"
  fi
  # bash-completion loads a command's completion file the first time the
  # command is completed, through its default completion function (-D).
  # Call that function as bash would, then the function it registered.
  local out
  out=$(bounded bash --norc --noprofile -s 2>&1 <<'EOF'
set -u
. /usr/share/bash-completion/bash_completion
complete -p bexil >/dev/null 2>&1 && { echo "bexil completion registered before loading"; exit 1; }
default=$(complete -p -D | sed -n 's/.*-F \([^ ]*\).*/\1/p')
[ -n "$default" ] || { echo "bash-completion set no default completion"; exit 1; }
# complete_line FUNCTION LINE: run completion FUNCTION as bash does for a
# TAB at the end of LINE, leaving the candidates in COMPREPLY.
complete_line() {
  local fn=$1 line=$2
  COMP_LINE=$line COMP_POINT=${#line} COMP_TYPE=63 COMP_KEY=9
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$fn" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}" || true
}
complete_line "$default" "bexil "
registration=$(complete -p bexil 2>/dev/null) || { echo "no completion for bexil after loading"; exit 1; }
fn=$(sed -n 's/.*-F \([^ ]*\).*/\1/p' <<<"$registration")
complete_line "$fn" "bexil "
printf '%s\n' "${COMPREPLY[@]}"
echo "--"
complete_line "$fn" "bexil add --ti"
printf '%s\n' "${COMPREPLY[@]}"
EOF
) || fail "bash: $out"
  expect_contains "bash completions of 'bexil '" "$(sed '/^--$/,$d' <<<"$out" | first_words)" "${BEXIL_COMMANDS[@]}"
  expect_same_lines "bash completions of 'bexil add --ti'" "--title" "$(sed '1,/^--$/d' <<<"$out")"
}

check_fish() {
  # fish loads bexil.fish from its vendor_completions.d directories when
  # bexil is first completed.
  local out
  out=$(bounded fish -c 'complete --do-complete "bexil "' 2>&1) || fail "fish: $out"
  expect_contains "fish completions of 'bexil '" "$(first_words <<<"$out")" "${BEXIL_COMMANDS[@]}"
  out=$(bounded fish -c 'complete --do-complete "bexil add --ti"' 2>&1) || fail "fish: $out"
  expect_same_lines "fish completions of 'bexil add --ti'" "--title" "$(first_words <<<"$out")"
}

check_fish-conf() {
  need_tool python3 "fish makes completions from manual pages with it"
  local generated=$HOME/.local/share/fish/generated_completions/bexil.fish
  MANPATH=$prefix/share/man fish -c fish_update_completions >/dev/null 2>&1 ||
    fail "fish_update_completions failed"
  [ -s "$generated" ] || fail "fish made no completions from the manual page ($generated)"
  local setup
  setup=$(grep -F '.config/fish/conf.d' "$readme") || fail "the README has no fish set-up"
  (cd "$HOME" && sh -ec "${setup//\/usr\/local/$prefix}") || fail "the README's fish set-up failed:"$'\n'"$setup"
  local out
  out=$(bounded fish -c 'complete --do-complete "bexil add -"' 2>&1) || fail "fish: $out"
  expect_same_lines "fish completions of 'bexil add -'" "$(printf '%s\n' --description --title -d -t)" \
    "$(first_words <<<"$out" | sort)"
  check_fish
}

check_zsh() {
  # compinit finds _bexil on fpath by its #compdef line.
  local setup='autoload -U compinit && compinit -u -D'
  [ -n "$prefix" ] && setup="fpath=($prefix/${INSTALL_ZSHDIR:-share/zsh/site-functions} \$fpath); $setup"
  local registered
  registered=$(zsh -f -c "$setup; print -r -- \${_comps[bexil]-}" 2>&1)
  [ "$registered" = _bexil ] || fail "zsh: compinit registered '$registered' for bexil, not _bexil"

  # Completion widgets run only in an interactive zsh with a terminal:
  # press TAB in one inside tmux and read the screen.
  need_tool tmux "needed to press TAB in an interactive zsh"
  tmux_socket=$work/tmux.sock
  tmux -S "$tmux_socket" -f /dev/null new-session -d -x 200 -y 50 \
    env -i HOME="$HOME" PATH="$PATH" TERM=xterm zsh -f
  trap 'tmux -S "$tmux_socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
  tmux -S "$tmux_socket" send-keys "PS1='%% '; $setup; clear" Enter
  wait_screen '^% ?$'
  tmux -S "$tmux_socket" send-keys 'bexil ' Tab
  wait_screen '^remove '
  expect_contains "zsh completions of 'bexil '" "$(sed 1d <<<"$screen" | first_words)" "${BEXIL_COMMANDS[@]}"
  tmux -S "$tmux_socket" send-keys C-u 'clear' Enter
  wait_screen '^% ?$'
  tmux -S "$tmux_socket" send-keys 'bexil add --ti' Tab
  wait_screen '^% bexil add --title ?$'
}

case $shell in
  bash | fish | zsh | fish-conf) "check_$shell" ;;
  *) fail "unknown shell '$shell'" ;;
esac
echo "$shell: completion from the installed file works"
