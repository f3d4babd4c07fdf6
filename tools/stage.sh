# shellcheck shell=bash
# Sourced by tools/test and .ci/run, which set stage_prefix to their name.
#
# stage NAME COMMAND...: runs one stage of the run and prints
# "PREFIX: stage NAME took N s, M CPU-s": its wall time and the CPU seconds
# (user and system) of every process it ran.

# The CPU time, in clock ticks, of every process this shell has waited for
# so far (and of theirs): the kernel's own count for the shell (Linux), read
# by pid so that a command substitution reads the shell's, not its own.
stage_ticks() {
  sed 's/.*) //' "/proc/$$/stat" | awk '{ print $14 + $15 }'
}

# CPU seconds from a number of clock ticks.
stage_seconds() {
  echo $(($1 / $(getconf CLK_TCK)))
}

stage() {
  local name=$1 start=$SECONDS ticks
  shift
  ticks=$(stage_ticks)
  "$@"
  echo "${stage_prefix:?}: stage $name took $((SECONDS - start)) s, $(stage_seconds $(($(stage_ticks) - ticks))) CPU-s"
}
