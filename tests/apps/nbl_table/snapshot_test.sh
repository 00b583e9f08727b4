#!/usr/bin/env bash
# Runs the built nbl-table on every command line of snapshots/cases.txt and
# compares standard output, standard error, the exit status and any chart
# written with the snapshots beside the list, byte for byte. Snapshots hold
# the outputs that may change on purpose (the text layout, the charts, the
# help); after such a change, --refresh writes them again from the program
# (refresh_snapshots.sh does it for the usual build), and the diff is
# reviewed with the change. Each line runs again after "--units english",
# the default, and must give the same.
# Usage: snapshot_test.sh PROGRAM SNAPSHOT_DIR
#        snapshot_test.sh --refresh PROGRAM SNAPSHOT_DIR
set -uo pipefail

refresh=0
if [[ ${1:-} == --refresh ]]; then
  refresh=1
  shift
fi
program=$1 snapshots=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 cases=0

# run_case NAME LINE PREFIX
source "$(dirname "${BASH_SOURCE[0]}")/run_case.sh"

compare() {
  local name=$1 expected=$2 actual=$3
  if ! cmp -s "$expected" "$actual"; then
    echo "FAIL: $name${prefix:+ after $prefix}: $(basename "$expected") differs" \
         "(tests/apps/nbl_table/refresh_snapshots.sh writes it again if the change is meant)"
    diff <(cat -A "$expected") <(cat -A "$actual") | head -n 4
    failed=1
  fi
}

while IFS= read -r entry; do
  [[ -z $entry || $entry == \#* ]] && continue
  name=${entry%% *} line=${entry#* }
  [[ $line == "$entry" ]] && line=
  cases=$((cases + 1))
  charts=$(grep -o '@DIR@/[^ ]*' <<<"$line" | sed 's|@DIR@/||')
  if ((refresh)); then
    prefix=
    run_case "$name" "$line" ""
    cp "$work/$name.out" "$work/$name.err" "$work/$name.status" "$snapshots/"
    for chart in $charts; do
      if [[ -e "$work/charts/$chart" ]]; then
        cp "$work/charts/$chart" "$snapshots/"
      else
        rm -f "$snapshots/$chart"
      fi
    done
    continue
  fi
  for prefix in "" "--units english"; do
    run_case "$name" "$line" "$prefix"
    for part in out err status; do
      compare "$name" "$snapshots/$name.$part" "$work/$name.$part"
    done
    for chart in $charts; do
      if [[ -e "$snapshots/$chart" ]]; then
        compare "$name" "$snapshots/$chart" "$work/charts/$chart"
      elif [[ -e "$work/charts/$chart" ]]; then
        echo "FAIL: $name: wrote $chart, which has no snapshot"
        failed=1
      fi
    done
  done
done <"$snapshots/cases.txt"

((cases > 0)) || { echo "FAIL: no cases in $snapshots/cases.txt"; exit 1; }
if ((refresh)); then
  echo "$cases snapshots written to $snapshots; review them with git diff"
else
  ((failed == 0)) && echo "$cases command lines give their snapshots"
fi
exit $failed
