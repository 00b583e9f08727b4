#!/usr/bin/env bash
# Runs the built nbl-table on every command line of frozen_history/cases.txt
# and compares standard output, standard error and the exit status with
# the captures beside the list, byte for byte. The captures come from the
# program as it was before it computed through the core and are never
# made again, so a command line that worked then gives the same bytes now,
# except for the intended changes that frozen_history/intended_changes.txt
# lists. CSV and JSON rows are compared on the columns the capture has, in
# its order: a column added since is checked elsewhere, while one renamed,
# moved out or changed in any cell fails here. Each line runs again after
# "--units english", the default, and must give the same.
# Usage: frozen_history_test.sh PROGRAM FROZEN_HISTORY_DIR
set -uo pipefail

program=$1 frozen=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 cases=0

# run_case NAME LINE PREFIX
source "$(dirname "${BASH_SOURCE[0]}")/run_case.sh"

# Standard output of a case kept to the columns of its capture, into
# NAME.kept: for CSV (the capture's first line is its header) the fields
# of the captured header, in its order; for JSON the members of each row
# whose keys the captured rows have. Anything else is kept whole.
keep_captured_columns() {
  local name=$1 capture=$frozen/$1.out
  if [[ $(head -c 14 "$capture") == obliquity_deg, ]]; then
    awk 'BEGIN { FS = ","; OFS = "," }
         NR == FNR { if (FNR == 1) { sub(/\r$/, ""); wanted = split($0, names, ",") }; next }
         FNR == 1 { line = $0; sub(/\r$/, "", line); count = split(line, now, ",")
                    for (i = 1; i <= count; i++) at[now[i]] = i }
         { end = sub(/\r$/, ""); out = ""
           for (i = 1; i <= wanted; i++)
             out = out (i > 1 ? "," : "") (names[i] in at ? $(at[names[i]]) : "(no " names[i] ")")
           print out (end ? "\r" : "") }' "$capture" "$work/$name.out" >"$work/$name.kept"
  elif grep -q '^  "rows": \[' "$capture"; then
    awk 'function key(member) { match(member, /"[^"]*"/); return substr(member, RSTART, RLENGTH) }
         function members(line, list) { sub(/^ *\{/, "", line); sub(/\},?$/, "", line)
                                        return split(line, list, /, "/) }
         NR == FNR { if ($0 ~ /^    \{/) { count = members($0, list)
                       for (i = 1; i <= count; i++) wanted[key((i > 1 ? "\"" : "") list[i])] = 1 }
                     next }
         !/^    \{/ { print; next }
         { count = members($0, list); out = ""
           for (i = 1; i <= count; i++) { member = (i > 1 ? "\"" : "") list[i]
             if (key(member) in wanted) out = out (out == "" ? "" : ", ") member }
           print "    {" out ($0 ~ /,$/ ? "}," : "}") }' "$capture" "$work/$name.out" >"$work/$name.kept"
  else
    cp "$work/$name.out" "$work/$name.kept"
  fi
}

# The first differing line of two files, for the failure message.
first_difference() {
  diff <(cat -A "$1") <(cat -A "$2") | head -n 4
}

compare() {
  local name=$1 expected=$2 actual=$3
  if ! cmp -s "$expected" "$actual"; then
    echo "FAIL: $name${prefix:+ after $prefix}: $(basename "$expected") differs"
    first_difference "$expected" "$actual"
    failed=1
  fi
}

# Whether every line of the first file is in the second, in order.
lines_kept_in_order() {
  local -a kept added
  mapfile -t kept <"$1"
  mapfile -t added <"$2"
  local at=0 line
  for line in "${added[@]}"; do
    ((at < ${#kept[@]})) && [[ $line == "${kept[at]}" ]] && at=$((at + 1))
  done
  ((at == ${#kept[@]}))
}

# The data note (a run is judged against the data of the nose's model):
# writes $work/NAME.now, standard output without the "extrapolated" list
# that follows each JSON obliquity list, and fails when a list is missing,
# elsewhere, or not as KIND says: all "[]" for inside-data; for
# outside-data, at least one list that names an input, when there are any.
without_extrapolated() {
  local name=$1 kind=$2
  : >"$work/$name.now"
  awk -v kind="$kind" -v now="$work/$name.now" '
    following { following = 0
                if ($0 ~ /^    "extrapolated": \[.*\],$/) {
                  lists++; if ($0 != "    \"extrapolated\": [],") named++; next }
                missing = 1 }
    /^    "obliquity_deg": \[/ { following = 1 }
    /"extrapolated"/ { missing = 1 }
    { print > now }
    END { close(now)
          if (missing) exit 1
          if (kind == "inside-data" && (lists == 0 || named > 0)) exit 1
          if (kind == "outside-data" && lists > 0 && named == 0) exit 1 }' "$work/$name.out"
}

# The help without its options' part (from "Options:" to the blank line).
without_options() {
  awk '/^Options:$/ { skip = 1 } skip && /^$/ { skip = 0 } !skip' "$1"
}

# Compares standard output with the capture as the intended change of the
# case (if any) makes it.
compare_output() {
  local name=$1 change
  keep_captured_columns "$name"
  change=$(awk -v name="$name" '$1 == name { print $2 }' "$frozen/intended_changes.txt")
  case $change in
    "") compare "$name" "$frozen/$name.out" "$work/$name.kept" ;;
    overflow)
      sed -E ':a; s/(^| )inf( |$)/\1overflow\2/; ta' "$frozen/$name.out" >"$work/$name.now"
      grep -qw inf "$frozen/$name.out" || { echo "FAIL: $name: no inf to change"; failed=1; }
      compare "$name" "$work/$name.now" "$work/$name.kept" ;;
    zero-energy)
      # The energy cells of a plate rounded to 0 inches: 0, not a
      # missing value, in whichever format the case writes.
      sed -E -e 's/^(([^,]*,){9}),,/\10,0,/' \
             -e 's/("energy_density[a-z0-9_]*": )null/\10/g' \
             -e 's/overflow/       0/g' "$frozen/$name.out" >"$work/$name.now"
      cmp -s "$frozen/$name.out" "$work/$name.now" &&
        { echo "FAIL: $name: no energy cell to change"; failed=1; }
      compare "$name" "$work/$name.now" "$work/$name.kept" ;;
    not-whole | plot-name | value-list) compare "$name" "$frozen/$name.out" "$work/$name.kept" ;;
    inside-data | outside-data)
      without_extrapolated "$name" "$change" ||
        { echo "FAIL: $name: the extrapolated lists are not as $change says"; failed=1; }
      compare "$name" "$frozen/$name.out" "$work/$name.now" ;;
    help-options)
      # The options' part is checked against the manual's copy; around it
      # every line stays, and every option of the capture is still listed.
      if ! lines_kept_in_order <(without_options "$frozen/$name.out") \
                               <(without_options "$work/$name.out"); then
        echo "FAIL: $name: a line outside the options is gone or moved"
        failed=1
      fi
      local option
      for option in $(grep -o '^  --[a-z-]*' "$frozen/$name.out"); do
        grep -q -- "$option\b" "$work/$name.out" ||
          { echo "FAIL: $name: $option is no longer listed"; failed=1; }
      done ;;
    added-lines)
      if ! lines_kept_in_order "$frozen/$name.out" "$work/$name.out"; then
        echo "FAIL: $name: a line of the capture is gone or moved"
        diff "$frozen/$name.out" "$work/$name.out" | grep '^<' | head -n 4
        failed=1
      fi ;;
    *) echo "FAIL: $name: unknown change '$change'"; failed=1 ;;
  esac
}

# Compares standard error with the capture as the intended change of the
# case makes it: a velocity with a fraction is named as not whole; a run
# outside the data ends with the note.
compare_error() {
  local name=$1
  local change edit
  change=$(awk -v name="$name" '$1 == name { print $2 }' "$frozen/intended_changes.txt")
  case $change in
    outside-data)
      tail -n 1 "$work/$name.err" | grep -qx "note: .* are extrapolated from the model's data" ||
        { echo "FAIL: $name: standard error does not end with the data note"; failed=1; }
      head -n -1 "$work/$name.err" >"$work/$name.err.now"
      compare "$name" "$frozen/$name.err" "$work/$name.err.now"
      return ;;
    not-whole) edit='s/ is out of range (/ is not a whole number (/' ;;
    plot-name) edit='s/(accepted: a file name)$/(accepted: a file name ending in .svg, or - for standard output)/' ;;
    value-list) edit='s/ needs a value \([A-Z]*\) (/ needs a value \1[,\1...] (/' ;;
    *) compare "$name" "$frozen/$name.err" "$work/$name.err"; return ;;
  esac
  sed "$edit" "$frozen/$name.err" >"$work/$name.err.now"
  cmp -s "$frozen/$name.err" "$work/$name.err.now" &&
    { echo "FAIL: $name: no message to change for $change"; failed=1; }
  compare "$name" "$work/$name.err.now" "$work/$name.err"
}

# A case that now does what other arguments do ("now-as ARGUMENTS"): its
# output, error and status are theirs.
now_as_arguments() {
  awk -v name="$1" '$1 == name && $2 == "now-as" { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' \
    "$frozen/intended_changes.txt"
}

compare_now_as() {
  local name=$1 arguments=$2
  local -a words
  read -r -a words <<<"$arguments"
  "$program" "${words[@]}" >"$work/$name.as.out" 2>"$work/$name.as.err"
  echo $? >"$work/$name.as.status"
  local part
  for part in out err status; do
    compare "$name" "$work/$name.as.$part" "$work/$name.$part"
  done
}

# The kind and input of a case now refused ("refused INPUT",
# "beyond-model INPUT" or "repeated OPTION"), or empty when the case is
# not refused.
refused_input() {
  awk -v name="$1" '$1 == name && ($2 == "refused" || $2 == "beyond-model" || $2 == "repeated") {
    $1 = ""; sub(/^ +/, ""); print }' "$frozen/intended_changes.txt"
}

# A refused case: nothing on standard output, exit status 2, no chart,
# and on standard error one line naming the input as beyond the
# computable range (refused) or the model's range (beyond-model), then the
# usage hint every refusal ends with.
compare_refused() {
  local name=$1 kind=${2%% *} input=${2#* } first pattern
  pattern='(is too large|is too small|beyond the computable range)'
  [[ $kind == beyond-model ]] && pattern="is beyond the model's range: "
  [[ $kind == repeated ]] && pattern="is given twice \\(accepted: once"
  [[ -s "$work/$name.out" ]] && { echo "FAIL: $name: refused, yet wrote to standard output"; failed=1; }
  [[ $(<"$work/$name.status") == 2 ]] ||
    { echo "FAIL: $name: refused with status $(<"$work/$name.status"), not 2"; failed=1; }
  first=$(head -n 1 "$work/$name.err")
  if [[ $first != "nbl-table: $input "* || ! $first =~ $pattern ]]; then
    echo "FAIL: $name: standard error does not refuse the $input: $first"
    failed=1
  fi
  [[ $(tail -n +2 "$work/$name.err") == "$(tail -n 1 "$frozen/error_01.err")" ]] ||
    { echo "FAIL: $name: the refusal does not end with the usage hint"; failed=1; }
  for chart in $charts; do
    [[ -e "$work/charts/$chart" ]] && { echo "FAIL: $name: refused, yet wrote $chart"; failed=1; }
  done
}

while IFS= read -r entry; do
  [[ -z $entry || $entry == \#* ]] && continue
  name=${entry%% *} line=${entry#* }
  [[ $line == "$entry" ]] && line=
  cases=$((cases + 1))
  # The charts the command line names, by file name.
  charts=$(grep -o '@DIR@/[^ ]*' <<<"$line" | sed 's|@DIR@/||')
  refused=$(refused_input "$name")
  now_as=$(now_as_arguments "$name")
  for prefix in "" "--units english"; do
    run_case "$name" "$line" "$prefix"
    if [[ -n $now_as ]]; then
      compare_now_as "$name" "$now_as"
      continue
    fi
    if [[ -n $refused ]]; then
      compare_refused "$name" "$refused"
      continue
    fi
    compare_output "$name"
    compare "$name" "$frozen/$name.status" "$work/$name.status"
    compare_error "$name"
  done
done <"$frozen/cases.txt"

((cases > 0)) || { echo "FAIL: no cases in $frozen/cases.txt"; exit 1; }
((failed == 0)) && echo "$cases command lines give the frozen bytes or their intended changes"
exit $failed
