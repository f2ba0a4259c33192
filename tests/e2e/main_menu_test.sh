#!/usr/bin/env bash
# The title panel, the main menu bar and its pull-downs in a real terminal:
# Alt chords, F10 navigation and the "Units" switch.
set -euo pipefail
source "$(dirname "$0")/tmux_lib.sh" "$1" menu

start_program
wait_for "PRESS any KEY to CONTINUE"
wait_for " Hydrel "
wait_for "11 January 1992 version."
# The panel's frame: columns 25 to 54 of rows 2 to 23.
[[ "$(screen_cols 2 25 54)" == "╔════════════════════════════╗" ]] || fail "panel top frame"
[[ "$(screen_cols 23 25 54)" == "╚═PRESS any KEY to CONTINUE══╝" ]] || fail "prompt in the bottom frame"
[[ "$(screen_cols 1 1 24)" == "░░░░░░░░░░░░░░░░░░░░░░░░" ]] || fail "shaded background"

keys x
wait_for "$HINT_AT_REST"
wait_row 1 "$MAIN_BAR"
[[ "$(screen_row 12 | tr -d ' ')" == "" ]] || fail "work area not empty"

# Alt+V opens the Vapour pull-down; Esc closes it.
keys M-v
wait_for "Non Compressible - density known"
wait_for "Isothermal - Downstream pressure known"
wait_for "  Use [Arrow] keys to navigate  -  [Enter] to select  -  [Esc] to leave menu"
wait_for " [F1] = Help/Info.  "
keys Escape
wait_gone "Non Compressible - density known"
wait_for "$HINT_AT_REST"

# F10 taps the bar into navigation mode; Right, Right, Enter opens the third
# pull-down, which is Vapour again.
keys F10
keys Right Right Enter
wait_for "Isothermal - Upstream pressure known"
# Down over the separator, then F1 shows the method's help box from row 14;
# any key removes it.
keys Down F1
wait_for "H. Y. Mak"
[[ "$(screen_cols 14 7 8)" == "╔═" ]] || fail "help box top frame on row 14"
keys x
wait_gone "H. Y. Mak"
wait_for "Isothermal - Upstream pressure known"
keys Escape
wait_gone "Isothermal - Upstream pressure known"

# Alt+U, then "Metric": the constants window shows the Metric units.
keys M-u
wait_for "Imperial"
keys m
wait_gone "Imperial"
keys M-c
wait_for "Change Constants"
keys Enter
wait_for "kPa(a)"
wait_for "101.35"
keys Escape
wait_gone "kPa(a)"

echo "PASS"
