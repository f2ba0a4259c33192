# Helpers of the terminal_*_test.sh scripts: the program started from a
# shell in the pane (so that the shell is there to judge the terminal after
# the program has gone), its process id, and the check that the terminal is
# intact. Source it after tmux_lib.sh.

# The pane's terminal modes as tmux tracks them (1 on, 0 off).
pane_flag() { tmx display-message -p -t main "#{$1}"; }

# Starts the program from the shell; PID is its process id (sh execs it).
# PROGRAM_ENV holds assignments for the program's environment.
# The command is alone on its line: a list after it would be cut short by
# Ctrl+C and run on at once after Ctrl+Z.
run_program() {
  rm -f "$WORKDIR/pid"
  keys "env ${PROGRAM_ENV:-} sh -c 'echo \$\$ > pid; exec \"\$0\" \"\$@\"' '$PROGRAM' $*" Enter
  local deadline=$((SECONDS + TIMEOUT_S))
  while [[ ! -s "$WORKDIR/pid" ]]; do
    ((SECONDS >= deadline)) && fail "the program did not start"
    sleep 0.05
  done
  PID=$(cat "$WORKDIR/pid")
  pass_title
}

# Waits until the program has ended, then has the shell tell its exit status;
# $1 is the status expected.
expect_exit_status() {
  local deadline=$((SECONDS + TIMEOUT_S))
  while kill -0 "$PID" 2>/dev/null; do
    ((SECONDS >= deadline)) && fail "the program did not end"
    sleep 0.05
  done
  keys "echo \"exit status \$?\"" Enter
  wait_for "re:^exit status $1\$"
}

# While the program runs, the pane is in the modes it set: this proves that
# the checks below would see a terminal left in them.
expect_program_modes() {
  [[ "$(pane_flag alternate_on)" == 1 ]] || fail "$1: the program is not on the alternate screen"
  [[ "$(pane_flag mouse_sgr_flag)" == 1 ]] || fail "$1: the program has no SGR mouse reports"
  [[ "$(pane_flag wrap_flag)" == 0 ]] || fail "$1: the program left autowrap on"
  [[ "$(pane_flag cursor_flag)" == 0 ]] || fail "$1: the cursor shows at the main menu"
}

# The shell has the terminal back as it was before the program: the normal
# screen with what was on it, the cursor shown, autowrap on, no mouse
# reports, no keypad mode, the line discipline with echo and canonical
# input, and typed commands echo and run. $1 names the case, $2 is a text
# that was on the screen before the program started.
expect_terminal_intact() {
  local what=$1 before=$2
  wait_for "$ "
  [[ "$(pane_flag alternate_on)" == 0 ]] || fail "$what: the alternate screen is still on"
  screen_has "$before" || fail "$what: the shell's screen did not come back"
  [[ "$(pane_flag cursor_flag)" == 1 ]] || fail "$what: the cursor is hidden"
  [[ "$(pane_flag wrap_flag)" == 1 ]] || fail "$what: autowrap is off"
  local flag
  for flag in mouse_any_flag mouse_button_flag mouse_standard_flag mouse_sgr_flag mouse_all_flag \
              keypad_flag keypad_cursor_flag insert_flag origin_flag; do
    [[ "$(pane_flag $flag)" == 0 ]] || fail "$what: $flag is still set"
  done
  # The modes of the line discipline, one word each: "echo" or "-echo".
  # The marker is typed as :mo""des so that only the command's output shows
  # ":modes", never the command line while it waits to run (it wraps, and its
  # second row would pass for the output).
  keys "clear; stty -a | tr ' ;' '\n\n' | grep -Ex -- '-?(echo|icanon|isig|icrnl|opost|ixon)' | sort | tr '\n' ' '; echo :mo\"\"des" Enter
  wait_for ":modes"
  local modes
  modes=$(screen | grep -F ":modes" | grep -v "stty" | head -1)
  local mode
  for mode in echo icanon isig icrnl opost; do
    [[ " $modes " == *" $mode "* ]] || fail "$what: the terminal mode $mode is not back (stty: $modes)"
  done
  # Typed text echoes and a command runs.
  keys "clear" Enter
  wait_gone ":modes"
  keys "echo ok-$what"
  wait_for "echo ok-$what"
  keys Enter
  wait_for "re:^ok-$what\$"
}
