# powershell completion for @HEADER_NAME@ -*- powershell -*-
#
# Load it into the running session with
#     @PROGRAM@ completion powershell | Out-String | Invoke-Expression
# and add that line to your PowerShell profile to have it in every session.
#
# At every Tab PowerShell hands the command to the completer below, which asks
# @PROGRAM@ itself: `@PROGRAM@ @REQUEST@ WORDS... CURRENT` prints one candidate per
# line ("word" or "word<TAB>description"), then a line ":DIRECTIVE", a bit set
# telling how to treat them: @ERROR@ error, @NO_SPACE@ no blank after the word,
# @NO_FILE_COMP@ no file names, @FILTER_FILE_EXT@ file extensions, @FILTER_DIRS@ directories only,
# @KEEP_ORDER@ keep the given order.

# Appends its arguments as one line to $env:BASH_COMP_DEBUG_FILE, when that is
# set; a file that cannot be written is skipped without a word.
function __@ID@_debug {
    if ($env:BASH_COMP_DEBUG_FILE) {
        # Ignore, not SilentlyContinue: that one still records the failure
        # in the user's $Error at every Tab.
        Add-Content -LiteralPath $env:BASH_COMP_DEBUG_FILE -Value "$args" -ErrorAction Ignore
    }
}

# A candidate as PowerShell is to read it back from the command line: in
# single quotes, inner ones doubled, when it holds a blank or a character that
# means something to PowerShell.
function __@ID@_quote {
    param([string]$Text)
    if ($Text -match '[\s$`"''(){}\[\];,|&<>@#\u2018-\u201E]') {
        return "'" + ($Text -replace '[''\u2018-\u201B]', '$0$0') + "'"
    }
    return $Text
}

# The words a wrapping function runs the program with, as in
# `function ba { @PROGRAM@ add @args }`, when $Name names such a function or an
# alias of one: the words, the request name put in after the first one whose
# last path part is the program's name. Only a body that is one command of
# constant words ending in `@args` is taken; anything else gives nothing. The
# body is read as PowerShell parsed it and never run.
function __@ID@_wrapper_words {
    param([string]$Name)
    $Command = $ExecutionContext.InvokeCommand.GetCommand($Name, 'Alias,Function')
    if ($Command -is [System.Management.Automation.AliasInfo]) {
        $Command = $Command.ResolvedCommand
    }
    if ($Command -isnot [System.Management.Automation.FunctionInfo]) {
        return
    }
    $Body = $Command.ScriptBlock.Ast
    if ($Body -is [System.Management.Automation.Language.FunctionDefinitionAst]) {
        if ($Body.Parameters) {
            return
        }
        $Body = $Body.Body
    }
    # One plain command only: parameters of its own would take some of the
    # words typed, and other blocks run more than the program.
    if ($Body.ParamBlock -or $Body.BeginBlock -or $Body.ProcessBlock -or -not $Body.EndBlock -or
        $Body.EndBlock.Statements.Count -ne 1) {
        return
    }
    $Pipeline = $Body.EndBlock.Statements[0]
    if ($Pipeline -isnot [System.Management.Automation.Language.PipelineAst] -or
        $Pipeline.PipelineElements.Count -ne 1) {
        return
    }
    $Call = $Pipeline.PipelineElements[0]
    if ($Call -isnot [System.Management.Automation.Language.CommandAst] -or
        $Call.Redirections.Count -ne 0) {
        return
    }
    $Elements = $Call.CommandElements
    $Last = $Elements[$Elements.Count - 1]
    if ($Last -isnot [System.Management.Automation.Language.VariableExpressionAst] -or
        -not $Last.Splatted -or $Last.VariablePath.UserPath -ne 'args') {
        return
    }
    $Words = [System.Collections.Generic.List[string]]::new()
    $Found = $false
    for ($At = 0; $At -lt $Elements.Count - 1; $At++) {
        $Element = $Elements[$At]
        if ($Element -isnot [System.Management.Automation.Language.StringConstantExpressionAst]) {
            return
        }
        $Words.Add($Element.Value)
        $Leaf = $Element.Value.Substring($Element.Value.LastIndexOfAny([char[]]'/\') + 1)
        if (-not $Found -and ($Leaf -eq '@PROGRAM@' -or $Leaf -eq '@PROGRAM@.exe')) {
            $Words.Add('@REQUEST@')
            $Found = $true
        }
    }
    if ($Found) {
        return $Words.ToArray()
    }
}

[scriptblock]${__@ID@CompleterBlock} = {
    param(
        $WordToComplete,  # the word at the cursor as typed; the words are read from the AST instead
        $CommandAst,      # the parsed command the cursor stands in
        $CursorPosition   # the cursor's offset in the whole input, as the AST's extents count
    )

    # Every Tab runs this block, and in PowerShell each pipeline, cmdlet and
    # function call costs far more than a loop or a .NET method: the block
    # keeps to the latter.

    # The command cut at the cursor, one word per command element. A word the
    # cursor stands inside is cut there too, less its opening quote. The text
    # @PROGRAM@ receives for an element is a string without its quotes and
    # escapes, anything else (a variable, a subexpression, a parenthesised
    # pipeline) exactly as typed. Nothing is expanded or evaluated: what is
    # typed on the command line is only data here.
    $Words = [System.Collections.Generic.List[string]]::new()
    $CursorInWord = $false
    $TypedWord = ''  # the word at the cursor as it stands on the line
    foreach ($Element in $CommandAst.CommandElements) {
        $Extent = $Element.Extent
        if ($Extent.StartOffset -ge $CursorPosition) {
            break
        }
        if ($Extent.EndOffset -le $CursorPosition) {
            if ($Element -is [System.Management.Automation.Language.StringConstantExpressionAst] -or
                $Element -is [System.Management.Automation.Language.ExpandableStringExpressionAst]) {
                $Words.Add($Element.Value)
            }
            else {
                $Words.Add($Extent.Text)
            }
            $CursorInWord = $Extent.EndOffset -eq $CursorPosition
            $TypedWord = $Extent.Text
        }
        else {
            $Typed = $Extent.Text.Substring(0, $CursorPosition - $Extent.StartOffset)
            $Words.Add(($Typed -replace '^[''"\u2018-\u201E]', ''))
            $CursorInWord = $true
            # Whole, as PowerShell replaces the whole word.
            $TypedWord = $Extent.Text
            break
        }
    }
    # The first word is the program as the user typed it (an alias works too).
    if ($Words.Count -eq 0 -or ($Words.Count -eq 1 -and $CursorInWord)) {
        return
    }
    $Program = $Words[0]
    # What runs the request, then its arguments before the words typed: the
    # program as typed and the request name, or, for a wrapping function,
    # its own words around the request name. Run as typed, the function
    # would take the request name as one more argument after its words.
    # The program's own name, a path or a module-qualified name is not
    # looked up: a name that no function has costs PowerShell a search of
    # every module, several milliseconds at every Tab.
    $Leading = [System.Collections.Generic.List[string]]::new()
    if ($Program -ne '@PROGRAM@' -and $Program -ne '@PROGRAM@.exe' -and
        $Program.IndexOfAny([char[]]'/\') -lt 0) {
        $Leading.AddRange([string[]]@(__@ID@_wrapper_words $Program))
    }
    if ($Leading.Count -eq 0) {
        $Leading.Add($Program)
        $Leading.Add('@REQUEST@')
    }
    $Runner = $Leading[0]
    $Leading.RemoveAt(0)
    $Arguments = $Words.GetRange(1, $Words.Count - 1)
    if (-not $CursorInWord) {
        # The cursor stands after a blank: the word to complete is empty.
        $Arguments.Add('')
        $TypedWord = ''
    }
    $Current = $Arguments[$Arguments.Count - 1]
    __@ID@_debug "========= starting completion for $Program ========="
    __@ID@_debug "words: $Arguments"

    # Before PowerShell 7.2, or with legacy argument passing, an empty string
    # never reaches a native program as an argument: it goes as the two
    # characters "", which the program's start-up turns into an empty word.
    # Where the setting does not exist, 7.2 (without the feature) passes the
    # legacy way, and later versions the standard way.
    $Passing = $ExecutionContext.SessionState.PSVariable.GetValue('PSNativeCommandArgumentPassing')
    $Version = $PSVersionTable.PSVersion
    $Legacy = ($Version.Major -lt 7) -or ($Version.Major -eq 7 -and $Version.Minor -lt 2) -or
        ($null -eq $Passing -and $Version.Major -eq 7 -and $Version.Minor -eq 2) -or
        ($Passing -eq 'Legacy')
    if ($Legacy) {
        $EmptyWord = "`"`""
    }
    else {
        $EmptyWord = ""
    }
    # Legacy passing also hands a double quote inside a word over as it
    # stands, where the program's start-up takes it for the end of a quoted
    # part and joins the words around it: there each such quote goes with a
    # backslash, and the backslashes before it doubled, so it arrives as a
    # character.
    $Leading.AddRange($Arguments)
    $RequestArguments = [System.Collections.Generic.List[string]]::new()
    foreach ($Argument in $Leading) {
        if ($Argument -eq '') {
            $RequestArguments.Add($EmptyWord)
        }
        elseif ($Legacy) {
            $RequestArguments.Add(($Argument -replace '(\\*)"', '$1$1\"'))
        }
        else {
            $RequestArguments.Add($Argument)
        }
    }

    # Active help has no place in PowerShell's completion lists. Running the
    # program sets $LASTEXITCODE, which still belongs to the user's last
    # command: it is put back as it was, or removed if there was none.
    $SavedActiveHelp = $env:@ACTIVE_HELP_VAR@
    $ExitCodeVariable = $ExecutionContext.SessionState.PSVariable.Get('global:LASTEXITCODE')
    if ($ExitCodeVariable) {
        $SavedExitCode = $ExitCodeVariable.Value
    }
    $env:@ACTIVE_HELP_VAR@ = 0
    try {
        # Each element of the array is one argument of the program, taken as
        # it is: no word goes through the parser again.
        $Request = $RequestArguments.ToArray()
        $Answer = @(& $Runner @Request 2>$null)
    }
    finally {
        $env:@ACTIVE_HELP_VAR@ = $SavedActiveHelp
        if ($ExitCodeVariable) {
            $global:LASTEXITCODE = $SavedExitCode
        }
        else {
            Remove-Variable -Name LASTEXITCODE -Scope Global -ErrorAction Ignore
        }
    }

    # The last line carries the directive; without a number there it is 0.
    $Directive = 0
    if ($Answer.Count -gt 0) {
        $Last = [string]$Answer[-1]
        if ($Answer.Count -gt 1) {
            $Answer = $Answer[0..($Answer.Count - 2)]
        }
        else {
            $Answer = @()
        }
        if ($Last -match '^:([0-9]+)$') {
            $Directive = [int]$Matches[1]
        }
    }
    __@ID@_debug "directive: $Directive"
    __@ID@_debug "candidates: $Answer"

    if ($Directive -band @ERROR@) {
        __@ID@_debug "$Program reported an error: offering nothing"
        return
    }
    if (($Directive -band @FILTER_FILE_EXT@) -or ($Directive -band @FILTER_DIRS@)) {
        # Filtering file names by extension or to directories is not done
        # here: offer nothing, which leaves the paths to PowerShell.
        __@ID@_debug "file filter asked for: offering nothing"
        return
    }

    # For "--flag=value" the candidates are values: match them against what
    # follows the "=", then put the flag part back in front of each.
    $FlagPart = ''
    if ($Current -like '-*=*') {
        $At = $Current.IndexOf('=')
        $FlagPart = $Current.Substring(0, $At + 1)
        $Current = $Current.Substring($At + 1)
    }

    # PowerShell takes a completer's results as they come: keep only those
    # that begin with the word typed, ignoring case as PowerShell does.
    $Candidates = [System.Collections.Generic.List[object]]::new()
    foreach ($Line in $Answer) {
        $Name, $Description = ([string]$Line) -split "`t", 2
        if ($Name -and $Name.StartsWith($Current, [System.StringComparison]::OrdinalIgnoreCase)) {
            $Candidates.Add([pscustomobject]@{ Name = $FlagPart + $Name; Description = $Description })
        }
    }

    if ($Candidates.Count -eq 0) {
        if ($Directive -band @NO_FILE_COMP@) {
            # PowerShell offers paths whenever a completer returns nothing,
            # and refuses an empty text. What keeps the paths away is the
            # word as it stands, which leaves the line as it is; for an
            # empty word, a blank.
            __@ID@_debug "nothing matches and no file names wanted"
            if ($TypedWord -eq '') {
                $TypedWord = ' '
            }
            return [System.Management.Automation.CompletionResult]::new($TypedWord, $TypedWord,
                [System.Management.Automation.CompletionResultType]::ParameterValue, ' ')
        }
        # Returning nothing lets PowerShell complete paths.
        return
    }
    if (-not ($Directive -band @KEEP_ORDER@)) {
        $Candidates = @($Candidates | Sort-Object -Property Name)
    }

    $Blank = ' '
    if ($Directive -band @NO_SPACE@) {
        $Blank = ''
    }

    # Where the description goes depends on what Tab does: MenuComplete shows
    # the tooltip of the selected entry below the menu; Complete prints the
    # list items in columns and shows no tooltip, so the description joins the
    # list item; TabCompleteNext cycles through the words and shows neither.
    # Only a list of several shows descriptions in its items, so only then
    # is the key asked about. Where PSReadLine is loaded (every interactive
    # session) its command is there and the one binding is asked for; its
    # versions before 2.1 know no -Chord and list them all. Which of the two
    # is told by the command's parameters: a call refused for its parameter
    # would be recorded in the user's $Error even when caught.
    $TabMode = ''
    $Longest = 0
    if ($Candidates.Count -gt 1) {
        $KeyHandlers = $ExecutionContext.InvokeCommand.GetCommand('Get-PSReadLineKeyHandler',
            'Cmdlet,Function')
        if ($KeyHandlers) {
            if ($KeyHandlers.Parameters.ContainsKey('Chord')) {
                $TabHandler = @(Get-PSReadLineKeyHandler -Chord Tab)
            }
            else {
                $TabHandler = @(Get-PSReadLineKeyHandler | Where-Object { $_.Key -eq 'Tab' })
            }
            if ($TabHandler.Count -gt 0) {
                $TabMode = $TabHandler[0].Function
            }
        }
        foreach ($Candidate in $Candidates) {
            $Longest = [Math]::Max($Longest, $Candidate.Name.Length)
        }
    }

    foreach ($Candidate in $Candidates) {
        $ListItem = $Candidate.Name
        # A tooltip may not be empty.
        $ToolTip = ' '
        if ($Candidate.Description) {
            $ToolTip = $Candidate.Description
            if ($TabMode -eq 'Complete' -and $Candidates.Count -gt 1) {
                $ListItem = $Candidate.Name.PadRight($Longest) + '  (' + $Candidate.Description + ')'
            }
        }
        $Type = [System.Management.Automation.CompletionResultType]::ParameterValue
        if ($Candidate.Name.StartsWith('-')) {
            $Type = [System.Management.Automation.CompletionResultType]::ParameterName
        }
        $Text = (__@ID@_quote $Candidate.Name) + $Blank
        [System.Management.Automation.CompletionResult]::new($Text, $ListItem, $Type, $ToolTip)
    }
}

Register-ArgumentCompleter -CommandName '@PROGRAM@' -ScriptBlock ${__@ID@CompleterBlock} -Native
