# bash completion for @HEADER_NAME@ -*- shell-script -*-
#
# Load it into the running shell with
#     source <(@PROGRAM@ completion bash)
# or save it in a directory that the bash-completion package reads.
#
# All knowledge of commands and flags stays in @PROGRAM@. At every TAB this
# script runs
#     @PROGRAM@ @REQUEST@ WORD... CURRENT
# and the program prints one candidate per line ("word" or
# "word<TAB>description"), then a last line ":N" whose bits tell how to
# treat the candidates.
#
# What the user typed is never evaluated: each word is de-quoted here, by
# hand, and handed over as an argument of its own, so $(...), `...`,
# $((...)), ${...} and globs reach the program as plain text and run nothing.

# __@PROGRAM@_debug TEXT...: append a line to $BASH_COMP_DEBUG_FILE, when set.
__@PROGRAM@_debug()
{
    if [[ -n ${BASH_COMP_DEBUG_FILE-} ]]; then
        printf '%s\n' "$*" >>"$BASH_COMP_DEBUG_FILE"
    fi
}

# __@PROGRAM@_dequote WORD VAR: store in VAR the word as the shell would hand it
# to a program, quotes and backslashes removed, but with no expansion at all:
# only a leading unquoted "~" becomes $HOME. A quote left open (the word
# being typed) runs to the end of the word.
__@PROGRAM@_dequote()
{
    local in=$1 out='' quote='' ansi='' ch next i
    if [[ $in != *[\\\'\"\$~]* ]]; then
        printf -v "$2" %s "$in"
        return
    fi
    if [[ $in == \~ || $in == \~/* ]]; then
        out=$HOME
        in=${in:1}
    fi
    for ((i = 0; i < ${#in}; i++)); do
        ch=${in:i:1}
        next=${in:i+1:1}
        case $quote in
        "'")
            if [[ $ch == "'" ]]; then quote=; else out+=$ch; fi
            ;;
        '"')
            if [[ $ch == '"' ]]; then
                quote=
            elif [[ $ch == \\ && $next == [\$\`\"\\] ]]; then
                out+=$next
                ((i++))
            elif [[ $ch == \\ && $next == $'\n' ]]; then
                ((i++))
            else
                out+=$ch
            fi
            ;;
        "\$'")
            # $'...': collect the text as typed up to the quote that ends
            # it (a backslash pairs with the character after it, as in
            # bash's own reader), then decode it whole.
            if [[ $ch == "'" ]]; then
                __@PROGRAM@_ansi_c "$ansi" ch
                out+=$ch
                ansi='' quote=''
            elif [[ $ch == \\ ]]; then
                ansi+=$ch$next
                ((i++))
            else
                ansi+=$ch
            fi
            ;;
        *)
            case $ch in
            \\)
                [[ $next != $'\n' ]] && out+=$next
                ((i++))
                ;;
            \' | \")
                quote=$ch
                ;;
            '$')
                if [[ $next == "'" ]]; then
                    quote="\$'"
                    ((i++))
                elif [[ $next == '"' ]]; then
                    quote='"'
                    ((i++))
                else
                    out+=$ch
                fi
                ;;
            *)
                out+=$ch
                ;;
            esac
            ;;
        esac
    done
    if [[ $quote == "\$'" ]]; then
        __@PROGRAM@_ansi_c "$ansi" ch
        out+=$ch
    fi
    printf -v "$2" %s "$out"
}

# __@PROGRAM@_ansi_c_by_hand TEXT VAR: store in VAR the TEXT of a $'...' word
# (without its quotes) decoded as bash decodes it: \n and its kin, octal
# \NNN, \xHH, \uHHHH, \UHHHHHHHH, control characters \cX, an unknown
# escape kept as typed, and the text cut at a NUL. Bash 4.4 and later do the
# same with ${TEXT@E}; this is for older ones.
__@PROGRAM@_ansi_c_by_hand()
{
    local in=$1 out='' ch digits code i
    for ((i = 0; i < ${#in}; i++)); do
        ch=${in:i:1}
        if [[ $ch != \\ ]]; then
            out+=$ch
            continue
        fi
        ((i++))
        ch=${in:i:1}
        code=-1
        case $ch in
        [abefnrtvE]) printf -v ch %b "\\$ch" ;;
        \\ | \' | \" | \?) ;;
        [0-7])
            digits=${in:i:3}
            digits=${digits%%[!0-7]*}
            ((i += ${#digits} - 1, code = 8#$digits & 255))
            ;;
        x | u | U)
            case $ch in
            x) digits=${in:i+1:2} ;;
            u) digits=${in:i+1:4} ;;
            U) digits=${in:i+1:8} ;;
            esac
            digits=${digits%%[![:xdigit:]]*}
            if [[ -z $digits ]]; then
                ch=\\$ch
            elif [[ $ch == x ]]; then
                ((i += ${#digits}, code = 16#$digits))
            else
                # printf knows \u as well as the shell's quoting does, in
                # every version.
                printf -v ch %b "\\$ch$digits"
                ((i += ${#digits}))
                ((16#$digits)) || code=0
            fi
            ;;
        c)
            ch=${in:i+1:1}
            if [[ -z $ch ]]; then
                ch='\c'
            else
                ((i++))
                # A backslash after \c takes the next backslash with it.
                [[ $ch == \\ && ${in:i+1:1} == \\ ]] && ((i++))
                if [[ $ch == '?' ]]; then
                    code=127
                else
                    printf -v code %d "'$ch"
                    ((code &= 31))
                fi
            fi
            ;;
        '') ch=\\ ;;
        *) ch=\\$ch ;;
        esac
        if ((code == 0)); then
            break
        elif ((code > 0)); then
            printf -v ch '\\0%03o' "$code"
            printf -v ch %b "$ch"
        fi
        out+=$ch
    done
    printf -v "$2" %s "$out"
}

# __@PROGRAM@_ansi_c TEXT VAR: the same, by bash itself where it can. ${x@E}
# only decodes escapes; it expands and runs nothing.
if ((BASH_VERSINFO[0] > 4 || (BASH_VERSINFO[0] == 4 && BASH_VERSINFO[1] >= 4))); then
    __@PROGRAM@_ansi_c()
    {
        printf -v "$2" %s "${1@E}"
    }
else
    __@PROGRAM@_ansi_c()
    {
        __@PROGRAM@_ansi_c_by_hand "$@"
    }
fi

# __@PROGRAM@_split_words: without the bash-completion package, set the
# caller's `words`, `cword` and `cur` as its `_get_comp_words_by_ref -n =:`
# would. Bash breaks "--flag=value" and "a:b" at "=" and ":" (both are in
# COMP_WORDBREAKS); glue those pieces back onto their neighbours unless a
# blank stands between them, never onto the program name, and cut the
# cursor's word at the cursor.
__@PROGRAM@_split_words()
{
    local rest=$COMP_LINE seps='' tok gap i j=-1 offset=0 sep prevsep=0
    local -a starts=()
    [[ $COMP_WORDBREAKS == *=* ]] && seps+='='
    [[ $COMP_WORDBREAKS == *:* ]] && seps+=':'
    words=()
    cword=0
    cur=
    for ((i = 0; i < ${#COMP_WORDS[@]}; i++)); do
        tok=${COMP_WORDS[i]}
        if [[ -z $tok ]]; then
            gap=${rest%%[![:blank:]]*}
        else
            gap=${rest%%"$tok"*}
        fi
        rest=${rest:${#gap}+${#tok}}
        sep=0
        [[ -n $seps && -n $tok && -z ${tok//[$seps]/} ]] && sep=1
        if ((i >= 2 && (sep || prevsep))) && [[ $gap != [[:blank:]]* ]]; then
            words[j]+=$tok
        else
            ((j++))
            words[j]=$tok
            starts[j]=$((offset + ${#gap}))
        fi
        offset=$((offset + ${#gap} + ${#tok}))
        prevsep=$sep
        ((i == COMP_CWORD)) && cword=$j
    done
    if [[ -n ${words[cword]} ]]; then
        i=$((COMP_POINT - starts[cword]))
        ((i > ${#words[cword]})) && i=${#words[cword]}
        ((i > 0)) && cur=${COMP_LINE:starts[cword]:i}
    fi
}

# __@PROGRAM@_at_least_bash_4_4: succeeds on bash 4.4 and later.
__@PROGRAM@_at_least_bash_4_4()
{
    ((BASH_VERSINFO[0] > 4 || (BASH_VERSINFO[0] == 4 && BASH_VERSINFO[1] >= 4)))
}

# __@PROGRAM@_show_messages: print the caller's active-help `messages` above
# the prompt, then the prompt and the command line again, since readline
# does not know that anything was written.
__@PROGRAM@_show_messages()
{
    local prompt='' i
    printf '\n' >&2
    printf '%s\n' "${messages[@]}" >&2
    __@PROGRAM@_at_least_bash_4_4 && prompt=${PS1@P}
    printf '%s%s' "$prompt" "$COMP_LINE" >&2
    # Back to the cursor's place within the line.
    i=$((${#COMP_LINE} - COMP_POINT))
    while ((i-- > 0)); do printf '\b' >&2; done
}

# __@PROGRAM@_filter_files EXTS: complete file names in `cur` that end in "."
# and one of the "|"-separated EXTS, and directories to walk into.
__@PROGRAM@_filter_files()
{
    if declare -F _filedir >/dev/null; then
        _filedir "$1"
        return
    fi
    local f
    while IFS= read -r f; do
        COMPREPLY+=("$f")
    done < <(
        shopt -s extglob
        compgen -f -X "!*.@($1)" -- "$cur"
        compgen -d -- "$cur"
    )
    __@PROGRAM@_compopt -o filenames
}

# __@PROGRAM@_filter_dirs [DIR]: complete directory names in `cur`, inside DIR
# when one is given.
__@PROGRAM@_filter_dirs()
{
    if [[ -z $1 ]] && declare -F _filedir >/dev/null; then
        _filedir -d
        return
    fi
    local d
    # A subshell, so the shell's own working directory never changes.
    while IFS= read -r d; do
        COMPREPLY+=("$d")
    done < <(
        if [[ -n $1 ]]; then
            CDPATH='' builtin cd -- "$1" 2>/dev/null || exit
        fi
        if declare -F _filedir >/dev/null; then
            _filedir -d
            ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}"
        else
            compgen -d -- "$cur"
        fi
    )
    __@PROGRAM@_compopt -o filenames
}

# __@PROGRAM@_describe: fill COMPREPLY from the caller's `names` and `descs`
# for a listing: each name padded to the longest, two blanks and the
# description in parentheses, cut to the terminal width.
__@PROGRAM@_describe()
{
    local i width=0 entry pad max=${COLUMNS:-0}
    [[ -n $max && $max != *[!0-9]* ]] || max=0
    for ((i = 0; i < ${#names[@]}; i++)); do
        ((${#names[i]} > width)) && width=${#names[i]}
    done
    printf -v pad '%*s' $((width + 2)) ''
    for ((i = 0; i < ${#names[@]}; i++)); do
        entry=${names[i]}
        if [[ -n ${descs[i]} ]]; then
            entry+="${pad:${#entry}}(${descs[i]})"
            if ((max > 1 && ${#entry} > max)); then
                entry="${entry:0:max-1}…"
            fi
        fi
        COMPREPLY+=("$entry")
    done
}

# __@PROGRAM@_answer ANSWER: turn the program's answer into COMPREPLY and
# completion options. Uses the caller's `cur` (raw) and `typed` (de-quoted).
__@PROGRAM@_answer()
{
    # The directive bits.
    local error=@ERROR@ nospace=@NO_SPACE@ nofile=@NO_FILE_COMP@ fileext=@FILTER_FILE_EXT@
    local dirs=@FILTER_DIRS@ keeporder=@KEEP_ORDER@

    # The last line is ":N"; the others are candidates or active-help
    # messages for the user.
    local out=$1 last body='' directive=0 line name desc glob=''
    local -a lines=() candidates=() messages=() names=() descs=()
    last=${out##*$'\n'}
    [[ $out == *$'\n'* ]] && body=${out%$'\n'*}
    [[ $last == :* ]] && directive=${last#:}
    if [[ -n $directive && $directive != *[!0-9]* ]]; then
        directive=$((10#$directive))
    else
        directive=0
    fi
    # Split at the line ends by the shell's own word splitting, globbing off
    # meanwhile: several times cheaper than `read` in a loop, which takes a
    # here-string one byte at a time. Empty lines fall away, as they should.
    [[ $- == *f* ]] || glob=1
    set -f
    local IFS=$'\n'
    # shellcheck disable=SC2206 # split at line ends, and only there, on purpose
    lines=($body)
    unset IFS
    [[ -n $glob ]] && set +f
    for line in "${lines[@]}"; do
        case $line in
        '@ACTIVE_HELP_MARKER@'*) messages+=("${line#@ACTIVE_HELP_MARKER@}") ;;
        *) candidates+=("$line") ;;
        esac
    done
    __@PROGRAM@_debug "directive: $directive, candidates: ${#candidates[@]}, messages: ${#messages[@]}"

    # Messages come on a listing TAB (the second one, or at once when readline
    # lists or cycles through the matches straight away).
    if ((${#messages[@]})); then
        case ${COMP_TYPE-} in
        63 | 33 | 64 | 37) __@PROGRAM@_show_messages ;;
        esac
    fi

    if ((directive & error)); then
        __@PROGRAM@_debug "the program reported an error: completing nothing"
        __@PROGRAM@_compopt +o default
        return
    fi
    ((directive & nospace)) && __@PROGRAM@_compopt -o nospace
    ((directive & nofile)) && __@PROGRAM@_compopt +o default
    if ((directive & keeporder)) && __@PROGRAM@_at_least_bash_4_4; then
        __@PROGRAM@_compopt -o nosort
    fi

    # After "-x=" or "--flag=", readline replaces only what follows the "=",
    # and the program answered with values for that part.
    local match=$typed
    if [[ $typed == -*=* ]]; then
        match=${typed#*=}
        cur=${cur#*=}
    fi

    if ((directive & (fileext | dirs))); then
        for line in "${candidates[@]}"; do
            names+=("${line%%$'\t'*}")
        done
        if ((directive & fileext)); then
            local exts=
            ((${#names[@]})) && printf -v exts '%s|' "${names[@]}"
            __@PROGRAM@_debug "files with the extensions: ${exts%|}"
            __@PROGRAM@_filter_files "${exts%|}"
        else
            __@PROGRAM@_debug "directories in: ${names[0]-.}"
            __@PROGRAM@_filter_dirs "${names[0]-}"
        fi
        return
    fi

    for line in "${candidates[@]}"; do
        name=${line%%$'\t'*}
        [[ $name == "$match"* ]] || continue
        desc=
        [[ $line == *$'\t'* ]] && desc=${line#*$'\t'}
        names+=("$name")
        descs+=("$desc")
    done

    # Readline replaces only the text after the last "=" or ":" of the word
    # when these break words (COMP_WORDBREAKS), so the matches lose the part
    # before it.
    local seps='' lead='' i
    [[ $COMP_WORDBREAKS == *=* ]] && seps+='='
    [[ $COMP_WORDBREAKS == *:* ]] && seps+=':'
    [[ -n $seps && $match == *[$seps]* ]] && lead=${match%"${match##*["$seps"]}"}
    for ((i = 0; i < ${#names[@]}; i++)); do
        names[i]=${names[i]#"$lead"}
    done

    __@PROGRAM@_debug "matches: ${names[*]}"
    if ((${#names[@]} == 1)); then
        COMPREPLY=("${names[0]}")
    elif ((${#names[@]} > 1)); then
        # Menu completion inserts each entry as it stands, so descriptions
        # are left out there.
        if [[ ${COMP_TYPE-} == 37 ]]; then
            COMPREPLY=("${names[@]}")
        else
            __@PROGRAM@_describe
        fi
    fi
}

# __start_@PROGRAM@: the completion function registered for @PROGRAM@.
__start_@PROGRAM@()
{
    local cur words cword
    COMPREPLY=()
    if declare -F _get_comp_words_by_ref >/dev/null; then
        _get_comp_words_by_ref -n =: cur words cword
    else
        __@PROGRAM@_split_words
    fi
    __@PROGRAM@_debug
    __@PROGRAM@_debug "========= completing: $COMP_LINE"
    __@PROGRAM@_debug "cur: $cur, cword: $cword, words: ${words[*]}"

    # The program as the user typed its name; an alias is replaced by its
    # words, split at blanks and de-quoted, never evaluated. The request
    # name follows the alias's first word whose last path part is
    # @PROGRAM@, so that the words an alias carries after the program (as
    # in "alias ba='@PROGRAM@ add'") are words of the request, and what
    # runs it ("command @PROGRAM@") stays in front. An alias with no such
    # word keeps all of its words in front.
    local -a request=() aliased=()
    local word i asked=
    __@PROGRAM@_dequote "${words[0]}" word
    if ((BASH_VERSINFO[0] >= 4)) && [[ -n $word && -n ${BASH_ALIASES[$word]-} ]]; then
        IFS=$' \t\n' read -r -a aliased <<<"${BASH_ALIASES[$word]}"
        for word in "${aliased[@]}"; do
            __@PROGRAM@_dequote "$word" word
            request+=("$word")
            if [[ -z $asked && ${word##*/} == "@PROGRAM@" ]]; then
                request+=(@REQUEST@)
                asked=1
            fi
        done
    else
        request=("$word")
    fi
    [[ -n $asked ]] || request+=(@REQUEST@)

    # Then the words before the cursor's word, and that word up to the
    # cursor: an empty argument right after a blank.
    for ((i = 1; i < cword; i++)); do
        __@PROGRAM@_dequote "${words[i]}" word
        request+=("$word")
    done
    local typed
    __@PROGRAM@_dequote "$cur" typed
    request+=("$typed")
    if [[ -n ${BASH_COMP_DEBUG_FILE-} ]]; then
        printf -v word ' %q' "${request[@]}"
        __@PROGRAM@_debug "request:$word"
    fi

    # The redirections stand outside the substitution: inside, they would
    # make bash fork a subshell that then forks the program, twice per TAB.
    local answer
    {
        answer=$("${request[@]}")
    } 2>/dev/null </dev/null
    __@PROGRAM@_answer "$answer"
}

# __@PROGRAM@_compopt OPTION...: change the options of the completion under
# way. Before bash 4 there is no compopt: no blank can then be held back for
# a single match, so none is ever added.
if [[ $'\n'$(type -a -t compopt 2>/dev/null)$'\n' == *$'\n'builtin$'\n'* ]]; then
    __@PROGRAM@_compopt()
    {
        compopt "$@" 2>/dev/null
    }
    complete -o default -F __start_@PROGRAM@ @PROGRAM@
else
    __@PROGRAM@_compopt()
    {
        :
    }
    complete -o default -o nospace -F __start_@PROGRAM@ @PROGRAM@
fi
