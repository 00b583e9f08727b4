#!/usr/bin/env bash
# Runs a program with a scripted input through pipes and compares its whole
# output, byte for byte, and its exit status with the expected ones.
# In the expected file a line "@include NAME" stands for the contents of
# the file NAME beside it (the start-up pages, the shatter help).
# Usage: run_transcript.sh PROGRAM INPUT EXPECTED STATUS
set -uo pipefail

program=$1 input=$2 expected_template=$3 expected_status=$4
fixtures=$(dirname "$expected_template")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A last template line without a line end stays without one.
while true; do
  if IFS= read -r line; then
    end=$'\n'
  elif [[ -n "$line" ]]; then
    end=''
  else
    break
  fi
  if [[ "$line" == "@include "* ]]; then
    cat "$fixtures/${line#@include }"
  else
    printf '%s%s' "$line" "$end"
  fi
  [[ -z "$end" ]] && break
done <"$expected_template" >"$work/expected"

timeout 20 "$program" <"$input" >"$work/actual"
status=$?

failed=0
if ! cmp -s "$work/expected" "$work/actual"; then
  echo "output differs from $expected_template:"
  diff -u "$work/expected" "$work/actual" | head -n 60 | cat -A
  failed=1
fi
if [[ "$status" != "$expected_status" ]]; then
  echo "exit status $status, expected $expected_status"
  failed=1
fi
exit $failed
