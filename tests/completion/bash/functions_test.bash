# Drives the bash completion function the way bash itself calls it: sets
# COMP_WORDS, COMP_CWORD, COMP_LINE and COMP_POINT, calls the function that
# `complete -p bexil` names, and checks COMPREPLY, the options it asked for
# through compopt, and the arguments that reached the program.
#
# Run by functions_test.py in `bash --norc --noprofile`, in a fixture
# directory, with "package" (bash-completion loaded) or "minimal" (its own
# word splitting) as $1. Environment: BEXIL (the built program), FIXTURE.

mode=$1
if [[ $mode == package ]]; then
    source /usr/share/bash-completion/bash_completion || exit 1
fi
# The root's commands and their flags: BEXIL_COMMANDS, BEXIL_SUMMARIES,
# bexil_flags.
source "$(dirname "${BASH_SOURCE[0]}")/../command_table.sh" || exit 1
script=$FIXTURE/bexil.bash
nodesc_script=$FIXTURE/bexil-nodesc.bash
"$BEXIL" completion bash >"$script" || exit 1
"$BEXIL" completion bash --no-descriptions >"$nodesc_script" || exit 1
source "$script"

failures=0
compopt_log=$FIXTURE/compopt.log
argv_log=$FIXTURE/argv.log
stderr_log=$FIXTURE/stderr.log

# Stands in for the builtin, which only works inside a real completion.
compopt()
{
    local IFS=' '
    printf '%s\n' "$*" >>"$compopt_log"
}

fail()
{
    printf 'FAIL [%s] %s\n' "$mode" "$*"
    failures=$((failures + 1))
}

# The function the registration names.
registration=$(complete -p bexil)
start_fn=${registration##*-F }
start_fn=${start_fn%% *}
if [[ $registration != "complete -o default -F $start_fn bexil" ]]; then
    fail "registration: $registration"
fi

# complete LINE WORD...: complete LINE, cursor at its end, bash having split
# it into the given COMP_WORDS (the last one is the cursor's word).
complete_line()
{
    COMP_LINE=$1
    COMP_POINT=${#1}
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    : >"$compopt_log"
    : >"$argv_log"
    "$start_fn" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" \
        2>"$stderr_log"
}

# expect NAME ENTRY...: COMPREPLY holds exactly these entries, in order.
expect()
{
    local name=$1
    shift
    local want got
    want=$(printf '[%s]' "$@")
    got=$(printf '[%s]' "${COMPREPLY[@]}")
    [[ $want == "$got" ]] || fail "$name: want $want, got $got"
}

# expect_sorted NAME ENTRY...: COMPREPLY holds these entries, in any order.
expect_sorted()
{
    local name=$1
    shift
    local want got
    want=$(printf '[%s]\n' "$@" | LC_ALL=C sort)
    got=$(printf '[%s]\n' "${COMPREPLY[@]}" | LC_ALL=C sort)
    [[ $want == "$got" ]] || fail "$name: want $want, got $got"
}

# expect_args NAME ARG...: the program was run with exactly these arguments.
expect_args()
{
    local name=$1
    shift
    local want got=
    want=$(printf '[%s]' "$@")
    [[ -s $argv_log ]] && got=$(while IFS= read -r -d '' a; do printf '[%s]' "$a"; done <"$argv_log")
    [[ $want == "$got" ]] || fail "$name: program arguments: want $want, got $got"
}

# expect_compopt NAME yes|no OPTION: whether compopt was asked for OPTION.
expect_compopt()
{
    local name=$1 wanted=$2 option=$3 found=no
    grep -qxF -- "$option" "$compopt_log" && found=yes
    [[ $found == "$wanted" ]] || fail "$name: compopt $option: want $wanted, got $found"
}

COLUMNS=200
real_path=$PATH
logging_path=$FIXTURE/logbin:$PATH

# --- Answers of the real program, descriptions on --------------------------

complete_line 'bexil ' bexil ''
# Each name padded to the longest, two blanks, the description in
# parentheses.
root_listing=()
width=0
for name in "${BEXIL_COMMANDS[@]}"; do ((${#name} > width)) && width=${#name}; done
for i in "${!BEXIL_COMMANDS[@]}"; do
    printf -v entry '%-*s  (%s)' "$width" "${BEXIL_COMMANDS[i]}" "${BEXIL_SUMMARIES[i]}"
    root_listing+=("$entry")
done
expect 'command list' "${root_listing[@]}"
expect_compopt 'command list' yes '+o default'

complete_line 'bexil ad' bexil ad
expect 'single match without description' add

complete_line 'bexil comp' bexil comp
expect 'two choices' \
    'complete    (Mark a todo as completed)' \
    'completion  (Generate the autocompletion script for the specified shell)'

# Each flag's long form, then its short one, padded to the longest.
add_flags=()
width=0
while IFS=$'\t' read -r _ name _ _; do ((${#name} + 2 > width)) && width=$((${#name} + 2)); done \
    < <(bexil_flags add)
while IFS=$'\t' read -r short name _ usage; do
    printf -v entry '%-*s  (%s)' "$width" "--$name" "$usage"
    add_flags+=("$entry")
    printf -v entry '%-*s  (%s)' "$width" "-$short" "$usage"
    add_flags+=("$entry")
done < <(bexil_flags add)
complete_line 'bexil add -' bexil add -
expect 'required flags' "${add_flags[@]}"

complete_line 'bexil add --ti' bexil add --ti
expect 'flag name' --title

complete_line 'bexil completion ' bexil completion ''
expect 'shells' \
    'bash        (Generate the autocompletion script for bash)' \
    'fish        (Generate the autocompletion script for fish)' \
    'powershell  (Generate the autocompletion script for powershell)' \
    'zsh         (Generate the autocompletion script for zsh)'

complete_line 'bexil list ' bexil list ''
expect 'file fallback: no candidates'
expect_compopt 'file fallback stays on' no '+o default'

complete_line 'bexil add -- -x' bexil add -- -x
expect 'after --'

# The cursor inside a word: only the text before it is completed.
complete_line 'bexil adXY' bexil adXY
COMP_POINT=8
COMPREPLY=()
"$start_fn" bexil adXY bexil 2>"$stderr_log"
expect 'cursor inside the word' add

COLUMNS=30
complete_line 'bexil comp' bexil comp
expect 'descriptions cut to the width' \
    'complete    (Mark a todo as c…' \
    'completion  (Generate the aut…'
COLUMNS=200

# Menu completion inserts each entry as it is: no descriptions there.
COMP_TYPE=37
complete_line 'bexil comp' bexil comp
expect 'menu completion' complete completion
unset COMP_TYPE

# --- Arguments as the program receives them ---------------------------------

PATH=$logging_path

complete_line 'bexil add -t "a b" -' bexil add -t '"a b"' -
expect 'quoted blank before the cursor' \
    '--description  (Description of the todo)' \
    '-d             (Description of the todo)'
expect_args 'quoted blank before the cursor' __complete add -t 'a b' -

complete_line 'bexil add --title=' bexil add --title =
expect 'flag value after "="'
expect_args 'flag value after "="' __complete add --title=
expect_compopt 'flag value after "="' no '+o default'

complete_line 'bexil add --title=x -' bexil add --title = x -
expect_args 'flag with "=" before the cursor' __complete add --title=x -
expect 'flag with "=" before the cursor' \
    '--description  (Description of the todo)' \
    '-d             (Description of the todo)'

# De-quoting: the words a program gets from the shell, without any
# expansion. The last word is an open quote, as while typing.
line='bexil list "a b" '\''a "b"'\'' a\ b "x\"y\$z\\w\q" $'\''t\tb'\'' $'\''it\'\''s'\'' '\''$HOME'\'' ${HOME} $HOME * ~/x "~" "open'
complete_line "$line" bexil list '"a b"' "'a \"b\"'" 'a\ b' '"x\"y\$z\\w\q"' "\$'t\\tb'" "\$'it\\'s'" \
    "'\$HOME'" '${HOME}' '$HOME' '*' '~/x' '"~"' '"open'
expect_args 'de-quoting' __complete list 'a b' 'a "b"' 'a b' 'x"y$z\w\q' $'t\tb' "it's" \
    '$HOME' '${HOME}' '$HOME' '*' "$HOME/x" '~' open

# $'...' is decoded as bash decodes it, control characters included; on
# older bash the script decodes by hand, which must agree with the shell too.
complete_line "bexil list \$'a\\cAb' \$'\\x41\\0102' \$'\\u00e9\\c?'" \
    bexil list "\$'a\\cAb'" "\$'\\x41\\0102'" "\$'\\u00e9\\c?'"
expect_args '$'"'...'"' words' __complete list $'a\cAb' $'\x41\0102' $'\u00e9\c?'
for raw in 'a\cAb' '\c?' '\c[' '\c\\x' 'a\c' 'a\c@b' '\0101' '\101' '\777' '\x41\x4g' '\x4142' \
    '\xff' 'a\x0b' '\u00e9' '\U0001F600' 'a\u0000b' '\x' '\u' '\e\E\a\b\f\n\r\t\v' \
    "it\\'s" '\"\?\\' '\z\8\C' 'a\0b'; do
    eval "want=\$'$raw'"
    __bexil_ansi_c_by_hand "$raw" got
    [[ $got == "$want" ]] || fail "\$'$raw' decoded by hand: want $(printf %q "$want"), got $(printf %q "$got")"
done

# Nothing typed may run: command substitution, backquotes, arithmetic.
complete_line 'bexil add -t "$(touch PWNED)" ' bexil add -t '"$(touch PWNED)"' ''
expect_args 'quoted command substitution' __complete add -t '$(touch PWNED)' ''
expect 'quoted command substitution' \
    '--description  (Description of the todo)' \
    '-d             (Description of the todo)'
complete_line 'bexil add -t $(touch PWNED) ' bexil add -t '$(touch PWNED)' ''
expect_args 'command substitution' __complete add -t '$(touch PWNED)' ''
complete_line 'bexil add -t `touch PWNED` ' bexil add -t '`touch PWNED`' ''
expect_args 'backquotes' __complete add -t '`touch PWNED`' ''
complete_line 'bexil add -t $(($(touch PWNED))) -d "$((x[$(touch PWNED)]))" ' \
    bexil add -t '$(($(touch PWNED)))' -d '"$((x[$(touch PWNED)]))"' ''
expect_args 'arithmetic' __complete add -t '$(($(touch PWNED)))' -d '$((x[$(touch PWNED)]))' ''
complete_line 'bexil add -t "$(touch PWNED)' bexil add -t '"$(touch PWNED)'
expect_args 'command substitution being typed' __complete add -t '$(touch PWNED)'
complete_line '$(touch PWNED) ad' '$(touch PWNED)' ad
complete_line 'bexil ${PWNED:=$(touch PWNED)} ' bexil '${PWNED:=$(touch PWNED)}' ''
expect_args 'parameter expansion' __complete '${PWNED:=$(touch PWNED)}' ''
[[ -e PWNED || -e $HOME/PWNED || -n ${PWNED+set} ]] && fail 'PWNED: something typed was run'

# An alias runs the program it names.
alias bx=bexil
complete -F "$start_fn" bx
complete_line 'bx ad' bx ad
expect 'alias' add
expect_args 'alias' __complete ad
unalias bx

# The descriptions-free script asks with the other request command.
source "$nodesc_script"
complete_line 'bexil comp' bexil comp
expect 'no descriptions' complete completion
expect_args 'no descriptions' __completeNoDesc comp
source "$script"

# Debug lines of the script and of the program land in the debug file.
export BASH_COMP_DEBUG_FILE=$FIXTURE/debug.log
complete_line 'bexil foo ' bexil foo ''
unset BASH_COMP_DEBUG_FILE
grep -q 'bexil foo' "$FIXTURE/debug.log" || fail 'debug file: no line of the script'
grep -qF '[Debug] [Error] unable to find a command for arguments: [foo]' "$FIXTURE/debug.log" ||
    fail 'debug file: no line of the program'

# --- Every directive bit, from a stand-in program ---------------------------

# answer TEXT: the stand-in program prints TEXT (printf %b) and nothing else.
answer()
{
    export FAKE_ANSWER=$1
}

complete_line 'bexil x ' bexil x ''
expect 'no answer at all'

answer 'foo\n:1'
complete_line 'bexil x ' bexil x ''
expect 'Error'
expect_compopt 'Error' yes '+o default'

answer 'foo=\n:2'
complete_line 'bexil x f' bexil x f
expect 'NoSpace' 'foo='
expect_compopt 'NoSpace' yes '-o nospace'

answer 'zeta\nalpha\n:36'
complete_line 'bexil x ' bexil x ''
expect 'KeepOrder' zeta alpha
expect_compopt 'KeepOrder' yes '-o nosort'
expect_compopt 'KeepOrder with NoFileComp' yes '+o default'

answer 'a:bc\na:bd\nzz\n:4'
complete_line 'bexil x a:b' bexil x a : b
expect 'colon in the word' bc bd

answer 'a:bc\n:4'
complete_line 'bexil x --opt=a:b' bexil x --opt = a : b
expect 'colon in a flag value' bc
expect_args 'colon in a flag value' __complete x --opt=a:b

answer 'txt\nmd\n:8'
complete_line 'bexil x ' bexil x ''
expect_sorted 'FilterFileExt' alpha.txt beta.md other sub
expect_compopt 'FilterFileExt' yes '-o filenames'
complete_line 'bexil x --file=al' bexil x --file = al
expect_sorted 'FilterFileExt after "="' alpha.txt

answer ':16'
complete_line 'bexil x ' bexil x ''
expect_sorted 'FilterDirs' other sub
answer 'sub\n:16'
complete_line 'bexil x ' bexil x ''
expect_sorted 'FilterDirs inside a directory' inner
[[ $PWD == "$FIXTURE/work" ]] || fail "FilterDirs changed the working directory to $PWD"

answer '_activeHelp_ type a title\nfoo\n:4'
complete_line 'bexil x ' bexil x ''
expect 'active help on the first TAB' foo
[[ -s $stderr_log ]] && fail "active help on the first TAB printed: $(<"$stderr_log")"
COMP_TYPE=63
complete_line 'bexil x ' bexil x ''
unset COMP_TYPE
expect 'active help on the second TAB' foo
grep -qxF 'type a title' "$stderr_log" || fail "active help on the second TAB: got $(<"$stderr_log")"

unset FAKE_ANSWER
PATH=$real_path

[[ -e PWNED || -e $HOME/PWNED ]] && fail 'PWNED exists'
if ((failures)); then
    printf '%d failure(s) in mode %s\n' "$failures" "$mode"
    exit 1
fi
printf 'all cases passed in mode %s\n' "$mode"
