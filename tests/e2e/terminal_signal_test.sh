#!/usr/bin/env bash
# A program ended by a signal gives the terminal back intact first: SIGTERM
# and SIGHUP sent to it, Ctrl+C typed in it, and a crash (SIGSEGV). Each run
# ends with the signal's own exit status, and the shell works after each.
set -euo pipefail
source "$(dirname "$0")/tmux_lib.sh" "$1" term-signal
source "$(dirname "$0")/terminal_lib.sh"

start_shell
keys "ulimit -c 0; echo shell-before-signals" Enter
wait_for "shell-before-signals"

# name, how it is sent, exit status the shell reports (128 + the number)
for run in "term kill 143" "hup kill 129" "int ctrl-c 130" "segv kill 139"; do
  read -r name how status <<<"$run"
  keys "clear; echo shell-before-$name" Enter
  wait_for "re:^shell-before-$name"
  # In a sanitizer build the sanitizer would take the crash signal before
  # the program's own handler: let the program have it.
  PROGRAM_ENV=
  [[ $name == segv ]] && PROGRAM_ENV="ASAN_OPTIONS=handle_segv=0:handle_abort=0"
  run_program
  # A pull-down open, so that the screen has something to take back.
  keys M-v
  wait_for "Non Compressible - density known"
  expect_program_modes "$name"
  if [[ $how == kill ]]; then
    kill -s "${name^^}" "$PID"
  else
    keys C-c
  fi
  expect_exit_status "$status"
  expect_terminal_intact "$name" "shell-before-$name"
done
echo "PASS"
