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
TIMEOUT_S=${HYDREL_E2E_TIMEOUT:-10}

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

# Waits until the pane shows the fixed text (a grep -F pattern; a leading
# "re:" makes it an extended regular expression).
wait_for() {
  local pattern=$1 deadline=$((SECONDS + TIMEOUT_S))
  while :; do
    if [[ $pattern == re:* ]]; then
      screen | grep -Eq -- "${pattern#re:}" && return 0
    else
      screen | grep -Fq -- "$pattern" && return 0
    fi
    ((SECONDS >= deadline)) && fail "timed out waiting for: $pattern"
    sleep 0.05
  done
}

# Waits until the pane no longer shows the text.
wait_gone() {
  local pattern=$1 deadline=$((SECONDS + TIMEOUT_S))
  while screen | grep -Fq -- "$pattern"; do
    ((SECONDS >= deadline)) && fail "timed out waiting for text to go: $pattern"
    sleep 0.05
  done
}

# Waits until screen row n (1-based) is exactly the text, blanks trimmed at the right.
wait_row() {
  local n=$1 text=$2 deadline=$((SECONDS + TIMEOUT_S))
  while [[ "$(screen_row "$n" | sed 's/ *$//')" != "$text" ]]; do
    ((SECONDS >= deadline)) && fail "row $n is not: '$text'"
    sleep 0.05
  done
}

keys() { tmx send-keys -t main "$@"; }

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

