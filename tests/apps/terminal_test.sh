#!/usr/bin/env bash
# Drives a program in a real terminal (tmux, 80x43): the colour at start,
# a key answered without Enter and not shown, a typed line edited with
# Backspace, a whole single-plate run, N at "Run Again (Y/N)? ", and the
# terminal's modes as they were before the program started.
# Usage: terminal_test.sh PROGRAM
set -uo pipefail

program=$1
socket="nbl-terminal-$$"
work=$(mktemp -d)
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() { tmux_ kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  tmux_ capture-pane -p
  exit 1
}

screen() { tmux_ capture-pane -p; }
# The screen with the rows scrolled off above it.
history() { tmux_ capture-pane -p -S -; }

# Waits until the screen shows the text (a fixed string), at most 10 s.
wait_for() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "the screen never showed: $1"
}

tmux_ new-session -d -x 80 -y 43 \
  "stty -g >'$work/before'; '$program'; echo \$? >'$work/status'; stty -g >'$work/after'; sleep 60"

wait_for "REASONS FOR UPDATING PROGRAM TO VERSION"
tmux_ capture-pane -e -p | grep -q $'\e\\[95m' || fail "text colour 13 not set"

tmux_ send-keys S
wait_for "INITIAL DEFAULTS:"
screen | grep -qx "S" && fail "the S answer was shown"
wait_for "Projectile Diameter (Inches):"

tmux_ send-keys 2.57 BSpace
wait_for "Projectile Diameter (Inches): 2.5"
screen | grep -qF "2.57" && fail "Backspace did not erase"
tmux_ send-keys Enter Enter
wait_for "(Y/N)?"
tmux_ send-keys y
wait_for "(Y/N)? Yes"
tmux_ send-keys 1.5 Enter Enter Enter 1000 Enter Enter Enter
wait_for "Run Again (Y/N)?"
history | grep -qF "Plate Thickness (Calibers): .6" || fail "calibers line missing"

tmux_ send-keys n
for _ in $(seq 100); do
  [[ -s "$work/status" && -s "$work/after" ]] && break
  sleep 0.1
done
[[ "$(cat "$work/status" 2>/dev/null)" == 0 ]] || fail "exit status $(cat "$work/status" 2>/dev/null)"
cmp -s "$work/before" "$work/after" || fail "terminal modes not restored"
echo "ok"
