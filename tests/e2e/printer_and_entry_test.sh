#!/usr/bin/env bash
# In a real terminal: a printer file named by HYDREL_PRINTER that is not
# there yet is created by the first report with its exact bytes; 100 USGPM
# toggles to 22.71 m^3/h; 150 typed on the pipe diameter is refused past its
# integer positions at once and commits 15; a case chosen after a sheet left
# on a lower line takes the first text on its description line; after a
# printer block that failed, the first block in a new file has its header.
set -euo pipefail
source "$(dirname "$0")/tmux_lib.sh" "$1" printer

line() { printf '%s\r\n' "$1"; }
stars=$(printf '%.0s*' {1..70})
dashes=$(printf '%.0s-' {1..70})
# The printer's block: five blanks of margin, the header rows without it.
printer_report() {
  line "     $stars"
  line "          "
  line "          "
  line "          "
  line "     Date             : $1"
  line "     $stars"
  line ""
  line "     Line Description                        .... $(printf '%20s' '')"
  line "     Volume Flow Rate              USGPM     .... 100.0"
  line "     Pipe Diameter                 in        .... 2.0670"
  line "     Specific Gravity                        .... 1.0000"
  line "     Liquid Viscosity              cp        .... 1.0000"
  line "     Roughness                     ft        .... 0.00015"
  line "     Atmospheric Pressure          psia      .... 14.70"
  line "     "
  line "     Reynolds Number                         .... 153000  Turbulent"
  line "     Pressure Drop                 psi/100ft .... 7.48"
  line "     Velocity                      ft/s      .... 9.56"
  line ""
  line "     $dashes"
  line ""
}

# Waits until the file holds a whole block, header included: 21 lines.
# Short of them at the time limit, the comparison that follows tells what
# the file holds.
wait_file() {
  local path=$1 deadline=$((SECONDS + TIMEOUT_S))
  until (($(cat "$path" 2>/dev/null | wc -l) >= 21)); do
    [[ -s "$path" ]] || ((SECONDS < deadline)) || fail "$path was not written"
    ((SECONDS >= deadline)) && return 0
    sleep 0.05
  done
}

# Starts the program, calculates the liquid sheet and prints it with "Go".
print_liquid_sheet() {
  start_program
  pass_title
  liquid_sheet
  keys M-p
  wait_for "Change Header"
  keys g
}

# ---- A new printer file, the unit toggle, the diameter and the start row.
printer="$WORKDIR/printer.txt"
export HYDREL_PRINTER="$printer"
date_before=$(LC_ALL=C date +'%d %b %y')
print_liquid_sheet
wait_file "$printer"
[[ -f "$printer" && ! -L "$printer" ]] || fail "the printer file is not a regular file"
printer_report "$date_before" >"$WORKDIR/expected.txt"
if ! cmp -s "$WORKDIR/expected.txt" "$printer"; then
  printer_report "$(LC_ALL=C date +'%d %b %y')" >"$WORKDIR/expected.txt"
  cmp -s "$WORKDIR/expected.txt" "$printer" || {
    diff <(cat -A "$WORKDIR/expected.txt") <(cat -A "$printer") >&2 || true
    fail "the printer file does not hold the report"
  }
fi
keys Escape
wait_gone "Change Header"

keys M-u
wait_for "Toggle Units"
keys Enter
wait_for re:'Volume Flow Rate +m\^3/h +\.\.\.\.  22\.71 '

# The sheet opens again on the row it was left on (the description).
keys Down Down
keys 1 5 0
wait_for re:'Pipe Diameter .*Outside Range'
[[ "$(screen_cols 8 62 74)" == "Outside Range" ]] || fail "the message is not at column 62"
keys Enter
wait_gone "Outside Range"
[[ "$(screen_cols 8 50 56)" == "15     " ]] || fail "150 did not commit 15"

# Left on the Specific Gravity row: the next case starts on its description.
keys M-q
wait_for "Quit to Main Menu"
keys q
wait_row 1 "$MAIN_BAR"
keys M-m
wait_for "Liquid / Vapour"
keys a
wait_for "Surface Tension"
keys F L A R E
wait_for re:'Line Description .*\.\.\.\.  FLARE'
tmx kill-server
# A server of its own for the second run: a new one on the old socket can
# race the old one's exit.
SOCKET="$SOCKET-2"

# ---- A printer block that failed, then a newly chosen file.
export HYDREL_PRINTER=/dev/full
print_liquid_sheet
wait_for "Report could not be written to PRN"
keys x
wait_gone "Report could not be written to PRN"
wait_for "Change Header"
keys d
wait_for "Printer"
keys Down Enter
wait_for "Enter the File Name (without extension):"
keys a f t e r Enter
wait_for "Print to File - AFTER.prn"
wait_for "Change Header"
keys g
wait_file "$WORKDIR/AFTER.prn"
head -c 72 "$WORKDIR/AFTER.prn" | cmp -s - <(printf '%s\r\n' "$stars") ||
  fail "the first block in the new file has no header"
echo "PASS"
