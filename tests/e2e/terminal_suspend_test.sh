#!/usr/bin/env bash
# Ctrl+Z stops the program with the terminal given back to the shell; `fg`
# resumes it with the whole screen drawn again as it was, and the program
# goes on working to a clean exit.
set -euo pipefail
source "$(dirname "$0")/tmux_lib.sh" "$1" term-suspend
source "$(dirname "$0")/terminal_lib.sh"

start_shell
keys "echo shell-before-suspend" Enter
wait_for "shell-before-suspend"
run_program
keys M-v
wait_for "Isothermal - Downstream pressure known"
keys Down
expect_program_modes "before suspending"

keys C-z
wait_for "Stopped"
expect_terminal_intact suspended "shell-before-suspend"

# A few screens of shell output, so that nothing of the program's screen is
# left to show unless it is drawn again.
keys "clear; seq 1 60" Enter
wait_for "re:^60$"
keys "fg" Enter
wait_row 1 "$MAIN_BAR"
wait_for "Non Compressible - density known"
wait_for "Isothermal - Downstream pressure known"
wait_for "  Use [Arrow] keys to navigate  -  [Enter] to select  -  [Esc] to leave menu"
screen_has 're:^(5[0-9]|60)$' && fail "shell output is still on the program's screen"
expect_program_modes "after fg"

# The program still answers: the pull-down closes and the program ends.
keys Escape
wait_gone "Non Compressible - density known"
keys M-e
wait_for "Exit to DOS"
keys e
expect_exit_status 0
expect_terminal_intact resumed "$ fg"
echo "PASS"
