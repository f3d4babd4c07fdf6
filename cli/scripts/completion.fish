# fish completion for @HEADER_NAME@ -*- fish -*-
#
# Load it into the running shell with
#     @PROGRAM@ completion fish | source
# or save it as ~/.config/fish/completions/@PROGRAM@.fish for every new shell.
#
# At every TAB fish asks @PROGRAM@ itself: `@PROGRAM@ @REQUEST@ WORDS... CURRENT`
# prints one candidate per line ("word" or "word<TAB>description"), then a
# line ":DIRECTIVE", a bit set telling how to treat them: @ERROR@ error,
# @NO_SPACE@ no blank after the word, @NO_FILE_COMP@ no file names, @FILTER_FILE_EXT@ file extensions,
# @FILTER_DIRS@ directories only, @KEEP_ORDER@ keep the given order.

# Appends its arguments as one line to $BASH_COMP_DEBUG_FILE, when that is set.
function __@ID@_debug
    test -n "$BASH_COMP_DEBUG_FILE"; or return 0
    # tee rather than a redirection: fish warns on the terminal about a
    # redirection it cannot open, and a debugging aid must stay quiet.
    printf '%s\n' "$argv" | command tee -a -- "$BASH_COMP_DEBUG_FILE" >/dev/null 2>&1
    return 0
end

# Asks @PROGRAM@ about the command line up to the cursor and keeps the outcome
# for the rest of this completion attempt, in global variables:
# - __@ID@_comp_line: the command line it answers, as its caller gives it;
# - __@ID@_comp_candidates: what to offer, "word" or "word<TAB>description";
# - __@ID@_comp_offer: 1 to offer those and no file names, 0 to offer nothing
#   and let fish complete file names;
# - __@ID@_comp_ordered: 1 to show them in the given order.
#
# Every command substitution costs fish a good deal at each TAB, builtins
# included, so this function and the conditions keep them few.
function __@ID@_ask
    set -g __@ID@_comp_line $argv[1]
    set -g __@ID@_comp_candidates
    set -g __@ID@_comp_offer 0
    set -g __@ID@_comp_ordered 0

    # The tokens before the cursor come from fish's tokenizer with their quotes
    # and escapes removed; it neither expands variables nor runs command
    # substitutions. The current token comes as raw text: unquote it the same
    # way, so that `"a b` reaches @PROGRAM@ as `a b`. An unfinished escape (a
    # trailing backslash) is sent as it stands.
    set -l words (commandline -opc)
    set -q words[1]; or return 0
    # The tokenizer leaves a leading ~/ as typed, which fish itself expands
    # when it runs the command: expand it likewise, or `~/bin/@PROGRAM@` would
    # run nothing and fish would print its unknown-command error at each TAB.
    string match -q -- '~/*' $words[1]; and set words[1] $HOME/(string sub -s 3 -- $words[1])
    set -l current (commandline -ct)
    set -l unquoted (string unescape -- "$current"); and set current "$unquoted"
    __@ID@_debug "========= starting completion for $words[1] ========="
    __@ID@_debug "words: $words" "current: $current"

    # The program runs under the name typed, so a function wrapping it works
    # too, and every word is a single plain argument: nothing the user typed is
    # ever evaluated. Active help is off: fish has nowhere to show it.
    set -lx @ACTIVE_HELP_VAR@ 0
    set -l answer ($words[1] @REQUEST@ $words[2..-1] "$current" 2>/dev/null)

    # The last line carries the directive; without a number there it is 0.
    set -l directive 0
    if set -q answer[1]
        set -l number (string replace -rf -- '^:([0-9]+)$' '$1' $answer[-1]); and set directive $number
        set -e answer[-1]
    end
    __@ID@_debug "directive: $directive" "candidates: $answer"

    # All six bits in one calculation: "1" and then one digit per bit, from
    # @KEEP_ORDER@ down to @ERROR@, each 0 or 1; `string match -q` then tests a digit.
    set -l bits (math "1000000 + bitand($directive, @KEEP_ORDER@) / @KEEP_ORDER@ * 100000 + bitand($directive, @FILTER_DIRS@) / @FILTER_DIRS@ * 10000 + bitand($directive, @FILTER_FILE_EXT@) / @FILTER_FILE_EXT@ * 1000 + bitand($directive, @NO_FILE_COMP@) / @NO_FILE_COMP@ * 100 + bitand($directive, @NO_SPACE@) / @NO_SPACE@ * 10 + bitand($directive, @ERROR@) / @ERROR@")
    if string match -q -- '*1' $bits
        __@ID@_debug "$words[1] reported an error: completing file names"
        return 0
    end
    # Filtering by extension and directory-only completion are not done here:
    # plain file-name completion stands in for both.
    if string match -q -- '*1???' $bits; or string match -q -- '*1????' $bits
        __@ID@_debug "file filter asked for: completing all file names"
        return 0
    end

    # For "--flag=value" @PROGRAM@ completes the value alone, while fish matches
    # candidates against the whole token: put the flag part back in front.
    if string match -q -- '-*=*' "$current"
        set answer (string match -r -- '^-[^=]*=' "$current")$answer
    end

    # The candidates whose word begins with the current token.
    set -l matches
    if set -q answer[1]
        set -l names (string replace -r -- '\t.*' '' $answer)
        set -l heads (string sub -l (string length -- "$current") -- $names)
        for name in $names
            test "$heads[1]" = "$current"; and set -a matches $name
            set -e heads[1]
        end
    end

    if not set -q matches[1]; and not string match -q -- '*1??' $bits
        __@ID@_debug "no candidate fits: completing file names"
        return 0
    end
    # fish puts a blank after a lone match unless it ends in one of these
    # characters; a second candidate, the match with a full stop, leaves the
    # match as the common part to insert, without a blank.
    if string match -q -- '*1?' $bits; and test (count $matches) -eq 1
        string match -qr -- '[@=/:.,]$' $matches[1]; or set -a answer $matches[1].
    end

    set -g __@ID@_comp_candidates $answer
    set -g __@ID@_comp_offer 1
    string match -q -- '*1?????' $bits; and set -g __@ID@_comp_ordered 1
    return 0
end

# Condition of the two entries that offer the candidates: true when
# @PROGRAM@'s candidates (maybe none) are to be offered instead of file names.
# Both entries test it at every attempt; @PROGRAM@ runs for the first only.
function __@ID@_ready
    # Its lines joined by blanks: the text only tells one attempt from the
    # next, which needs no exact form.
    set -l line (commandline -cp)
    if not set -q __@ID@_comp_line; or test "$__@ID@_comp_line" != "$line"
        __@ID@_ask "$line"
    end
    test "$__@ID@_comp_offer" = 1
end

function __@ID@_keep_order
    test "$__@ID@_comp_ordered" = 1
end

# Condition of an entry that offers nothing: it ends the attempt by dropping
# the command line that __@ID@_ask's answer belongs to, so the next TAB asks
# again even on the same line. The candidates stay: when the current token
# begins with "-", fish tests every condition before it reads any candidate.
# Fish tests conditions starting from the entry registered last, so this one,
# registered first, comes after the other two.
function __@ID@_forget
    set -e __@ID@_comp_line
    return 1
end

# fish loads a command's completions from the first @PROGRAM@.fish on
# $fish_complete_path when that command is first completed. Let that happen
# now, so such a file can't replace these completions later; then start
# afresh. (When this script is that file, fish has already marked it loaded.)
complete -c @PROGRAM@ -e
if command -q @PROGRAM@
    complete --do-complete "@PROGRAM@ " >/dev/null
end
complete -c @PROGRAM@ -e

complete -c @PROGRAM@ -n __@ID@_forget
complete -c @PROGRAM@ -n '__@ID@_ready; and not __@ID@_keep_order' -f -a '$__@ID@_comp_candidates'
complete -c @PROGRAM@ -n '__@ID@_ready; and __@ID@_keep_order' -f -k -a '$__@ID@_comp_candidates'
