#!/bin/bash
# Loads bexil's fish completion script into a real fish and asks fish what it
# would offer at a TAB, through `complete --do-complete LINE`, which runs the
# same machinery as the key; after every TAB it checks that the shell is as
# the TAB found it. Usage: fish_completion_test.sh BEXIL GROUP, GROUP being
# one of: answers, directives, loading, safety.
set -u

bexil=$1
group=$2

# Skipped without fish, or failed in CI.
. "$(dirname "$0")/../require.sh"
require fish
# fish keeps the program's answers in memory: past 4 GiB of address space
# an answer without end fails the test instead of filling the memory.
ulimit -v $((4 * 1024 * 1024))
# The root's commands: BEXIL_COMMANDS, BEXIL_SUMMARIES.
. "$(dirname "$0")/../command_table.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/bexil-fish.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.config" "$work/home/.local/share" "$work/home/.cache" \
  "$work/bin" "$work/logbin" "$work/fakebin" "$work/cwd"
ln -s "$bexil" "$work/bin/bexil"
# Everything here, bexil itself included, keeps out of the user's own home.
export HOME=$work/home
touch "$work/cwd/alpha.txt" "$work/cwd/beta.log"
files=$'alpha.txt\nbeta.log'
tab=$'\t'

# A bexil that records its arguments (one per line, in angle brackets) and the
# active-help setting it was given, then hands over to the real one.
cat >"$work/logbin/bexil" <<'EOF'
#!/bin/sh
{
  printf 'BEXIL_ACTIVE_HELP=%s\n' "${BEXIL_ACTIVE_HELP-unset}"
  for a in "$@"; do printf '<%s>\n' "$a"; done
  printf '%s\n' '--'
} >>"$ARGV_LOG"
exec "$REAL_BEXIL" "$@"
EOF
# A bexil that answers whatever FAKE_ANSWER holds, to reach the directives
# the real program never gives.
cat >"$work/fakebin/bexil" <<'EOF'
#!/bin/sh
printf '%b' "$FAKE_ANSWER"
EOF
# A tee that records that it ran: the script writes its debug lines with
# one, and without a debug file none may run.
cat >"$work/logbin/tee" <<EOF
#!/bin/sh
echo tee >>"\$ARGV_LOG"
exec '$(command -v tee)' "\$@"
EOF
chmod +x "$work/logbin/bexil" "$work/logbin/tee" "$work/fakebin/bexil"
# The program typed as a path under ~.
mkdir -p "$work/home/bin"
ln -s "$bexil" "$work/home/bin/bexil"

# Sourced first in every fish: the user's own shell, and `tab LINE`, which
# prints what fish offers at a TAB after LINE and appends to $STATE_DIFF
# every change the TAB made to fish's variables (names, values, export
# marks) or to its set of functions. The variables are the globals: a
# function's locals end with it, so one that leaked would show here as a
# global, and under --no-config fish keeps no universal store (`set -U`
# makes a global), so a universal one would too. Left out: status and
# pipestatus, which every command sets, and the script's own names,
# __bexil_*: the functions it defines when it is loaded (at the first TAB,
# when fish loads it from a completions folder) and the last answer, which
# it keeps past the attempt (see __bexil_forget).
cat >"$work/harness.fish" <<'FISH'
# A user's global named like a variable the script uses while it completes,
# and two wrappers of bexil that carry words.
set -g matches "the user's own"
alias ba 'bexil add'
function bw --wraps 'bexil add'
    bexil add $argv
end

function __test_state
    set --show | string match -rv -- '^\$(status|pipestatus|__bexil_\w*)[\[:]'
    printf 'function %s\n' (functions -a -n | string match -v -- '__bexil_*')
end

function tab
    set -l before (__test_state)
    complete --do-complete $argv[1]
    set -l after (__test_state)
    test "$before" = "$after"; and return
    for l in $before
        contains -- $l $after; or printf 'TAB at [%s] lost:   %s\n' $argv[1] $l >>$STATE_DIFF
    end
    for l in $after
        contains -- $l $before; or printf 'TAB at [%s] gained: %s\n' $argv[1] $l >>$STATE_DIFF
    end
end
FISH
state_diff=$work/state.diff
: >"$state_diff"

to_file "$work/script.fish" "$bexil" completion fish || exit 1
to_file "$work/script-nodesc.fish" "$bexil" completion fish --no-descriptions || exit 1

failures=0

# fish_run BIN SCRIPT FISH-CODE [VAR=VALUE...]: runs FISH-CODE in a clean fish
# in the cwd fixture, with BIN first on PATH, after the harness and then
# `source SCRIPT` unless SCRIPT is "-". Prints fish's standard output and
# error.
fish_run() {
  local bin=$1 script=$2 code=$3
  shift 3
  local load="source '$work/harness.fish'; "
  [[ $script != - ]] && load+="source '$script'; "
  (cd "$work/cwd" && env -i HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" \
    PATH="$bin:/usr/local/bin:/usr/bin:/bin" LANG=C.UTF-8 REAL_BEXIL="$bexil" \
    STATE_DIFF="$state_diff" "$@" timeout 30 fish --no-config -c "$load$code" 2>&1)
}

# offered LINE [SCRIPT [BIN [VAR=VALUE...]]]: what fish offers at a TAB after LINE.
offered() {
  local line=$1 script=${2:-$work/script.fish} bin=${3:-$work/bin}
  shift $(($# < 3 ? $# : 3))
  fish_run "$bin" "$script" 'tab "$LINE"' LINE="$line" "$@"
}

# check NAME EXPECTED ACTUAL; then, since every fish run ends before the
# check that reads it, whatever the TABs so far changed in their shells.
check() {
  if [[ $2 == "$3" ]]; then
    echo "ok   $1"
  else
    echo "FAIL $1"
    echo "  expected: $(printf '%q' "$2")"
    echo "  actual:   $(printf '%q' "$3")"
    failures=$((failures + 1))
  fi
  check_state "$1"
}

# check_state NAME: fails NAME when a TAB left its shell otherwise than it
# found it, with the difference.
check_state() {
  [[ -s $state_diff ]] || return 0
  echo "FAIL $1: a TAB changed its shell"
  sed 's/^/  /' "$state_diff"
  : >"$state_diff"
  failures=$((failures + 1))
}

# command_entry NAME: NAME and its summary, as the root lists them.
command_entry() {
  local i
  for i in "${!BEXIL_COMMANDS[@]}"; do
    [[ ${BEXIL_COMMANDS[i]} == "$1" ]] && printf '%s\t%s' "$1" "${BEXIL_SUMMARIES[i]}"
  done
}

# flag_entry COMMAND FLAG: FLAG, written "--name" or "-s", and its usage.
flag_entry() {
  local short name usage
  while IFS=$'\t' read -r short name _ usage; do
    [[ $2 == "--$name" || $2 == "-$short" ]] && printf '%s\t%s' "$2" "$usage"
  done < <(bexil_flags "$1")
}

# A file fish sees only through the lazy load of completions named after the
# command; it offers one stale word.
stale_completions() {
  mkdir -p "$work/home/.config/fish/completions"
  echo "complete -c bexil -f -a stale" >"$work/home/.config/fish/completions/bexil.fish"
}

# The root's commands, each with its summary, as fish offers them.
commands=$(for name in "${BEXIL_COMMANDS[@]}"; do command_entry "$name"; echo; done)

case $group in
answers)
  # fish sorts candidates itself: "-d" comes before "--description".
  add_flags=$(bexil_flags add | while IFS=$'\t' read -r short _ _ usage; do
    printf -- '-%s\t%s\n' "$short" "$usage"
  done; bexil_flags add | while IFS=$'\t' read -r _ name _ usage; do
    printf -- '--%s\t%s\n' "$name" "$usage"
  done)
  # shellcheck disable=SC2088 # a ~ below is for fish to expand
  cases=(
    "bexil |$commands"
    "bexil ad|$(command_entry add)"
    "bexil comp|$(command_entry complete)
$(command_entry completion)"
    "bexil add -|$add_flags"
    "bexil add --ti|$(flag_entry add --title)"
    "bexil completion |bash${tab}Generate the autocompletion script for bash
fish${tab}Generate the autocompletion script for fish
powershell${tab}Generate the autocompletion script for powershell
zsh${tab}Generate the autocompletion script for zsh"
    "bexil add -t x -d y -|-h${tab}help for add
--help${tab}help for add"
    "bexil add -t \"a b\" -|$(flag_entry add -d)
$(flag_entry add --description)"
    "bexil add --title=x --d|$(flag_entry add --description)"
    # The program typed as a path under ~, which fish expands when it runs it.
    "~/bin/bexil ad|$(command_entry add)"
    # Wrappers that carry words: fish completes the words they wrap.
    "ba -|$add_flags"
    "bw --ti|$(flag_entry add --title)"
    # Directive 0 and nothing to offer: file names.
    "bexil list |$files"
    "bexil add --title |$files"
    # A request error is no candidate: file names too.
    "bexil foo |$files"
    # Directive 4 and nothing to offer: nothing at all.
    "bexil completion bash |"
  )
  for c in "${cases[@]}"; do
    check "offered at [${c%%|*}]" "${c#*|}" "$(offered "${c%%|*}")"
  done
  check "without descriptions [bexil comp]" $'complete\ncompletion' \
    "$(offered "bexil comp" "$work/script-nodesc.fish")"
  check "without descriptions [bexil add --ti]" "--title" \
    "$(offered "bexil add --ti" "$work/script-nodesc.fish")"
  check "loaded with '| source' [bexil ad]" "$(command_entry add)" \
    "$(fish_run "$work/bin" - 'bexil completion fish | source; tab "bexil ad"')"

  # What reaches the program: words unquoted and unsplit, an empty last word
  # as an empty argument, active help switched off.
  log="$work/argv.log"
  for c in \
    'bexil add -t "a b" |<__complete>|<add>|<-t>|<a b>|<>' \
    "bexil add -t 'a b' -d c\\ d --t|<__complete>|<add>|<-t>|<a b>|<-d>|<c d>|<--t>" \
    'bexil add -t "a b|<__complete>|<add>|<-t>|<a b>' \
    'bexil add --title="x y|<__complete>|<add>|<--title=x y>' \
    'ba -|<__complete>|<add>|<->' \
    'bw -t x |<__complete>|<add>|<-t>|<x>|<>'; do
    : >"$log"
    offered "${c%%|*}" "$work/script.fish" "$work/logbin" ARGV_LOG="$log" >/dev/null
    check "arguments for [${c%%|*}]" "BEXIL_ACTIVE_HELP=0|${c#*|}|--" \
      "$(tr '\n' '|' <"$log" | sed 's/|$//')"
  done
  : >"$log"
  offered "bexil comp" "$work/script-nodesc.fish" "$work/logbin" ARGV_LOG="$log" >/dev/null
  check "request without descriptions" "BEXIL_ACTIVE_HELP=0|<__completeNoDesc>|<comp>|--" \
    "$(tr '\n' '|' <"$log" | sed 's/|$//')"

  # One run of the program per TAB, on the flag path too (where fish tests all
  # conditions before reading any candidate), and a new run at the next TAB.
  : >"$log"
  fish_run "$work/logbin" "$work/script.fish" \
    'tab "bexil add -"; tab "bexil add -"; tab "bexil "' \
    ARGV_LOG="$log" >/dev/null
  check "one run per TAB" 3 "$(grep -c '^--$' "$log")"
  check "no debug file: no tee run" 0 "$(grep -c '^tee$' "$log")"
  ;;

directives)
  fake() {  # fake ANSWER LINE: what fish offers when the program answers ANSWER
    offered "$2" "$work/script.fish" "$work/fakebin" FAKE_ANSWER="$1"
  }
  check "error: no candidates, file names" "$files" "$(fake 'add\n:1\n' 'bexil ')"
  # Without a ":N" line the directive is 0, and the last line is still no
  # candidate.
  check "no answer: file names" "$files" "$(fake '' 'bexil ')"
  check "no directive line: sorted" $'add\nzeta' "$(fake 'zeta\nadd\nlast\n' 'bexil ')"
  check "no directive line: a blank after a lone match" add "$(fake 'add\nlast\n' 'bexil a')"
  check "no space: a second candidate keeps the blank off" $'sub\nsub.' \
    "$(fake 'sub\n:2\n' 'bexil s')"
  # fish adds no blank after a word that ends in one of these.
  for end in @ = / : . ','; do
    check "no space: a word ending in $end needs no help" "w$end" "$(fake "w$end\\n:2\\n" 'bexil w')"
  done
  check "no space: the lone match's description stays its own" "sub${tab}the one"$'\nsub.' \
    "$(fake 'sub\tthe one\n:2\n' 'bexil s')"
  check "no space: such a character inside the word does not count" $'a/b\na/b.' \
    "$(fake 'a/b\n:2\n' 'bexil a')"
  check "no space: several matches need no help" $'s1\ns2' "$(fake 's1\ns2\n:2\n' 'bexil s')"
  check "no file completion, nothing offered" "" "$(fake ':4\n' 'bexil ')"
  check "no file completion, nothing matching" "" "$(fake 'zzz\n:4\n' 'bexil a')"
  check "default, nothing matching: file names" alpha.txt "$(fake 'zzz\n:0\n' 'bexil a')"
  check "default, a later candidate matching: no file names" add "$(fake 'zeta\nadd\n:0\n' 'bexil a')"
  check "extension filter: all file names" "$files" "$(fake 'txt\n:8\n' 'bexil ')"
  check "directory filter: all file names" "$files" "$(fake 'cwd\n:16\n' 'bexil ')"
  check "directory filter, no file completion: all file names" "$files" "$(fake 'cwd\n:20\n' 'bexil ')"
  check "keep order" $'zeta\nalpha\nmid' "$(fake 'zeta\nalpha\nmid\n:36\n' 'bexil ')"
  check "sorted without keep order" $'alpha\nmid\nzeta' "$(fake 'zeta\nalpha\nmid\n:4\n' 'bexil ')"
  check "flag with '=': the flag part joined back" "--title=red${tab}a colour" \
    "$(fake 'red\ta colour\n:4\n' 'bexil add --title=')"
  check "flag with '=' and part of a value" "--title=red" "$(fake 'red\n:4\n' 'bexil add --title=r')"
  check "shorthand with '=': the flag part joined back" "-t=red" "$(fake 'red\n:4\n' 'bexil add -t=')"
  # One attempt's answer does not outlive it: an ordered answer, then a sorted
  # one, then an error, each at its own TAB in one shell.
  check "each TAB's answer its own" $'zeta\nalpha\nalpha\nzeta\n'"$files" \
    "$(fish_run "$work/fakebin" "$work/script.fish" 'set -x FAKE_ANSWER zeta\nalpha\n:36
      tab "bexil "; set FAKE_ANSWER zeta\nalpha\n:4; tab "bexil "; set FAKE_ANSWER :1; tab "bexil "')"
  check "description kept" "sub${tab}the one" "$(fake 'sub\tthe one\n:4\n' 'bexil ')"
  ;;

loading)
  # A completions file fish would load later must not replace the script's.
  stale_completions
  check "a later completions file is loaded first, then dropped" "$commands" \
    "$(fish_run "$work/bin" - "set fish_complete_path '$work/home/.config/fish/completions'
      source '$work/script.fish'; tab 'bexil '")"
  # Sourced twice, it registers what it does when sourced once, and the
  # program runs once for the TAB and never for the loading.
  once=$(fish_run "$work/bin" "$work/script.fish" 'complete -c bexil')
  log="$work/argv.log"
  : >"$log"
  check "sourced twice: registered as once" "$once
$(command_entry add)" "$(fish_run "$work/logbin" "$work/script.fish" \
    "source '$work/script.fish'; complete -c bexil; tab 'bexil ad'" ARGV_LOG="$log")"
  check "sourced twice: one run for the TAB, none for the loading" 1 "$(grep -c '^--$' "$log")"
  # Saved as the completions file itself, loaded by fish on the first TAB.
  cp "$work/script.fish" "$work/home/.config/fish/completions/bexil.fish"
  check "as fish's own completions file" "$(command_entry add)" \
    "$(fish_run "$work/bin" - \
      "set fish_complete_path '$work/home/.config/fish/completions'; tab 'bexil ad'")"

  # Debug lines go to the named file, the script's and the program's in the
  # order written, the file's earlier lines kept; nothing in them varies. One
  # that cannot be opened is skipped without a word on the terminal.
  debug="$work/debug.log"
  echo "an earlier line" >"$debug"
  check "debug file: completion unchanged" "$files" \
    "$(offered "bexil foo " "$work/script.fish" "$work/bin" BASH_COMP_DEBUG_FILE="$debug")"
  check "debug file: every line, in order" "$(printf '%s\n' "an earlier line" \
    "========= starting completion for bexil =========" \
    "words: bexil foo current: " \
    "[Debug] [Error] unable to find a command for arguments: [foo]" \
    "directive: 0 candidates: " \
    "no candidate fits: completing file names")" "$(<"$debug")"
  # Each answer that leaves the names to fish says why, last.
  for c in ':1|bexil reported an error: completing file names' \
    ':16|file filter asked for: completing all file names'; do
    : >"$debug"
    offered "bexil " "$work/script.fish" "$work/fakebin" FAKE_ANSWER="${c%%|*}\n" \
      BASH_COMP_DEBUG_FILE="$debug" >/dev/null
    check "debug file: the last line for ${c%%|*}" "${c#*|}" "$(tail -n 1 "$debug")"
  done
  check "unopenable debug file" "$(command_entry add)" \
    "$(offered "bexil ad" "$work/script.fish" "$work/bin" BASH_COMP_DEBUG_FILE="$work/none/debug.log")"
  ;;

safety)
  # Nothing typed may run: not before the cursor, not in the current word.
  log="$work/argv.log"
  for line in \
    'bexil add -t "$(touch PWNED)" ' \
    'bexil add -t $(touch PWNED) ' \
    'bexil add -t (touch PWNED) ' \
    'bexil add -t "(touch PWNED)" ' \
    'bexil add -t `touch PWNED` ' \
    'bexil add -t "$((touch PWNED))" ' \
    'bexil add -t "$(touch PWNED)' \
    'bexil add -t (touch PWNED)' \
    'bexil add -t ; touch PWNED; bexil ' \
    'bexil add -t "x" -d (touch PWNED; echo y)'; do
    : >"$log"
    out=$(offered "$line" "$work/script.fish" "$work/logbin" ARGV_LOG="$log" BASH_COMP_DEBUG_FILE="$work/debug.log")
    if [[ -e $work/cwd/PWNED || -e $work/home/PWNED ]]; then
      check "nothing run for [$line]" "no PWNED file" "PWNED created; fish said: $out"
      rm -f "$work/cwd/PWNED" "$work/home/PWNED"
    else
      check "nothing run for [$line]" ok ok
    fi
  done
  # A user's global named like one of the script's own locals keeps its
  # value (every TAB's check would see a change; this says it outright).
  check "the user's global matches kept" "the user's own" \
    "$(fish_run "$work/bin" "$work/script.fish" \
      "tab 'bexil ad' >/dev/null; tab 'bexil add --title=x --d' >/dev/null; printf '%s\n' \$matches")"
  # The text reaches the program as typed, unquoted.
  : >"$log"
  offered 'bexil add -t "$(touch PWNED)" -d `x` ' "$work/script.fish" "$work/logbin" ARGV_LOG="$log" >/dev/null
  check "substitutions reach the program as text" \
    'BEXIL_ACTIVE_HELP=0|<__complete>|<add>|<-t>|<$(touch PWNED)>|<-d>|<`x`>|<>|--' \
    "$(tr '\n' '|' <"$log" | sed 's/|$//')"
  ;;

*)
  echo "unknown group: $group"
  exit 2
  ;;
esac

# Any TAB not followed by a check.
check_state "the last TABs"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
