# Shared helpers of the end-to-end scripts: one private tmux server per
# script, an 80 x 25 pane, and polling of the pane instead of fixed sleeps.
# Source it with the program path as $1 and a short script name as $2.

PROGRAM=${1:?usage: $0 path-to-hydrel}
# Exit status 77 tells the test runner that the script was skipped.
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed"
  exit 77
fi
PROGRAM=$(cd "$(dirname "$PROGRAM")" && pwd)/$(basename "$PROGRAM")
SOCKET="hydrel-$$-${2:-e2e}"
# Character-wise substrings of captured rows (box characters are UTF-8).
export LC_ALL=C.UTF-8
WORKDIR=$(mktemp -d)
# Seconds any one wait may take. Generous: under a loaded test run the
# script, tmux and the program each wait their turn for a processor.
TIMEOUT_S=${HYDREL_E2E_TIMEOUT:-30}

cleanup() {
  tmux -L "$SOCKET" kill-server >/dev/null 2>&1 || true
  rm -rf "$WORKDIR"
}
trap cleanup EXIT

tmx() { tmux -L "$SOCKET" "$@"; }

# Starts a bash shell in a detached 80 x 25 session, in the work folder,
# with a UTF-8 locale so that the box and shade characters come through.
start_shell() {
  tmx -f /dev/null new-session -d -s main -x 80 -y 25 \
    "cd '$WORKDIR' && env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color PS1='$ ' bash --norc --noprofile"
  tmx set-option -g status off >/dev/null
  tmx set-option -s escape-time 10 >/dev/null
  wait_for '$'
}

# Starts the program itself as the pane's command.
start_program() {
  tmx -f /dev/null new-session -d -s main -x 80 -y 25 \
    "cd '$WORKDIR' && env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color '$PROGRAM' $*; sleep 30"
  tmx set-option -g status off >/dev/null
  tmx set-option -s escape-time 10 >/dev/null
}

screen() { tmx capture-pane -p -t main; }
screen_row() { screen | sed -n "${1}p"; }
# Columns first..last (1-based) of screen row n.
screen_cols() {
  local row
  row=$(screen_row "$1")
  printf '%s' "${row:$(($2 - 1)):$(($3 - $2 + 1))}"
}

fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  screen >&2 || true
  exit 1
}

# Polls until the command succeeds; fails with the message after TIMEOUT_S.
#   wait_until MESSAGE COMMAND [ARGS...]
wait_until() {
  local message=$1 deadline=$((SECONDS + TIMEOUT_S))
  shift
  until "$@"; do
    ((SECONDS >= deadline)) && fail "$message"
    sleep 0.05
  done
}

# True when the pane shows the text (a grep -F pattern; a leading "re:" makes
# it an extended regular expression). The pane is captured whole before it is
# searched: grep -q leaving early must not make the capture fail.
screen_has() {
  local pattern=$1 shown
  shown=$(screen) || return 1
  if [[ $pattern == re:* ]]; then
    grep -Eq -- "${pattern#re:}" <<<"$shown"
  else
    grep -Fq -- "$pattern" <<<"$shown"
  fi
}
screen_lacks() { local shown; shown=$(screen) && ! grep -Fq -- "$1" <<<"$shown"; }
row_is() { [[ "$(screen_row "$1" | sed 's/ *$//')" == "$2" ]]; }

# Waits until the pane shows the text (as screen_has takes it).
wait_for() { wait_until "timed out waiting for: $1" screen_has "$1"; }

# Waits until the pane no longer shows the text.
wait_gone() { wait_until "timed out waiting for text to go: $1" screen_lacks "$1"; }

# Waits until screen row n (1-based) is exactly the text, blanks trimmed at the right.
wait_row() { wait_until "row $1 is not: '$2'" row_is "$1" "$2"; }

# Prints what the command prints once two runs of it a little apart agree:
# the screen has stopped changing. For a picture taken before the keys whose
# effect is compared with it.
settled() {
  local last now deadline=$((SECONDS + TIMEOUT_S))
  last=$("$@")
  while :; do
    sleep 0.3
    now=$("$@")
    [[ "$now" == "$last" ]] && break
    ((SECONDS >= deadline)) && fail "the screen did not settle"
    last=$now
  done
  printf '%s\n' "$now"
}

keys() { tmx send-keys -t main "$@"; }

# Resizes the window and waits until the program has taken the new size in:
# the pane's terminal has it (tmux may apply it a little later), then the
# clock on row 25 moves on, which it does only in a pass of the program's
# loop, after the one that read the resize. A screen that looks the same at
# either size tells nothing; and two resizes read at once make the program
# drop the input waiting, as a user who did not see the screen typed it.
resize_settled() {
  local w=$1 h=$2 tty clock
  tmx resize-window -t main -x "$w" -y "$h"
  tty=$(tmx display-message -p -t main '#{pane_tty}')
  wait_until "the terminal did not become $w x $h" tty_size_is "$tty" "$h $w"
  clock=$(screen_cols 25 73 80)
  wait_until "the clock did not move on after the resize to $w x $h" clock_is_not "$clock"
}
tty_size_is() { [[ "$(stty -F "$1" size 2>/dev/null)" == "$2" ]]; }
clock_is_not() { [[ "$(screen_cols 25 73 80)" != "$1" ]]; }

MAIN_BAR="   Constants    Units    Vapour    Liquid    Multi Phase    Exit"
HINT_AT_REST="Hold the [Alt] key down and then press the first letter of the desired menu."

# From the main menu to the liquid sheet, the cursor on its line description.
open_liquid_sheet() {
  keys M-l
  wait_for "Fanning Method"
  keys Enter
  wait_for "Volume Flow Rate"
}

# The liquid sheet from the main menu, calculated for 100 USGPM through
# 2.067 in of a liquid of specific gravity 1 and 1 cp. The sheet opens on the
# line description; the inputs follow it.
liquid_sheet() {
  open_liquid_sheet
  keys Down 1 0 0 Enter 2 . 0 6 7 Enter 1 Enter 1 Enter
  wait_for "153000  Turbulent"
}

# Title panel, then any key, then the main menu.
pass_title() {
  wait_for "PRESS any KEY to CONTINUE"
  keys x
  wait_for "$HINT_AT_REST"
  wait_row 1 "$MAIN_BAR"
}

