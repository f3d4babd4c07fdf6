# Drives the bash completion function the way bash itself calls it: sets
# COMP_WORDS, COMP_CWORD, COMP_LINE and COMP_POINT, calls the function that
# `complete -p bexil` names, and checks COMPREPLY, the options it asked for
# through compopt, and the arguments that reached the program.
#
# Run by functions_test.py in `bash --norc --noprofile`, in a fixture
# directory, with "package" (bash-completion loaded) or "minimal" (its own
# word splitting) as $1, and as $2 the user's own setting in force at every
# TAB: "set -f" or nothing. Environment: BEXIL (the built program), FIXTURE.

mode=$1 user_setting=$2
if [[ $mode == package ]]; then
    source /usr/share/bash-completion/bash_completion || exit 1
fi
# The root's commands and their flags: BEXIL_COMMANDS, BEXIL_SUMMARIES,
# bexil_flags.
source "$(dirname "${BASH_SOURCE[0]}")/../command_table.sh" || exit 1
# shell_state, for the snapshots around each TAB.
source "$(dirname "${BASH_SOURCE[0]}")/shell_state.bash" || exit 1
[[ -n $user_setting ]] && mode+=", $user_setting"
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

# press_tab: call the completion function as bash does at a TAB, for the
# COMP_ variables as they are set, and fail with the difference when it
# leaves the shell other than it found it. The snapshots go to files, so
# that keeping them changes no variable.
press_tab()
{
    COMPREPLY=()
    : >"$compopt_log"
    : >"$argv_log"
    [[ -n ${BASH_COMP_DEBUG_FILE-} ]] && : >"$BASH_COMP_DEBUG_FILE"
    shell_state >"$FIXTURE/state.before"
    "$start_fn" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" \
        2>"$stderr_log"
    shell_state >"$FIXTURE/state.after"
    if ! cmp -s "$FIXTURE/state.before" "$FIXTURE/state.after"; then
        fail "$COMP_LINE: the TAB changed the shell:" \
            "$(diff "$FIXTURE/state.before" "$FIXTURE/state.after")"
    fi
}

# complete LINE WORD...: complete LINE, cursor at its end, bash having split
# it into the given COMP_WORDS (the last one is the cursor's word).
complete_line()
{
    COMP_LINE=$1
    COMP_POINT=${#1}
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    press_tab
}

# command_entries PREFIX: set `entries` to the listing of the root's
# commands that begin with PREFIX: each name padded to the longest, two
# blanks, the summary in parentheses.
command_entries()
{
    local i width=0 entry
    entries=()
    for i in "${!BEXIL_COMMANDS[@]}"; do
        [[ ${BEXIL_COMMANDS[i]} == "$1"* ]] && ((${#BEXIL_COMMANDS[i]} > width)) &&
            width=${#BEXIL_COMMANDS[i]}
    done
    for i in "${!BEXIL_COMMANDS[@]}"; do
        [[ ${BEXIL_COMMANDS[i]} == "$1"* ]] || continue
        printf -v entry '%-*s  (%s)' "$width" "${BEXIL_COMMANDS[i]}" "${BEXIL_SUMMARIES[i]}"
        entries+=("$entry")
    done
}

# flag_entries COMMAND [NAME...]: set `entries` to the listing of the flags
# of COMMAND with these long names (every flag when none is given): each
# flag's long form, then its short one, padded to the longest.
flag_entries()
{
    local command=$1 short name usage width=0 entry i
    local -a chosen=()
    shift
    while IFS=$'\t' read -r short name _ usage; do
        (($# == 0)) || [[ " $* " == *" $name "* ]] || continue
        chosen+=("$short" "$name" "$usage")
        ((${#name} + 2 > width)) && width=$((${#name} + 2))
    done < <(bexil_flags "$command")
    entries=()
    for ((i = 0; i < ${#chosen[@]}; i += 3)); do
        printf -v entry '%-*s  (%s)' "$width" "--${chosen[i + 1]}" "${chosen[i + 2]}"
        entries+=("$entry")
        printf -v entry '%-*s  (%s)' "$width" "-${chosen[i]}" "${chosen[i + 2]}"
        entries+=("$entry")
    done
}

# expect_debug NAME LINE...: the TAB's debug file holds exactly these lines.
expect_debug()
{
    local name=$1 want got
    shift
    want=$(printf '%s\n' "$@")
    got=$(<"$BASH_COMP_DEBUG_FILE")
    [[ $want == "$got" ]] ||
        fail "$name: debug file:" "$(diff <(printf '%s\n' "$want") <(printf '%s\n' "$got"))"
}

# expect_debug_line NAME LINE: the TAB's debug file holds this line.
expect_debug_line()
{
    grep -qxF -- "$2" "$BASH_COMP_DEBUG_FILE" || fail "$1: no debug line \"$2\""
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

# The user's own setting, in force from the first TAB on.
[[ $user_setting == 'set -f' ]] && set -f

COLUMNS=200
real_path=$PATH
logging_path=$FIXTURE/logbin:$PATH

# --- Answers of the real program, descriptions on --------------------------

complete_line 'bexil ' bexil ''
command_entries ''
expect 'command list' "${entries[@]}"
expect_compopt 'command list' yes '+o default'

complete_line 'bexil ad' bexil ad
expect 'single match without description' add

complete_line 'bexil comp' bexil comp
command_entries comp
expect 'two choices' "${entries[@]}"

complete_line 'bexil add -' bexil add -
flag_entries add
expect 'required flags' "${entries[@]}"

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
COMP_LINE='bexil adXY' COMP_POINT=8 COMP_WORDS=(bexil adXY) COMP_CWORD=1
press_tab
expect 'cursor inside the word' add

# An ANSI-C quoted word still open at the cursor.
complete_line "bexil \$'ad" bexil "\$'ad"
expect 'open $'"'...'"' word' add

COLUMNS=30
complete_line 'bexil comp' bexil comp
command_entries comp
cut=()
for entry in "${entries[@]}"; do cut+=("${entry:0:COLUMNS-1}…"); done
expect 'descriptions cut to the width' "${cut[@]}"
# One column leaves no room for any text before the "…": nothing is cut.
COLUMNS=1
complete_line 'bexil comp' bexil comp
command_entries comp
expect 'a terminal one column wide' "${entries[@]}"
# An entry as long as the line is wide fits whole.
COLUMNS=0
for entry in "${entries[@]}"; do ((${#entry} > COLUMNS)) && COLUMNS=${#entry}; done
complete_line 'bexil comp' bexil comp
expect 'the longest entry as wide as the terminal' "${entries[@]}"
COLUMNS=200

# Menu completion inserts each entry as it is: no descriptions there.
COMP_TYPE=37
complete_line 'bexil comp' bexil comp
expect 'menu completion' complete completion
unset COMP_TYPE

# --- Arguments as the program receives them ---------------------------------

PATH=$logging_path

complete_line 'bexil add -t "a b" -' bexil add -t '"a b"' -
flag_entries add description
expect 'quoted blank before the cursor' "${entries[@]}"
expect_args 'quoted blank before the cursor' __complete add -t 'a b' -

complete_line 'bexil add --title=' bexil add --title =
expect 'flag value after "="'
expect_args 'flag value after "="' __complete add --title=
expect_compopt 'flag value after "="' no '+o default'

complete_line 'bexil add --title=x -' bexil add --title = x -
expect_args 'flag with "=" before the cursor' __complete add --title=x -
flag_entries add description
expect 'flag with "=" before the cursor' "${entries[@]}"
# Only "=" and ":" glue pieces together; bash's other word breaks split.
complete_line 'bexil add -t a>b -' bexil add -t a '>' b -
expect_args 'word break other than "=" and ":"' __complete add -t a '>' b -

# De-quoting: the words a program gets from the shell, without any
# expansion. The last word is an open quote, as while typing.
line='bexil list "a b" '\''a "b"'\'' a\ b "x\"y\$z\\w\q" $'\''t\tb'\'' $'\''it\'\''s'\'' '\''$HOME'\'' ${HOME} $HOME * ~/x "~" "open'
complete_line "$line" bexil list '"a b"' "'a \"b\"'" 'a\ b' '"x\"y\$z\\w\q"' "\$'t\\tb'" "\$'it\\'s'" \
    "'\$HOME'" '${HOME}' '$HOME' '*' '~/x' '"~"' '"open'
expect_args 'de-quoting' __complete list 'a b' 'a "b"' 'a b' 'x"y$z\w\q' $'t\tb' "it's" \
    '$HOME' '${HOME}' '$HOME' '*' "$HOME/x" '~' open

# A $"..." word is double-quoted text, and no word's text is read as a
# printf format.
complete_line "bexil list \$\"it's\" '50%d\\n' \$'5%d' " bexil list "\$\"it's\"" "'50%d\\n'" "\$'5%d'" ''
expect_args '$"..." and printf-like words' __complete list "it's" '50%d\n' '5%d' ''

# $'...' is decoded as bash decodes it, control characters included; on
# older bash the script decodes by hand, which must agree with the shell too.
complete_line "bexil list \$'a\\cAb' \$'\\x41\\0102' \$'\\u00e9\\c?'" \
    bexil list "\$'a\\cAb'" "\$'\\x41\\0102'" "\$'\\u00e9\\c?'"
expect_args '$'"'...'"' words' __complete list $'a\cAb' $'\x41\0102' $'\u00e9\c?'
for raw in 'a\cAb' '\c?' '\c[' '\c\\x' '\c\x' 'a\c' 'a\c@b' '\0101' '\101' '\777' '\x41\x4g' '\x4142' \
    '\xff' 'a\x0b' '\u00e9' '\U0001F600' 'a\u0000b' '\x' '\u' '\e\E\a\b\f\n\r\t\v' \
    "it\\'s" '\"\?\\' '\z\8\C' 'a\0b'; do
    eval "want=\$'$raw'"
    __bexil_ansi_c_by_hand "$raw" got
    [[ $got == "$want" ]] || fail "\$'$raw' decoded by hand: want $(printf %q "$want"), got $(printf %q "$got")"
done

# Nothing typed may run: command substitution, backquotes, arithmetic.
complete_line 'bexil add -t "$(touch PWNED)" ' bexil add -t '"$(touch PWNED)"' ''
expect_args 'quoted command substitution' __complete add -t '$(touch PWNED)' ''
flag_entries add description
expect 'quoted command substitution' "${entries[@]}"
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

# An alias runs the program it names; the words it carries after the
# program's name go after the request's name.
complete -o default -F "$start_fn" bx
alias bx=bexil
complete_line 'bx ad' bx ad
expect 'alias' add
expect_args 'alias' __complete ad
alias bx='command bexil'
complete_line 'bx ad' bx ad
expect 'alias through command' add
expect_args 'alias through command' __complete ad
alias bx='bexil add'
complete_line 'bx -' bx -
flag_entries add
expect 'alias carrying words' "${entries[@]}"
expect_args 'alias carrying words' __complete add -
# The program named by its path; later words that name it are words.
alias bx="'$FIXTURE/logbin/bexil' add -t bexil"
complete_line 'bx -' bx -
flag_entries add description
expect 'alias carrying words, by path' "${entries[@]}"
expect_args 'alias carrying words, by path' __complete add -t bexil -
unalias bx

# The descriptions-free script asks with the other request command.
source "$nodesc_script"
complete_line 'bexil comp' bexil comp
expect 'no descriptions' complete completion
expect_args 'no descriptions' __completeNoDesc comp
source "$script"

# Debug lines of the script and of the program land in the debug file,
# each once and in the order written.
export BASH_COMP_DEBUG_FILE=$FIXTURE/debug.log
complete_line 'bexil foo "a b"' bexil foo '"a b"'
expect_debug 'debug lines' '' \
    '========= completing: bexil foo "a b"' \
    'cur: "a b", cword: 2, words: bexil foo "a b"' \
    'request: bexil __complete foo a\ b' \
    '[Debug] [Error] unable to find a command for arguments: [foo]' \
    'directive: 0, candidates: 0, messages: 0' \
    'matches: '
unset BASH_COMP_DEBUG_FILE

# --- Every directive bit, from a stand-in program ---------------------------

# answer TEXT: the stand-in program prints TEXT (printf %b) and nothing else.
answer()
{
    export FAKE_ANSWER=$1
}

# The rows below also check the debug lines that only their directives write.
export BASH_COMP_DEBUG_FILE=$FIXTURE/debug.log

complete_line 'bexil x ' bexil x ''
expect 'no answer at all'

# Without a ":N" line the last line still goes, and the directive is 0.
answer 'alpha\nalpine\nbeta'
complete_line 'bexil x ' bexil x ''
expect 'no directive line' alpha alpine
expect_compopt 'no directive line' no '+o default'
expect_debug_line 'no directive line' 'matches: alpha alpine'

# A candidate without a description gets none of another's.
answer 'alpha\tthe first\nalpine\n:4'
complete_line 'bexil x al' bexil x al
expect 'description on one candidate only' 'alpha   (the first)' alpine

answer 'foo\n:1'
complete_line 'bexil x ' bexil x ''
expect 'Error'
expect_compopt 'Error' yes '+o default'
expect_debug_line 'Error' 'the program reported an error: completing nothing'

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

# Readline replaces what follows the "=", so only that part is offered.
answer 'key=value\n:4'
complete_line 'bexil x key=va' bexil x key = va
expect 'equals sign in the word' value
expect_args 'equals sign in the word' __complete x key=va

# ":" breaks words wherever it stands in COMP_WORDBREAKS.
default_breaks=$COMP_WORDBREAKS
COMP_WORDBREAKS=$' \t\n:"\'><=;|&('
answer 'a:bc\n:4'
complete_line 'bexil x a:b' bexil x a : b
expect 'colon inside the word breaks' bc
expect_args 'colon inside the word breaks' __complete x a:b
COMP_WORDBREAKS=$default_breaks

answer 'txt\nmd\n:8'
complete_line 'bexil x ' bexil x ''
expect_sorted 'FilterFileExt' alpha.txt beta.md other sub
expect_compopt 'FilterFileExt' yes '-o filenames'
expect_debug_line 'FilterFileExt' 'files with the extensions: txt|md'
complete_line 'bexil x --file=al' bexil x --file = al
expect_sorted 'FilterFileExt after "="' alpha.txt

answer ':16'
complete_line 'bexil x ' bexil x ''
expect_sorted 'FilterDirs' other sub
expect_compopt 'FilterDirs' yes '-o filenames'
expect_debug_line 'FilterDirs' 'directories in: .'
answer 'sub\n:16'
complete_line 'bexil x ' bexil x ''
expect_sorted 'FilterDirs inside a directory' inner
expect_compopt 'FilterDirs inside a directory' yes '-o filenames'
expect_debug_line 'FilterDirs inside a directory' 'directories in: sub'
[[ $PWD == "$FIXTURE/work" ]] || fail "FilterDirs changed the working directory to $PWD"

answer '_activeHelp_ type a title\nfoo\n:4'
complete_line 'bexil x ' bexil x ''
expect 'active help on the first TAB' foo
[[ -s $stderr_log ]] && fail "active help on the first TAB printed: $(<"$stderr_log")"
# Every listing TAB: "?" (the second TAB), "!" and "@" (readline set to
# list at once) and "%" (menu completion).
for COMP_TYPE in 63 33 64 37; do
    complete_line 'bexil x ' bexil x ''
    expect "active help, completion type $COMP_TYPE" foo
    grep -qxF 'type a title' "$stderr_log" ||
        fail "active help, completion type $COMP_TYPE: got $(<"$stderr_log")"
done
unset COMP_TYPE

unset FAKE_ANSWER BASH_COMP_DEBUG_FILE
PATH=$real_path

[[ -e PWNED || -e $HOME/PWNED ]] && fail 'PWNED exists'
if ((failures)); then
    printf '%d failure(s) in mode %s\n' "$failures" "$mode"
    exit 1
fi
printf 'all cases passed in mode %s\n' "$mode"
