#!/usr/bin/env bash
# A liquid line calculated in a real terminal and printed twice into a report
# file chosen with Print / "Destination  " / "File   ": the file holds one
# header and two blocks, byte for byte, after the program has ended.
set -euo pipefail
source "$(dirname "$0")/tmux_lib.sh" "$1" report

# Waits until the report file holds at least n lines.
wait_lines() {
  local n=$1 deadline=$((SECONDS + TIMEOUT_S))
  while (($(cat "$WORKDIR/REPORT1.prn" 2>/dev/null | wc -l) < n)); do
    ((SECONDS >= deadline)) && fail "the report file did not reach $n lines"
    sleep 0.05
  done
}

date_before=$(LC_ALL=C date +'%d %b %y')
start_program
pass_title

open_liquid_sheet
tmx send-keys -t main -l "Crude to tank 5"
keys Enter 1 0 0 Enter 2 . 0 6 7 Enter 1 Enter 1 Enter
wait_for "153000  Turbulent"

# Print / Destination: the list, then "File   " and the name prompt.
keys M-p
wait_for "Change Header"
keys d
wait_for "Printer"
keys Down Enter
wait_for "Enter the File Name (without extension):"
keys r e p o r t 1 Enter
wait_for "Print to File - REPORT1.prn"
wait_gone "Enter the File Name"
[[ -f "$WORKDIR/REPORT1.prn" && ! -s "$WORKDIR/REPORT1.prn" ]] || fail "REPORT1.prn not created empty"

# "Go           " twice; the Print pull-down opens again after each.
wait_for "Change Header"
keys g
wait_lines 21
wait_for "Change Header"
keys g
wait_lines 35

keys Escape
wait_gone "Change Header"
keys M-q
wait_for "Quit to Main Menu"
keys q
wait_row 1 "$MAIN_BAR"
keys M-e
wait_for "Exit to DOS"
keys e
wait_gone "Exit to DOS"
date_after=$(LC_ALL=C date +'%d %b %y')

# The expected text: header (the header dialog was never opened, so its
# three lines are the ten-blank indent alone), then the block twice.
line() { printf '%s\r\n' "$1"; }
header() {
  line "$(printf '%.0s*' {1..70})"
  line "          "
  line "          "
  line "          "
  line "Date             : $1"
  line "$(printf '%.0s*' {1..70})"
  line ""
}
block() {
  line "Line Description                        .... Crude to tank 5     "
  line "Volume Flow Rate              USGPM     .... 100.0"
  line "Pipe Diameter                 in        .... 2.0670"
  line "Specific Gravity                        .... 1.0000"
  line "Liquid Viscosity              cp        .... 1.0000"
  line "Roughness                     ft        .... 0.00015"
  line "Atmospheric Pressure          psia      .... 14.70"
  line ""
  line "Reynolds Number                         .... 153000  Turbulent"
  line "Pressure Drop                 psi/100ft .... 7.48"
  line "Velocity                      ft/s      .... 9.56"
  line ""
  line "$(printf '%.0s-' {1..70})"
  line ""
}
report() { header "$1"; block; block; }

report "$date_before" >"$WORKDIR/expected.prn"
if ! cmp -s "$WORKDIR/expected.prn" "$WORKDIR/REPORT1.prn"; then
  report "$date_after" >"$WORKDIR/expected.prn"  # the date may have turned at midnight
  if ! cmp -s "$WORKDIR/expected.prn" "$WORKDIR/REPORT1.prn"; then
    diff <(cat -A "$WORKDIR/expected.prn") <(cat -A "$WORKDIR/REPORT1.prn") >&2 || true
    fail "REPORT1.prn differs from the expected report"
  fi
fi
# Nothing but the report file was written.
[[ "$(cd "$WORKDIR" && ls | grep -v '^expected.prn$')" == "REPORT1.prn" ]] || fail "other files written"
echo "PASS"
