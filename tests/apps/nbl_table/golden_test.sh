#!/usr/bin/env bash
# Runs the built nbl-table on every command line of golden/cases.txt and
# compares standard output, standard error, the exit status and any chart
# written with the captures beside the list, byte for byte. The captures
# come from the program as it was before it computed through the core, so
# a command line that worked then gives the same bytes now.
# Usage: golden_test.sh PROGRAM GOLDEN_DIR
#        golden_test.sh --capture PROGRAM GOLDEN_DIR   (writes the captures)
set -uo pipefail

capture=0
if [[ ${1:-} == --capture ]]; then
  capture=1
  shift
fi
program=$1 golden=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 cases=0

# Runs one case into $work/NAME.{out,err,status} and $work/charts/.
run_case() {
  local name=$1 line=$2
  local -a arguments
  rm -rf "$work/charts" && mkdir "$work/charts"
  eval "arguments=(${line//@DIR@/\$work/charts})"
  "$program" "${arguments[@]}" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
}

# The first differing line of two files, for the failure message.
first_difference() {
  diff <(cat -A "$1") <(cat -A "$2") | head -n 4
}

compare() {
  local name=$1 expected=$2 actual=$3
  if ! cmp -s "$expected" "$actual"; then
    echo "FAIL: $name: $(basename "$expected") differs"
    first_difference "$expected" "$actual"
    failed=1
  fi
}

while IFS= read -r entry; do
  [[ -z $entry || $entry == \#* ]] && continue
  name=${entry%% *} line=${entry#* }
  [[ $line == "$entry" ]] && line=
  run_case "$name" "$line"
  cases=$((cases + 1))
  # The charts the command line names, by file name.
  charts=$(grep -o '@DIR@/[^ ]*' <<<"$line" | sed 's|@DIR@/||')
  if ((capture)); then
    cp "$work/$name.out" "$work/$name.err" "$work/$name.status" "$golden/"
    for chart in $charts; do cp "$work/charts/$chart" "$golden/"; done
    continue
  fi
  for stream in out err status; do
    compare "$name" "$golden/$name.$stream" "$work/$name.$stream"
  done
  for chart in $charts; do
    compare "$name" "$golden/$chart" "$work/charts/$chart"
  done
done <"$golden/cases.txt"

((cases > 0)) || { echo "FAIL: no cases in $golden/cases.txt"; exit 1; }
((failed == 0)) && echo "$cases command lines give the captured bytes"
exit $failed
