# Sourced by the shell-script drivers. `require TOOL...` returns when every
# TOOL is a command; otherwise it says which is missing and ends the test:
# skipped (status 77) on a developer's machine, failed in CI (CI=true),
# where every tool the tests need must be there.
require() {
  local tool missing=()
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  missing_tool "${missing[*]} not installed"
}

# missing_tool REASON: ends the test as `require` does, with REASON.
missing_tool() {
  if [[ ${CI-} == true ]]; then
    echo "FAIL: $1; CI must have it"
    exit 1
  fi
  echo "$1: skipping"
  exit 77
}

# The most a test keeps of a program's output, in KiB. Every file the driver
# and the programs it starts write is capped at that size (a file-size
# limit, inherited by every child): a bexil that writes without end is
# stopped by SIGXFSZ instead of filling the disk.
OUTPUT_LIMIT_KIB=8192
ulimit -f "$OUTPUT_LIMIT_KIB"

# to_file FILE COMMAND...: runs COMMAND with its standard output in FILE and
# returns its status; a COMMAND stopped at the file-size limit ends the test
# as a failure that says so.
to_file() {
  local file=$1 status
  shift
  "$@" >"$file"
  status=$?
  if ((status == 128 + $(kill -l XFSZ))); then
    echo "FAIL: $* wrote more than $OUTPUT_LIMIT_KIB KiB to $file: stopped"
    exit 1
  fi
  return "$status"
}

# Run as a command, `bash require.sh REASON` ends at once for REASON: it
# stands in for tests that could not even be set up.
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  missing_tool "$1"
fi
