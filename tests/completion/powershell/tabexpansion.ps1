# Asks PowerShell for completions the way its own editor integration does,
# for a list of command lines, and writes what came back as JSON for the
# driver to compare. Usage:
#   pwsh -NoProfile -NonInteractive -File tabexpansion.ps1 MODE FIXTURE CASES RESULTS [STRICT]
# MODE is the native-argument passing to use (Standard, Legacy, Windows).
# STRICT, when given, is the Set-StrictMode version every case runs under.
# FIXTURE is the driver's folder: FIXTURE/bin holds the real bexil, the
# wrappers log to FIXTURE/calls.log and the stand-in answers FIXTURE/answer.
# CASES is a JSON list of objects with these fields (all but `line` optional):
#   line     the command line; the cursor stands at its end unless `cursor`
#   script   "descriptions" or "no-descriptions": the script to have loaded
#   bin      the folder put first on PATH, where `bexil` is found
#   env      environment variables set for this case only
#   answer   what the stand-in program answers
#   tab      the PSReadLine function bound to Tab (Complete, MenuComplete...);
#            "unbound": none; "old": a PSReadLine before 2.1, which knows no -Chord
#   nopassing  true: $PSNativeCommandArgumentPassing removed, as if never set
#   define   PowerShell that defines the line's first word (a function or an
#            alias), for which the completer is then registered
#   session  variables the user has set in the session, for this case only
#   strict   true: Set-StrictMode -Version Latest for this case
#   noexitcode  true: no $LASTEXITCODE, as before the session's first native
#            program; otherwise it is 7, as after a failed one
# RESULTS receives one object per case: the replacement range, the matches,
# the wrapper's log, the debug file (FIXTURE/debug.log), the PWNED files that
# exist anywhere in FIXTURE, the errors PowerShell recorded, and what the Tab
# changed in the session.
param([string]$Mode, [string]$Fixture, [string]$CasesFile, [string]$ResultsFile, [string]$Strict)

$ErrorActionPreference = 'Stop'
if ($Strict) {
    Set-StrictMode -Version $Strict
}
$global:PSNativeCommandArgumentPassing = $Mode
$Cases = Get-Content -Raw -LiteralPath $CasesFile | ConvertFrom-Json
$CallLog = Join-Path $Fixture 'calls.log'
$AnswerFile = Join-Path $Fixture 'answer'
$DebugFile = Join-Path $Fixture 'debug.log'
$BasePath = $env:PATH

# Loads a script the way the README says, with the real program on PATH.
$Loaded = ''
function Load([string]$Which) {
    $env:PATH = (Join-Path $Fixture 'bin') + [IO.Path]::PathSeparator + $BasePath
    if ($Which -eq 'no-descriptions') {
        bexil completion powershell --no-descriptions | Out-String | Invoke-Expression
    }
    else {
        bexil completion powershell | Out-String | Invoke-Expression
    }
}

. (Join-Path $PSScriptRoot session_state.ps1)

# A PSReadLine before 2.1, whose Get-PSReadLineKeyHandler knows no -Chord.
function Get-OldKeyHandler {
    [CmdletBinding()]
    param([switch]$Bound, [switch]$Unbound)
    [pscustomobject]@{ Key = 'Tab'; Function = 'Complete' }
}

# TabExpansion2 for the line, with the difference it made to the session
# ("WHAT: BEFORE -> AFTER"), or the failure it raised.
function Invoke-Tab([string]$Line, [int]$Cursor) {
    $Before = Get-ShellState
    $Failure = $null
    try {
        $Found = TabExpansion2 -inputScript $Line -cursorColumn $Cursor
    }
    catch {
        $Failure = [string]$_
        $Found = [pscustomobject]@{ ReplacementIndex = -1; ReplacementLength = -1; CompletionMatches = @() }
    }
    $After = Get-ShellState
    @{ Found = $Found; Failure = $Failure; Changes = @(Compare-ShellState $Before $After) }
}

$Results = foreach ($Case in $Cases) {
    $Which = if ($Case.script) { $Case.script } else { 'descriptions' }
    if ($Which -ne $Loaded) {
        # Defined in this scope, as a profile defines them in the global one.
        . Load $Which
        $Loaded = $Which
    }
    $env:PATH = $Case.bin + [IO.Path]::PathSeparator + $BasePath
    Remove-Item -LiteralPath $CallLog, $AnswerFile, $DebugFile -ErrorAction Ignore
    if ($null -ne $Case.answer) {
        [IO.File]::WriteAllText($AnswerFile, $Case.answer)
    }
    $Saved = @{}
    if ($Case.env) {
        foreach ($Var in $Case.env.PSObject.Properties) {
            $Saved[$Var.Name] = [Environment]::GetEnvironmentVariable($Var.Name)
            [Environment]::SetEnvironmentVariable($Var.Name, $Var.Value)
        }
    }
    $Tab = if ($Case.tab) { $Case.tab } else { 'Complete' }
    if ($Tab -eq 'unbound') {
        Remove-PSReadLineKeyHandler -Chord Tab
    }
    elseif ($Tab -eq 'old') {
        Set-Item function:Get-PSReadLineKeyHandler ${function:Get-OldKeyHandler}
    }
    else {
        Set-PSReadLineKeyHandler -Key Tab -Function $Tab
    }
    if ($Case.nopassing) {
        Remove-Variable -Name PSNativeCommandArgumentPassing -Scope Global -Force
    }
    if ($Case.define) {
        # As a user defines a function or an alias, and registers the
        # completer for its name.
        Invoke-Expression $Case.define
        Register-ArgumentCompleter -CommandName $Case.line.Split(' ')[0] -Native `
            -ScriptBlock ${__bexilCompleterBlock}
    }
    $Session = if ($Case.session) { @($Case.session.PSObject.Properties) } else { @() }
    foreach ($Variable in $Session) {
        Set-Variable -Name $Variable.Name -Value $Variable.Value
    }
    if ($Case.strict) {
        Set-StrictMode -Version Latest
    }

    $Cursor = if ($null -ne $Case.cursor) { [int]$Case.cursor } else { $Case.line.Length }
    # One error recorded before: a Tab must neither add to $Error nor clear it.
    $Error.Clear()
    Write-Error 'recorded before the Tab' -ErrorAction SilentlyContinue
    if ($Case.noexitcode) {
        Remove-Variable -Name LASTEXITCODE -Scope Global -ErrorAction Ignore
    }
    else {
        $global:LASTEXITCODE = 7
    }
    # A failure is recorded with the case, so the others still run.
    $Outcome = Invoke-Tab $Case.line $Cursor
    $Found = $Outcome.Found

    if ($Case.strict -and -not $Strict) {
        Set-StrictMode -Off
    }
    foreach ($Variable in $Session) {
        Remove-Variable -Name $Variable.Name
    }
    if ($Case.tab -eq 'old') {
        Remove-Item function:Get-PSReadLineKeyHandler
    }
    $global:PSNativeCommandArgumentPassing = $Mode
    foreach ($Name in $Saved.Keys) {
        [Environment]::SetEnvironmentVariable($Name, $Saved[$Name])
    }
    $Calls = ''
    if (Test-Path -LiteralPath $CallLog) {
        $Calls = [IO.File]::ReadAllText($CallLog)
    }
    $Debug = $null
    if (Test-Path -LiteralPath $DebugFile) {
        $Debug = [IO.File]::ReadAllText($DebugFile)
    }
    [pscustomobject]@{
        line              = $Case.line
        replacementIndex  = $Found.ReplacementIndex
        replacementLength = $Found.ReplacementLength
        matches           = @($Found.CompletionMatches | ForEach-Object {
                , @($_.CompletionText, $_.ListItemText, $_.ToolTip, [string]$_.ResultType)
            })
        calls             = $Calls
        debug             = $Debug
        pwned             = @(Get-ChildItem -Recurse -Force -LiteralPath $Fixture -Filter 'PWNED*' |
                ForEach-Object FullName)
        errors            = @($Error | Select-Object -SkipLast 1 | ForEach-Object { [string]$_ })
        failure           = $Outcome.Failure
        changes           = $Outcome.Changes
    }
}
ConvertTo-Json -InputObject @($Results) -Depth 6 | Set-Content -LiteralPath $ResultsFile -Encoding utf8NoBOM
