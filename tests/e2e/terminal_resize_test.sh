#!/usr/bin/env bash
# A window smaller than 80 x 25 shows a short notice instead of the screen
# and keeps the keys typed meanwhile from acting; enlarged again, the screen
# comes back as it was. A larger window shows the screen at the top left.
set -euo pipefail
source "$(dirname "$0")/tmux_lib.sh" "$1" term-resize
source "$(dirname "$0")/terminal_lib.sh"

start_shell
keys "echo shell-before-resize" Enter
wait_for "shell-before-resize"
run_program
keys M-l
wait_for "Fanning Method"

# Too narrow, then too short.
tmx resize-window -t main -x 60 -y 25
wait_for "Hydrel needs 80 x 25, now 60 x 25"
screen_has "Fanning Method" && fail "the screen is still drawn in a 60-column window"
tmx resize-window -t main -x 80 -y 20
wait_for "Hydrel needs 80 x 25, now 80 x 20"

# Enlarged again: the pull-down is back where it was.
tmx resize-window -t main -x 80 -y 25
wait_row 1 "$MAIN_BAR"
wait_for "Fanning Method"
screen_has "Hydrel needs" && fail "the notice stayed after the window was enlarged"
expect_program_modes "after the resize"

# Larger than needed: the screen at the top left, the rest blank.
resize_settled 100 30
wait_for "Fanning Method"
wait_row 1 "$MAIN_BAR"
[[ "$(screen_row 30 | tr -d ' ')" == "" ]] || fail "row 30 of a larger window is not blank"
tmx resize-window -t main -x 80 -y 25
wait_row 1 "$MAIN_BAR"

# The program still answers, and ends cleanly.
keys Escape
wait_gone "Fanning Method"
keys M-e
wait_for "Exit to DOS"
keys e
expect_exit_status 0
expect_terminal_intact resize "shell-before-resize"
echo "PASS"
