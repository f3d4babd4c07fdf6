#compdef @PROGRAM@
compdef _@PROGRAM@ @PROGRAM@

# zsh completion for @HEADER_NAME@ -*- shell-script -*-
#
# @PROGRAM@ works out its own completions: at each TAB this script runs
# `@PROGRAM@ @REQUEST@ <words...>` with the words typed so far and hands the
# answer to the completion system. The answer is one candidate per line,
# "word" or "word<TAB>description", then a line ":<directive>" whose bits say
# how to treat the candidates.
#
# Set BASH_COMP_DEBUG_FILE to a file name to have this script log its steps.

__@PROGRAM@_debug()
{
    local file="$BASH_COMP_DEBUG_FILE"
    if [[ -n $file ]]; then
        print -r -- "$*" >> "$file"
    fi
}

_@PROGRAM@()
{
    local shellCompDirectiveError=@ERROR@
    local shellCompDirectiveNoSpace=@NO_SPACE@
    local shellCompDirectiveNoFileComp=@NO_FILE_COMP@
    local shellCompDirectiveFilterFileExt=@FILTER_FILE_EXT@
    local shellCompDirectiveFilterDirs=@FILTER_DIRS@
    local shellCompDirectiveKeepOrder=@KEEP_ORDER@
    local activeHelpMarker="@ACTIVE_HELP_MARKER@"

    local out directive=0 flagPrefix="" line word closed closer message
    local -a program args wrapper lines names candidates messages describeOpts compaddOpts globs
    local -i at

    __@PROGRAM@_debug ""
    __@PROGRAM@_debug "========= starting completion logic =========="
    __@PROGRAM@_debug "CURRENT: ${CURRENT}, words[*]: ${words[*]}"

    # words holds the line as typed, quotes and all, with words[CURRENT] the
    # word under the cursor ("" after a blank). (Q) takes off one level of
    # quoting and nothing more: `$(...)`, backquotes and `$((...))` reach
    # the program as plain text and are never run.
    program=("${(Q)words[1]}")
    args=("${(@Q)words[2,CURRENT-1]}")
    # The word under the cursor may still lack its closing quote, and (Q)
    # leaves a word whose quotes do not pair up as it is: then each closing
    # quote is tried in turn.
    word=${words[CURRENT]}
    if [[ ${(Q)word} == "$word" ]]; then
        for closer in '"' "'"; do
            closed="${word}${closer}"
            if [[ ${(Q)closed} != "$closed" ]]; then
                word=$closed
                break
            fi
        done
    fi
    args+=("${(Q)word}")

    # The command word may stand for the program with words of its own: an
    # alias (which zsh leaves unexpanded with complete_aliases), or a
    # function whose body is one command ending in "$@". Running it would put
    # those words before the request name, where the program takes the name
    # for an argument; so its words are split, never run or expanded, and
    # the request goes to the first word named like the program, with the
    # wrapper's later words before the typed ones. A quoted command word is
    # no alias (though it still names a function), and a wrapper that is
    # more than one plain command (an operator or a redirection among its
    # words), or never names the program, is run as it stands.
    if (( $+aliases[${words[1]}] )); then
        wrapper=("${(@z)aliases[${words[1]}]}")
    elif [[ ${(z)functions[${program[1]}]} == *' "$@"' ]]; then
        wrapper=("${(@z)functions[${program[1]}]}")
        wrapper[-1]=()
    fi
    if [[ -z ${(M)wrapper:#(|<->)[\;\&\|\(\)\{\}\<\>]*} ]]; then
        wrapper=("${(@Q)wrapper}")
        for (( at = 1; at <= $#wrapper; at++ )); do
            if [[ ${wrapper[at]:t} == "@PROGRAM@" ]]; then
                program=("${(@)wrapper[1,at]}")
                args=("${(@)wrapper[at+1,-1]}" "${args[@]}")
                break
            fi
        done
    fi
    # The one expansion a command word commonly needs, done by hand: letting
    # the shell expand it would also honour glob qualifiers, which run code.
    if [[ ${program[-1]} == \~ || ${program[-1]} == \~/* ]]; then
        program[-1]="${HOME}${program[-1]#\~}"
    fi

    # For "--flag=value" the program answers with bare values, which need
    # the "--flag=" part back to match the word on the line.
    if [[ ${args[-1]} == -*=* ]]; then
        flagPrefix="${args[-1]%%=*}="
    fi

    __@PROGRAM@_debug "Running: ${program[*]} @REQUEST@ ${(j: :)${(qq)args[@]}}"
    # Inside a completion widget the subshell of $(...) forks the program
    # rather than becoming it, unless told to with exec: one fork per TAB
    # in place of two. A function or builtin of that name (a wrapper, or
    # "command") exec runs itself, in the subshell, which then ends.
    out=$(exec "${program[@]}" @REQUEST@ "${args[@]}" 2>/dev/null)

    # The last line carries the directive; a missing or garbled one counts
    # as 0.
    lines=("${(@f)out}")
    line=${lines[-1]}
    lines[-1]=()
    if [[ $line == :<-> ]]; then
        directive=${line#:}
    fi
    __@PROGRAM@_debug "directive: ${directive}"
    __@PROGRAM@_debug "completions: ${(j:, :)lines}"

    if (( directive & shellCompDirectiveError )); then
        __@PROGRAM@_debug "Completion received error. Ignoring completions."
        return 1
    fi

    for line in "${lines[@]}"; do
        [[ -n $line ]] || continue
        if [[ $line == "$activeHelpMarker"* ]]; then
            messages+=("${line#"$activeHelpMarker"}")
            continue
        fi
        names+=("${line%%$'\t'*}")
        # _describe splits "name:description" at the first bare colon.
        word="${flagPrefix}${line%%$'\t'*}"
        word=${word//:/\\:}
        if [[ $line == *$'\t'* ]]; then
            candidates+=("${word}:${line#*$'\t'}")
        else
            candidates+=("$word")
        fi
    done

    # Active help is shown above the choices, set apart from them by "--".
    # A "%" would be read as a prompt escape.
    for message in "${messages[@]}"; do
        _message -r "${message//\%/%%}"
    done
    if (( $#messages && ($#candidates || !(directive & shellCompDirectiveNoFileComp)) )); then
        _message -r "--"
    fi

    if (( directive & shellCompDirectiveFilterFileExt )); then
        # The candidates are extensions: offer the files that carry one.
        for word in "${names[@]}"; do
            globs+=(-g "*.${(b)word}")
        done
        __@PROGRAM@_debug "File filter: ${globs[*]}"
        _files "${globs[@]}"
        return
    fi

    if (( directive & shellCompDirectiveFilterDirs )); then
        # Directories only, inside the one the first candidate names if any.
        # _files reads a -W value that is not an absolute path as the name of
        # an array, so a relative directory is made absolute.
        if [[ -n ${names[1]} ]]; then
            word=${names[1]}
            [[ $word == /* ]] || word="${PWD%/}/${word}"
            __@PROGRAM@_debug "Listing directories in ${word}"
            _files -W "$word" -/
        else
            _files -/
        fi
        return
    fi

    if (( directive & shellCompDirectiveNoSpace )); then
        compaddOpts+=(-S '')
    fi
    if (( directive & shellCompDirectiveKeepOrder )); then
        describeOpts+=(-V)
    fi

    if (( $#candidates )) &&
        _describe "${describeOpts[@]}" 'completions' candidates "${compaddOpts[@]}"; then
        return 0
    fi

    if (( directive & shellCompDirectiveNoFileComp )); then
        __@PROGRAM@_debug "No match, and file completion is off."
        return 1
    fi
    __@PROGRAM@_debug "No match: completing file names."
    _files
}

# Autoloaded from fpath, this file is the body of _@PROGRAM@, whose first
# call must go on to complete; sourced, it only defines the functions.
if [[ ${funcstack[1]} == "_@PROGRAM@" ]]; then
    _@PROGRAM@ "$@"
fi
