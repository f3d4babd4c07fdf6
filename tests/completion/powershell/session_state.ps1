# What a Tab must leave in the user's PowerShell session as it found it,
# for the drivers to take before and after each Tab and compare. Dot-source
# it; the functions read the scope they are called from.

# A value as text, enough to tell whether a Tab changed it: simple values
# as they are, collections item by item, and every other object with its
# identity, so that one put in its place shows. An enumerator (the loop's
# own $foreach) is not walked, which would move it.
function Format-Value($Value) {
    if ($null -eq $Value) {
        return '$null'
    }
    $Type = $Value.GetType().FullName
    if ($Value -is [string] -or $Value -is [ValueType]) {
        return "[$Type] $Value"
    }
    $Id = [System.Runtime.CompilerServices.RuntimeHelpers]::GetHashCode($Value)
    if ($Value -is [System.Collections.IEnumerator]) {
        return "[$Type#$Id]"
    }
    if ($Value -is [System.Collections.IDictionary]) {
        return "[$Type#$Id] " + (@(foreach ($Key in $Value.Keys) { "$Key=$($Value[$Key])" }) -join '; ')
    }
    if ($Value -is [System.Collections.IEnumerable]) {
        return "[$Type#$Id] " + (@(foreach ($Item in $Value) { [string]$Item }) -join '; ')
    }
    return "[$Type#$Id] $Value"
}

# The state by name: the session's variables (the global and the script
# scope, where a driver's cases run; $Error among them), the environment,
# the functions, the location and the strict mode.
# $StackTrace is left out: every exception raised sets it, the strict-mode
# probes' among them.
function Get-ShellState {
    $State = [ordered]@{}
    foreach ($Scope in 'Global', 'Script') {
        foreach ($Variable in Get-Variable -Scope $Scope -Exclude StackTrace) {
            $State["`$$($Scope):$($Variable.Name)"] = Format-Value $Variable.Value
        }
    }
    foreach ($Item in Get-ChildItem env:) {
        $State["`$env:$($Item.Name)"] = $Item.Value
    }
    foreach ($Item in Get-ChildItem function:) {
        $State["function $($Item.Name)"] = [string]$Item.ScriptBlock
    }
    $State['location'] = (Get-Location).Path + ' (stack of ' + @(Get-Location -Stack).Count + ')'
    $State['strict mode'] = Get-StrictLevel
    $State
}

# The strict mode in force, told by what it refuses: 0 (off) to 3. Each
# probe runs in a scope of its own, which takes the mode from this one, and
# takes the error it causes out of $Error again.
function Get-StrictLevel {
    $Level = 0
    foreach ($Probe in { $null = $NeverSetVariable }, { $null = 'x'.NoSuchProperty }, { $null = @(1)[3] }) {
        try {
            & $Probe
            break
        }
        catch {
            $Error.RemoveAt(0)
            $Level++
        }
    }
    $Level
}

# The differences between two states, one "WHAT: BEFORE -> AFTER" each.
function Compare-ShellState($Before, $After) {
    foreach ($Key in @($Before.Keys) + @($After.Keys | Where-Object { -not $Before.Contains($_) })) {
        $Old = if ($Before.Contains($Key)) { $Before[$Key] } else { '(none)' }
        $New = if ($After.Contains($Key)) { $After[$Key] } else { '(none)' }
        if ($Old -cne $New) {
            "${Key}: $Old -> $New"
        }
    }
}
