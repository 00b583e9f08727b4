#!/usr/bin/env bash
# Runs the built nbl-table as a user would: a bad argument leaves standard
# output empty and exits with 2, --help exits with 0, and a chart is written
# beside the table. The copy of the help in docs/nbl-table.md, every
# example there and in the README, the example chart in docs/, and the
# lists of columns in the manual and docs/python.md must be what the
# program writes now.
# Usage: cli_test.sh PROGRAM SOURCE_DIR
set -uo pipefail

program=$1 source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

"$program" --obliquity 95 --plate 0.5 >"$work/out" 2>"$work/err"
status=$?
[[ $status == 2 ]] || fail "bad argument: exit status $status, expected 2"
[[ ! -s "$work/out" ]] || fail "bad argument: standard output not empty"
[[ $(wc -l <"$work/err") == 2 ]] || fail "bad argument: $(wc -l <"$work/err") lines on standard error"
grep -q "^nbl-table: --obliquity: '95' is out of range (accepted: degrees, 0 to 80" "$work/err" ||
  fail "bad argument: message $(head -n 1 "$work/err")"

"$program" --help >"$work/out" 2>"$work/err"
status=$?
[[ $status == 0 ]] || fail "--help: exit status $status"
grep -q '^Usage: nbl-table \[OPTIONS\]' "$work/out" || fail "--help: no usage line"
[[ ! -s "$work/err" ]] || fail "--help: standard error not empty"

"$program" --plate 0.55 --velocity 1000 --format csv --plot "$work/chart.svg" >"$work/out" 2>"$work/err"
status=$?
[[ $status == 0 ]] || fail "chart: exit status $status: $(cat "$work/err")"
head -c 14 "$work/out" | grep -q '^obliquity_deg,' || fail "chart: no CSV header"
grep -q '^0,0.55,1.65,718,718,false,false,false,false,' "$work/out" || fail "chart: row $(sed -n 2p "$work/out")"
head -n 1 "$work/chart.svg" | grep -q '^<?xml' || fail "chart: no SVG written"

# The short forms are the long ones; -o writes the tables to a file and
# nothing to standard output; --plot - writes the chart, and only the
# chart, to standard output, the tables then going to -o alone.
cmp -s <("$program" -h) <("$program" --help) || fail "-h is not --help"
cmp -s <("$program" -V) <("$program" --version) || fail "-V is not --version"
plate=(--diameter 16 --weight 2700 --plate-in 13 --obliquity 30 --velocity 1500 --format csv --quiet)
"$program" "${plate[@]}" >"$work/tables.csv"
"$program" "${plate[@]}" -o "$work/file.csv" >"$work/out" 2>"$work/err"
status=$?
[[ $status == 0 && ! -s "$work/out" && ! -s "$work/err" ]] ||
  fail "-o: status $status, output $(head -c 80 "$work/out") $(cat "$work/err")"
cmp -s "$work/tables.csv" "$work/file.csv" || fail "-o: the file is not the tables"
"$program" "${plate[@]}" --plot "$work/chart2.svg" >/dev/null
"$program" "${plate[@]}" --plot - >"$work/out" 2>"$work/err"
cmp -s "$work/out" "$work/chart2.svg" || fail "--plot -: standard output is not the chart alone"
"$program" "${plate[@]}" --plot - -o "$work/file2.csv" >"$work/out"
cmp -s "$work/out" "$work/chart2.svg" && cmp -s "$work/file2.csv" "$work/tables.csv" ||
  fail "--plot - -o FILE: the chart and the tables are not where asked"
"$program" "${plate[@]}" -o "$work/no-such-dir/x.csv" >"$work/out" 2>"$work/err"
status=$?
[[ $status == 1 && ! -s "$work/out" ]] || fail "-o into a missing folder: status $status"
grep -q "^nbl-table: cannot write the tables to '$work/no-such-dir/x.csv': No such file" "$work/err" ||
  fail "-o into a missing folder: $(cat "$work/err")"

# A write that fails part-way stops the run: a full disk with exit
# status 1 and one line; a reader that goes away (head) quietly, by
# SIGPIPE, or with status 1 where SIGPIPE is ignored.
large=(--thickness 0:6:0.001 --obliquity 0,20,40,60,80 --format csv)
if [[ -w /dev/full ]]; then
  "$program" "${large[@]}" >/dev/full 2>"$work/err"
  status=$?
  [[ $status == 1 ]] || fail "full disk: exit status $status, expected 1"
  [[ $(cat "$work/err") == "nbl-table: cannot write the tables to standard output: No space left on device" ]] ||
    fail "full disk: message $(cat "$work/err")"
fi
statuses=$("$program" "${large[@]}" 2>"$work/err" | head -c 10 >/dev/null; echo "${PIPESTATUS[0]}")
[[ $statuses == 141 ]] || fail "closed pipe: exit status $statuses, expected 141 (SIGPIPE)"
[[ ! -s "$work/err" ]] || fail "closed pipe: $(cat "$work/err")"
statuses=$(trap '' PIPE; "$program" "${large[@]}" 2>"$work/err" | head -c 10 >/dev/null
           echo "${PIPESTATUS[0]}")
[[ $statuses == 1 ]] || fail "closed pipe, SIGPIPE ignored: exit status $statuses, expected 1"
[[ ! -s "$work/err" ]] || fail "closed pipe, SIGPIPE ignored: $(cat "$work/err")"

# The help as docs/nbl-table.md shows it: the fenced block after its
# lead-in line.
awk '/^programs\. Its whole help, `nbl-table --help`:$/ { lead = 1; next }
     lead && /^```$/ { if (inside) exit; inside = 1; next }
     inside { print }' "$source_dir/docs/nbl-table.md" >"$work/docs_help"
[[ -s "$work/docs_help" ]] || fail "no copy of --help found in docs/nbl-table.md"
"$program" --help | cmp -s - "$work/docs_help" ||
  fail "the copy of --help in docs/nbl-table.md differs from the program's"

# The lists of columns that the manual and docs/python.md write out, in
# order, against the headers the program writes from its column tables.
columns=$("$program" --plate 0.5 --velocity 1000 --format csv | head -n 1 | tr -d '\r')
inverse=$("$program" --perforated-by 1000 --format csv | head -n 1 | tr -d '\r')
manual=$source_dir/apps/nbl_table/nbl-table.1
named=$(awk '/^\.SH OUTPUT/ { on = 1; next } on && /^\.TP/ { exit }
             on && /^\.BR? [a-z0-9_]+( [,;.])?$/ { print $2 }' "$manual" | paste -sd,)
[[ $named == "$columns" ]] || fail "nbl-table.1 lists the columns $named, the program writes $columns"
named=$(awk '/with the columns$/ { on = 1; next } on && /^A plate is perforated/ { exit }
             on && /^\.BR? [a-z0-9_]+( [,;.])?$/ { print $2 }' "$manual" | paste -sd,)
[[ $named == "$inverse" ]] || fail "nbl-table.1 lists the columns $named of --perforated-by, the program writes $inverse"
python_doc=$source_dir/docs/python.md
named=$(awk '/^- `table\(\)` and `limits\(\)`:/ { on = 1 } /^- `perforated_by\(\)`:/ { exit } on' \
          "$python_doc" | grep -o '`[a-z0-9_]*`' | tr -d '`' | paste -sd,)
[[ $named == "$columns" ]] || fail "docs/python.md lists the columns $named, the program writes $columns"
named=$(awk '/^- `perforated_by\(\)`:/ { on = 1 } on && /^$/ { exit } on' "$python_doc" |
          grep -o '`[a-z0-9_]*`' | tr -d '`' | paste -sd,)
[[ $named == "$inverse" ]] || fail "docs/python.md lists the columns $named of perforated_by(), the program writes $inverse"

# Each example: a fenced block whose first line is "$ nbl-table
# ARGUMENTS", then what the program writes (standard output and error,
# CSV line ends as LF).
mkdir -p "$work/examples"
awk -v dir="$work/examples" '
  /^```$/ { if (inside) { close(file); inside = 0 } else { fence = 1 } ; next }
  fence { fence = 0
          if ($0 ~ /^\$ nbl-table /) { n++; inside = 1; file = dir "/" n
                                       print substr($0, 13) > (file ".args"); next } }
  inside { print > (file ".expected") }' "$source_dir/README.md" "$source_dir/docs/nbl-table.md"
examples=0
for args_file in "$work"/examples/*.args; do
  [[ -e $args_file ]] || continue
  examples=$((examples + 1))
  example=${args_file%.args}
  read -r -a arguments <"$args_file"
  # From the source folder, where the examples' files are.
  (cd "$source_dir" && "$program" "${arguments[@]}" 2>&1) | tr -d '\r' >"$example.actual"
  cmp -s "$example.expected" "$example.actual" ||
    fail "example 'nbl-table $(cat "$args_file")' is not what the program writes"
done
((examples >= 9)) || fail "only $examples examples of nbl-table found"

"$program" --quality 0.9 --shatter 1.05 --thickness 0.05:2:0.05 --obliquity 0,30,60 \
  --plot "$work/example.svg" >/dev/null
cmp -s "$work/example.svg" "$source_dir/docs/nbl-table-example.svg" ||
  fail "docs/nbl-table-example.svg is not what the command in docs/nbl-table.md draws"

exit $failed
