#!/usr/bin/env bash
# Feeds a program input no user should type: a 1 MiB line, NUL and other
# control bytes, invalid UTF-8, numbers beyond double range, lone signs and
# points, and a thousand rejected entries in a row. The program must reject
# each, finish the run and end on N, within a small memory bound.
# Usage: hard_input_test.sh PROGRAM
set -uo pipefail

program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
  printf 'S'
  head -c 1048576 /dev/zero | tr '\0' '7'
  printf '\n'
  printf '\0\001\033[2J\b\177\n'
  printf '\377\376\300\200\n'
  printf '1e999\n-1e999\n1e-999\n-\n+\n.\n-.\n+e5\n\n'
  for _ in $(seq 1000); do printf '0\n'; done
  printf '3\n13\n'
  printf '\0\033OSxY'  # bytes a key question drops, then the answer
  printf '1.65\n\n\n1000\n0\n\n'
  printf 'N'
} >"$work/input"

# 64 MiB of address space is far more than a run needs; a program that
# kept every rejected line, or grew without bound, would fail here.
(ulimit -v 65536; timeout 20 "$program" <"$work/input" >"$work/output")
status=$?
[[ $status == 0 ]] || { echo "exit status $status"; exit 1; }
grep -qF "Navy Ballistic Limit =" "$work/output" || { echo "run not finished"; exit 1; }
[[ $(grep -c "^Projectile Diameter (Inches): " "$work/output") == 1013 ]] ||
  { echo "expected 1013 diameter prompts"; exit 1; }
if grep -qiwE 'nan|inf' "$work/output"; then echo "nan or inf printed"; exit 1; fi
echo ok
