#!/usr/bin/env bash
# The built program's commands on hostile outputs and inputs: a full device
# and a closed standard output are told with status 2, an endless input ends
# at once in little memory, a folder is named as one, and JSON stays valid
# UTF-8 whatever bytes the input holds.
set -uo pipefail
PROGRAM="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
liquid=(volume-flow-rate=100 pipe-diameter=2.067 specific-gravity=1 liquid-viscosity=1)

expect_write_failure() {  # label reason command...
  local label=$1 reason=$2
  shift 2
  "$@" 2>"$scratch/err"
  local status=$?
  [[ $status == 2 ]] || fail "$label: status $status, not 2"
  [[ "$(cat "$scratch/err")" == "hydrel: cannot write the output: $reason" ]] ||
    fail "$label: stderr was '$(cat "$scratch/err")'"
}
for label in "calc" "calc --json" "--help" "--version" "batch"; do
  case $label in
    calc) cmd=("$PROGRAM" calc liquid "${liquid[@]}") ;;
    "calc --json") cmd=("$PROGRAM" calc --json liquid "${liquid[@]}") ;;
    batch) cmd=("$PROGRAM" batch liquid "$scratch/list.csv") ;;
    *) cmd=("$PROGRAM" "$label") ;;
  esac
  if [[ $label == batch ]]; then
    { echo "volume-flow-rate,pipe-diameter,specific-gravity,liquid-viscosity"
      for ((i = 0; i < 3000; i++)); do echo "$((10 + i)),2.067,1,1"; done; } >"$scratch/list.csv"
  fi
  expect_write_failure "$label > /dev/full" "No space left on device" "${cmd[@]}" >/dev/full
  expect_write_failure "$label >&-" "Bad file descriptor" "${cmd[@]}" >&-
done

# /dev/zero is one endless header record: it ends at once, under a 200 MB cap
# (which a sanitized build cannot start under: it then runs without one).
cap=200000
starts=$( (bash -c 'ulimit -v "$1"; exec "$2" --version' _ $cap "$PROGRAM" >/dev/null && echo yes) 2>/dev/null)
[[ $starts == yes ]] || cap=unlimited
out=$( (ulimit -v $cap; "$PROGRAM" batch liquid /dev/zero) 2>&1)
status=$?
[[ $status == 2 && $out == "hydrel batch: the header row is longer than 1 MiB" ]] ||
  fail "/dev/zero: status $status, '$out'"

out=$("$PROGRAM" batch liquid "$scratch" 2>&1)
[[ $? == 2 && $out == "hydrel batch: $scratch is a folder, not a line list" ]] || fail "folder: '$out'"

# JSON of bytes that are no UTF-8 still parses.
if command -v python3 >/dev/null; then
  "$PROGRAM" calc --json liquid "${liquid[@]}" $'line-description=Caf\xe9 \xc3\xa9 \xff' |
    python3 -c 'import json, sys; d = json.load(sys.stdin); assert d["inputs"]["line-description"] == "Caf\ufffd \u00e9 \ufffd", d' ||
    fail "calc --json is not valid UTF-8 JSON"
fi
echo "cli streams: ok"
