#!/usr/bin/env bash
# After "Exit to DOS" the shell gets its terminal back intact: the normal
# screen with its old text, the cursor, autowrap, no mouse reports, echo and
# canonical input.
set -euo pipefail
source "$(dirname "$0")/tmux_lib.sh" "$1" term-exit
source "$(dirname "$0")/terminal_lib.sh"

start_shell
keys "echo shell-before-exit" Enter
wait_for "shell-before-exit"
run_program
expect_program_modes "exit"

keys M-e
wait_for "Exit to DOS"
keys e
expect_exit_status 0
expect_terminal_intact exit "shell-before-exit"
echo "PASS"
