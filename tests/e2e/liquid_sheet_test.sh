#!/usr/bin/env bash
# A liquid line calculated on its sheet in a real terminal, and back to the
# main menu with "Quit to Main Menu".
set -euo pipefail
source "$(dirname "$0")/tmux_lib.sh" "$1" liquid

start_program
pass_title

liquid_sheet
wait_for re:'Pressure Drop .*\.\.\.\.  7\.48 '
wait_for re:'Velocity .*\.\.\.\.  9\.56 '
[[ "$(screen_row 1)" == *"Constants    Units    Print  Quit"* ]] || fail "sheet menu bar"

keys M-q
wait_for "Quit to Main Menu"
keys q
wait_gone "Volume Flow Rate"
wait_row 1 "$MAIN_BAR"
wait_for "$HINT_AT_REST"
for r in 2 6 12 23; do
  [[ "$(screen_row $r | tr -d ' ')" == "" ]] || fail "row $r not cleared"
done
echo "PASS"
