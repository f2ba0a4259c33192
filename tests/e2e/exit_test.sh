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

# "/b": the help box is black on light grey instead of blue on cyan.
keys M-l
wait_for "Fanning Method"
keys F1
wait_for "Colebrook"
[[ "$(tmx capture-pane -p -e -t main | sed -n 14p)" == *$'\e[30m\e[47m╔═'* ]] ||
  fail "the help box is not in monochrome colours"
keys x
wait_gone "Colebrook"
keys Escape
wait_gone "Fanning Method"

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
screen_has "BEFORE-THE-PROGRAM" || fail "the shell's screen did not come back"
screen_has "Constants" && fail "the menu bar is still on the screen"

# The terminal is in its normal mode again: typed text echoes.
keys "echo typed-after" Enter
wait_for "typed-after"
echo "PASS"
