#!/usr/bin/env bash
# Drives a program in a real terminal (tmux, 80x43, an interactive bash) and
# checks what a user at a keyboard sees: the colour at start, keys answered
# without Enter and not shown, each introduction page on a cleared screen,
# line editing, whole runs, keys typed ahead, Ctrl-D, the terminal restored
# however the program ends, Ctrl-Z and fg, and no CPU used while waiting.
# Usage: terminal_test.sh PROGRAM SCENARIO   (scenarios: see the end)
set -uo pipefail

program=$(realpath "$1")
scenario=$2
name=$(basename "$program")
# Each server gets a socket of its own, inside the test's own folder: a
# server just told to quit may still hold its socket for a moment, and a new
# session on that socket would die with it. Each start gets a folder of its
# own too, for the terminal modes read before and after.
servers=0
work=$(mktemp -d)
socket="$work/tmux-$servers"
run="$work/run-$servers"
tmux_() { tmux -S "$socket" -f /dev/null "$@"; }
# Ends the current server and waits until its process is gone, so that
# nothing of it outlives the test or writes into its folder afterwards.
kill_server() {
  local pid
  pid=$(tmux_ display -p '#{pid}' 2>/dev/null)
  tmux_ kill-server 2>/dev/null
  [[ "$pid" =~ ^[0-9]+$ ]] || return 0
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.02
  done
}
cleanup() { kill_server; rm -rf "$work"; }
trap cleanup EXIT

screen() { tmux_ capture-pane -p; }
history() { tmux_ capture-pane -p -S -; }
fail() {
  echo "FAIL ($scenario): $*"
  echo "--- screen ---"
  screen
  exit 1
}

# Waits until the screen (or, with "history", the scrollback too) shows the
# text as a fixed string; at most 30 s, for a loaded machine. With "line",
# a line must be exactly the text: a marker the shell echoes, never the
# command line that asked for it.
wait_for() {
  local source=screen whole=()
  [[ "$1" == history ]] && { source=history; shift; }
  [[ "$1" == line ]] && { whole=(-x); shift; }
  for _ in $(seq 600); do
    $source | grep -qF "${whole[@]}" -- "$1" && return 0
    sleep 0.05
  done
  fail "never showed: $1"
}

keys() { tmux_ send-keys "$@"; }

# An interactive shell in the pane, ready for a command line: keys sent
# before it shows its prompt could be lost while it sets up the terminal.
# It keeps no history file, which it would write as the server ends.
start_shell() {
  servers=$((servers + 1))
  socket="$work/tmux-$servers"
  run="$work/run-$servers"
  mkdir "$run"
  tmux_ new-session -d -x 80 -y 43 \
    "env -i PATH=$PATH TERM=tmux-256color HOME=$work HISTFILE= PS1='$ ' bash --norc --noprofile -i"
  tmux_ set-option -t 0 status off >/dev/null
  wait_for "$"
}

# Waits until the program has the terminal in its own mode: keys one at a
# time, without echo.
wait_raw() {
  local tty
  tty=$(tmux_ display -p '#{pane_tty}')
  for _ in $(seq 600); do
    stty -F "$tty" -a 2>/dev/null | grep -qw -- -icanon && return 0
    sleep 0.05
  done
  fail "the program never set its terminal mode"
}

# Starts, in an interactive shell, the program between two readings of the
# terminal's modes; the exit status is printed afterwards, on a line of its
# own, since a program ended by a signal leaves the cursor on its row. The inner shell
# traps SIGINT so that a Ctrl-C which ends the program does not also end
# the list of commands around it, and allows no core file, which SIGQUIT
# would leave behind.
start() {
  start_shell
  keys "bash -c 'trap : INT; ulimit -c 0; stty -g >$run/before; $program; printf \"\\nstatus=%s\\n\" \$?; stty -g >$run/after; echo AFTER'" Enter
  wait_for "REASONS FOR UPDATING PROGRAM TO VERSION"
  wait_raw
}

# The program runs under the inner shell, which runs under the pane's shell.
program_pid() {
  local inner
  inner=$(pgrep -P "$(tmux_ display -p '#{pane_pid}')" -x bash)
  pgrep -P "$inner" -x "$name"
}

# The process id of the running program, in the variable named by $1.
find_program() {
  local found
  found=$(program_pid)
  [[ "$found" =~ ^[0-9]+$ ]] || fail "no single $name process under the shell: '$found'"
  printf -v "$1" %s "$found"
}

# Sets the variable named by $1 to one field of the program's /proc/PID/io
# ("rchar", "wchar"): the bytes it has read or written so far.
io_bytes() {
  local bytes
  bytes=$(awk -v field="$3:" '$1 == field {print $2}' "/proc/$2/io" 2>/dev/null)
  [[ "$bytes" =~ ^[0-9]+$ ]] || fail "cannot read $3 of process $2"
  printf -v "$1" %s "$bytes"
}

# Waits until the program has read at least BYTES bytes in all and sleeps,
# waiting for more: what it read is handled, and all it wrote in answer
# (output is flushed before every read) has been written.
wait_reading() {
  local pid=$1 bytes=$2 read state
  for _ in $(seq 600); do
    io_bytes read "$pid" rchar
    state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)
    ((read >= bytes)) && [[ "$state" == S ]] && return 0
    sleep 0.05
  done
  fail "the program never read $bytes bytes in all and waited"
}

# Sets the variable named by $1 to the CPU time the program has used so
# far, in clock ticks.
cpu_ticks() {
  local ticks
  ticks=$(awk '{print $14 + $15}' "/proc/$2/stat" 2>/dev/null)
  [[ "$ticks" =~ ^[0-9]+$ ]] || fail "cannot read the CPU time of process $2"
  printf -v "$1" %s "$ticks"
}

# What the scrollback shows from the end of the first line that starts with
# FROM up to the line TO, blank lines left out; status 2 when no line starts
# with FROM.
shown_between() {
  history | awk -v from="$1" -v to="$2" '
    !on && index($0, from) == 1 { on = 1; $0 = substr($0, length(from) + 1) }
    on && $0 == to { exit }
    on && NF { print }
    END { if (!on) exit 2 }'
}

# The program has ended with this status and left the terminal as found:
# the same modes, and the default colour for what the shell writes next.
expect_end() {
  wait_for history line "status=$1"
  wait_for history line "AFTER"
  cmp -s "$run/before" "$run/after" || fail "terminal modes not restored"
  local last_colour
  last_colour=$(tmux_ capture-pane -e -p -S - | sed -n '/^status=[0-9]/,$p' | grep -o $'\e\\[[0-9;]*m' | tail -1)
  [[ -z "$last_colour" || "$last_colour" == $'\e[0m' || "$last_colour" == $'\e[39m' ]] ||
    fail "colour not reset after the program ($(printf %q "$last_colour"))"
  if tmux_ capture-pane -e -p -S - | sed -n '/^status=[0-9]/,$p' | grep -q $'\e\\[95m'; then
    fail "the shell writes in the program's colour"
  fi
}

skip_to_inputs() {
  keys S
  wait_for "INITIAL DEFAULTS:"
  wait_for "Projectile Diameter (Inches):"
}

# The answers of a single-plate run after the diameter: the plate choice is
# a key, the rest are lines.
single_plate_answers() {
  keys Enter
  wait_for "(Y/N)?"
  keys y
  wait_for "(Y/N)? Yes"
  keys 1.5 Enter Enter Enter 1000 Enter Enter Enter
  wait_for "Run Again (Y/N)?"
}

scenario_first_pages() {
  start
  tmux_ capture-pane -e -p | grep -q $'\e\\[95m' || fail "text colour 13 not set"
  screen | head -1 | grep -qF "*** " || fail "title not on the first row"
  # The first-page question, the top line of the first introduction page,
  # the page count and the page-end prompts (one for all pages but the
  # last, one for the last).
  local question="REASONS FOR UPDATING PROGRAM TO VERSION 3.0: To Begin Inputs Type S Else Type C"
  local first_top="REASONS FOR UPDATING PROGRAM TO VERSION 3.0:"
  local pages=6
  local prompts=("****>>>> Type C To Continue"
                 "****>>>> This Was Last Introduction Page.  Type C to Start Inputs.")
  if [[ "$name" == tessary ]]; then
    question="REASONS FOR UPDATING PROGRAM TO VERSION 2.0: (To Skip This Type S, Else Type C)"
    first_top="REASONS FOR UPDATING PROGRAM TO VERSION 2.0:"
    pages=1
    prompts=("****>>>> End of Introduction Page.  Type C to Start Inputs.")
  fi
  wait_for "$question"
  # Keys the first page does not know, then C. The page turn that C brings
  # shows that the keys before it have been handled; the clear keeps the
  # first page in the scrollback, where an echo of them would stand below
  # the question (as "x7").
  keys x 7 Enter
  keys C
  for ((page = 1; page <= pages; ++page)); do
    local prompt=${prompts[0]}
    ((page == pages)) && prompt=${prompts[-1]}
    wait_for "$prompt"
    local top
    top=$(screen | head -1)
    [[ $page -gt 1 || "$top" == "$first_top" ]] || fail "page $page does not start on a cleared screen: $top"
    if ((page == 1)); then
      local shown
      shown=$(shown_between "$question" "$first_top") || fail "the first page is not in the scrollback"
      [[ -z "$shown" ]] || fail "keys shown on the first page: $shown"
    fi
    screen | grep -q "Plate Quality" && fail "page $page shows the defaults"
    keys S  # not an answer once the pages have begun
    sleep 0.1
    keys c
    if ((page < pages)); then
      for _ in $(seq 200); do [[ "$(screen | head -1)" != "$top" ]] && break; sleep 0.05; done
      [[ "$(screen | head -1)" != "$top" ]] || fail "page $page did not turn"
    fi
  done
  wait_for "INITIAL DEFAULTS:"
  [[ "$(screen | head -1)" == "INITIAL DEFAULTS:" ]] || fail "defaults page not on a cleared screen"
  # S and c came right after a prompt; an echo of them would have joined
  # its line ("Type C To ContinueSc") before the page was cleared. Only the
  # prompts start with these marks.
  local changed
  changed=$(history | grep -F '****>>>>' | grep -vxF -e "${prompts[0]}" -e "${prompts[-1]}")
  [[ -z "$changed" ]] || fail "keys shown after a page-end prompt: $changed"
  keys C-d
  expect_end 1
}

scenario_single_plate() {
  start
  skip_to_inputs
  # The next prompt shows that all three keys have been handled; the line
  # above it must then read 2.5 alone (the screen shows 2.57 while the
  # Backspace is still on its way, and a lost one leaves it there).
  keys 2.57 BSpace Enter
  wait_for "Projectile Total Weight (Pounds):"
  screen | grep -qxF "Projectile Diameter (Inches): 2.5" || fail "Backspace did not erase"
  single_plate_answers
  history | grep -qF "Plate Thickness (Calibers): .6" || fail "calibers line missing"
  history | grep -qF "Navy Ballistic Limit =" || fail "report missing"
  keys y
  wait_for "Run Again (Y/N)? Yes"
  wait_for "Projectile Diameter (Inches):"
  keys Enter
  wait_for "Projectile Diameter Used is 2.5 inches"
  single_plate_answers
  keys n
  expect_end 0
}

scenario_multi_plate() {
  start
  skip_to_inputs
  keys Enter Enter
  wait_for "(Y/N)?"
  keys n
  wait_for "(Y/N)? No"
  keys 0.1 Enter 0.2 Enter 0.002 Enter Enter Enter 1000 Enter Enter Enter
  wait_for "TYPE C TO CONTINUE"
  screen | grep -qF "T/D= .15 " && fail "the table ran past row 25 before the pause"
  local pid read written written_after
  find_program pid
  wait_reading "$pid" 0
  io_bytes read "$pid" rchar
  io_bytes written "$pid" wchar
  keys q Enter
  wait_reading "$pid" $((read + 2))
  io_bytes written_after "$pid" wchar
  ((written_after == written)) || fail "a key other than C made the table write"
  screen | grep -qF "Go" && fail "a key other than C continued the table"
  keys c
  wait_for "TYPE C TO CONTINUE Go"
  wait_for "Run Again (Y/N)?"
  screen | grep -qF "T/D= .2 " || fail "the table did not reach its final plate"
  keys N
  expect_end 0
}

# All answers sent at once, before the program asks, give the same run as
# answers typed one by one.
scenario_typed_ahead() {
  start
  skip_to_inputs
  keys 2.5 Enter
  single_plate_answers
  keys N
  expect_end 0
  history | sed -n '/INITIAL DEFAULTS:/,/Run Again/p' >"$work/one_by_one"
  kill_server
  start_shell
  # Typed ahead while the shell still reads its command line would land
  # there; so the program is started first and the keys follow at once.
  keys "$program; printf '\\nstatus=%s\\n' \$?" Enter S 2.5 Enter Enter y 1.5 Enter Enter Enter 1000 Enter Enter Enter N
  wait_for history line "status=0"
  history | sed -n '/INITIAL DEFAULTS:/,/Run Again/p' >"$work/ahead"
  cmp -s "$work/one_by_one" "$work/ahead" || { diff "$work/one_by_one" "$work/ahead" | head; fail "typed-ahead run differs"; }
}

scenario_signals() {
  for signal in INT TERM HUP QUIT; do
    start
    skip_to_inputs
    keys 12
    wait_for "Projectile Diameter (Inches): 12"
    if [[ $signal == INT ]]; then keys C-c; else kill -$signal "$(program_pid)"; fi
    local expected=$((128 + $(kill -l $signal)))
    expect_end $expected
    kill_server
  done
}

scenario_suspend() {
  start
  skip_to_inputs
  keys C-z
  wait_for "Stopped"
  keys "stty -g >$run/suspended" Enter
  for _ in $(seq 100); do [[ -s "$run/suspended" ]] && break; sleep 0.05; done
  cmp -s "$run/before" "$run/suspended" || fail "terminal not restored while suspended"
  keys "fg" Enter
  # Running again means the shell has handed the terminal back in the modes
  # of the suspended job; the program then sets its own.
  local pid state=T
  for _ in $(seq 600); do
    pid=$(program_pid)
    [[ -n "$pid" ]] && state=$(awk '{print $3}' "/proc/$pid/stat")
    [[ "$state" != T ]] && break
    sleep 0.05
  done
  wait_raw
  # The prompt is shown again below the shell's lines; the key joins it.
  keys 3
  wait_for "(Inches): 3"
  keys Enter
  wait_for "Projectile Total Weight (Pounds):"
  screen | grep -qF "(Inches): 33" && fail "the terminal echoes typed keys again after fg"
  # A key without Enter still answers: the modes are set again.
  keys Enter
  wait_for "(Y/N)?"
  keys y
  wait_for "(Y/N)? Yes"
  keys C-d
  expect_end 1
}

# Waiting at a line entry and at a key question costs no CPU time.
scenario_idle() {
  start
  local pid
  find_program pid
  for place in key line; do
    if [[ $place == line ]]; then skip_to_inputs; fi
    local before after
    cpu_ticks before "$pid"
    sleep 3
    cpu_ticks after "$pid"
    local ticks=$((after - before))
    local hz
    hz=$(getconf CLK_TCK)
    # Under 2% of a 3 s wait.
    ((ticks * 100 < 2 * 3 * hz)) || fail "waiting at a $place used $ticks clock ticks"
  done
  keys C-d
  expect_end 1
}

# A scenario that stops early has not passed. An expansion that fails
# abandons the whole command line it stands in, so the status is looked at
# on a line of its own.
"scenario_$scenario"
status=$?
((status == 0)) || fail "the scenario stopped with status $status"
echo "ok ($scenario)"
