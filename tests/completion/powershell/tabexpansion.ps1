# Asks PowerShell for completions the way its own editor integration does,
# for a list of command lines, and writes what came back as JSON for the
# driver to compare. Usage:
#   pwsh -NoProfile -NonInteractive -File tabexpansion.ps1 MODE FIXTURE CASES RESULTS
# MODE is the native-argument passing to use (Standard, Legacy, Windows).
# FIXTURE is the driver's folder: FIXTURE/bin holds the real bexil, the
# wrappers log to FIXTURE/calls.log and the stand-in answers FIXTURE/answer.
# CASES is a JSON list of objects with these fields (all but `line` optional):
#   line     the command line; the cursor stands at its end unless `cursor`
#   script   "descriptions" or "no-descriptions": the script to have loaded
#   bin      the folder put first on PATH, where `bexil` is found
#   env      environment variables set for this case only
#   answer   what the stand-in program answers
#   tab      the PSReadLine function bound to Tab (Complete, MenuComplete...)
#   nopassing  true: $PSNativeCommandArgumentPassing removed, as if never set
# RESULTS receives one object per case: the replacement range, the matches,
# the wrapper's log, the PWNED files that exist anywhere in FIXTURE, and the
# errors PowerShell recorded.
param([string]$Mode, [string]$Fixture, [string]$CasesFile, [string]$ResultsFile)

$ErrorActionPreference = 'Stop'
$global:PSNativeCommandArgumentPassing = $Mode
$Cases = Get-Content -Raw -LiteralPath $CasesFile | ConvertFrom-Json
$CallLog = Join-Path $Fixture 'calls.log'
$AnswerFile = Join-Path $Fixture 'answer'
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

$Results = foreach ($Case in $Cases) {
    $Which = if ($Case.script) { $Case.script } else { 'descriptions' }
    if ($Which -ne $Loaded) {
        # Defined in this scope, as a profile defines them in the global one.
        . Load $Which
        $Loaded = $Which
    }
    $env:PATH = $Case.bin + [IO.Path]::PathSeparator + $BasePath
    Remove-Item -LiteralPath $CallLog, $AnswerFile -ErrorAction Ignore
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
    Set-PSReadLineKeyHandler -Key Tab -Function $Tab

    if ($Case.nopassing) {
        Remove-Variable -Name PSNativeCommandArgumentPassing -Scope Global -Force
    }

    $Cursor = if ($null -ne $Case.cursor) { [int]$Case.cursor } else { $Case.line.Length }
    $Error.Clear()
    $Failure = $null
    try {
        $Found = TabExpansion2 -inputScript $Case.line -cursorColumn $Cursor
    }
    catch {
        # Recorded with the case, so the others still run.
        $Failure = [string]$_
        $Found = [pscustomobject]@{ ReplacementIndex = -1; ReplacementLength = -1; CompletionMatches = @() }
    }

    $global:PSNativeCommandArgumentPassing = $Mode
    foreach ($Name in $Saved.Keys) {
        [Environment]::SetEnvironmentVariable($Name, $Saved[$Name])
    }
    $Calls = ''
    if (Test-Path -LiteralPath $CallLog) {
        $Calls = [IO.File]::ReadAllText($CallLog)
    }
    [pscustomobject]@{
        line              = $Case.line
        replacementIndex  = $Found.ReplacementIndex
        replacementLength = $Found.ReplacementLength
        matches           = @($Found.CompletionMatches | ForEach-Object {
                , @($_.CompletionText, $_.ListItemText, $_.ToolTip, [string]$_.ResultType)
            })
        calls             = $Calls
        pwned             = @(Get-ChildItem -Recurse -Force -LiteralPath $Fixture -Filter 'PWNED*' |
                ForEach-Object FullName)
        errors            = @($Error | ForEach-Object { [string]$_ })
        failure           = $Failure
        activeHelpAfter   = $env:BEXIL_ACTIVE_HELP
    }
}
ConvertTo-Json -InputObject @($Results) -Depth 6 | Set-Content -LiteralPath $ResultsFile -Encoding utf8NoBOM
