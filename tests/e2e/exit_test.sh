#!/usr/bin/env bash
# "Exit to DOS" ends the program with exit code 0 and gives the shell its
# screen back as it was; "/b" runs the same program in monochrome.
set -euo pipefail
source "$(dirname "$0")/tmux_lib.sh" "$1" exit

start_shell
keys "echo BEFORE-THE-PROGRAM" Enter
wait_for "BEFORE-THE-PROGRAM"
keys "'$PROGRAM' /b; echo \"exit status \$?\"" Enter
pass_title

# "Don't Exit" keeps the program running.
keys M-e
wait_for "Exit to DOS"
keys d
wait_gone "Exit to DOS"
wait_row 1 "$MAIN_BAR"

keys M-e
wait_for "Exit to DOS"
keys e
wait_for "exit status 0"
screen | grep -Fq "BEFORE-THE-PROGRAM" || fail "the shell's screen did not come back"
screen | grep -Fq "Constants" && fail "the menu bar is still on the screen"

# The terminal is in its normal mode again: typed text echoes.
keys "echo typed-after" Enter
wait_for "typed-after"
echo "PASS"
