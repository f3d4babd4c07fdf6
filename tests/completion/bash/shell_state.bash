# shellcheck shell=bash
# Sourced by the bash drivers. A TAB runs inside the user's own shell, so it
# must leave that shell as it found it; `shell_state` prints what it could
# disturb, for a snapshot before and after each TAB.

# shell_state: print the options of `set -o` and `shopt`, every variable
# with its value (IFS among them) and every function with its body. Left out
# are the variables that bash itself changes at every command, or while
# completing or running a key binding, and COMPREPLY, the answer of a TAB.
# Its own local has a name no script would use: a local hides the user's
# variable of that name, whose value would then go unseen.
shell_state()
{
    local __state_name
    set -o
    shopt
    while IFS= read -r __state_name; do
        case $__state_name in
        _ | BASH_ARGC | BASH_ARGV | BASH_COMMAND | BASH_LINENO | BASH_SOURCE | BASH_SUBSHELL | \
            BASHPID | COMP_CWORD | COMP_KEY | COMP_LINE | COMP_POINT | COMP_TYPE | COMP_WORDS | \
            COMPREPLY | EPOCHREALTIME | EPOCHSECONDS | FUNCNAME | HISTCMD | LINENO | PIPESTATUS | \
            RANDOM | READLINE_ARGUMENT | READLINE_LINE | READLINE_MARK | READLINE_POINT | \
            SECONDS | SRANDOM) ;;
        __state_name) ;;
        *) declare -p "$__state_name" ;;
        esac
    done < <(compgen -v)
    declare -f
}
