#!/usr/bin/env bash
# Measures the programs in a Release build against cat, side by side in
# one run, and prints the ratios of the medians:
# - corvane and tessary on a whole scripted table of 6001 plates (0 to 6
#   calibers by .001 at plate quality .01, so the 3500 stop never comes),
#   against cat of the same output bytes, both to /dev/null and to a file;
# - each program on an empty input (its start-up: the title page, then the
#   end of input) against cat of an empty file;
# - nbl-table's CSV of 30,005 rows (--thickness 0:6:0.001 --obliquity
#   0,20,40,60,80) against cat of the same bytes, to /dev/null and a file;
# - nbl-table on a list of 10,000 shots, one plate each, in CSV, against
#   cat of the same bytes, to /dev/null.
# Each program and its cat alternate, and which of the two goes first
# alternates too, so a load on the machine falls on both alike. Then the
# peak resident size of the table runs (the dialogues' table; nbl-table's
# 30,005 rows and 4,806,801 rows, 801 obliquities, in CSV and JSON, with
# the wall time of one run) and the per-call figures of the benchmark
# target; last, the Python module's Shot.limits over a million plates
# against the core's table, alternating, and the memory it takes beyond
# its results. Prints the figures; asserts nothing.
# Usage: scripts/bench.sh [REPETITIONS]   (default 31, at least 21)
set -euo pipefail
cd "$(dirname "$0")/.."

repetitions=${1:-31}
if ! [[ $repetitions =~ ^[0-9]+$ ]] || ((repetitions < 21)); then
  echo "usage: scripts/bench.sh [REPETITIONS]   (at least 21)" >&2
  exit 2
fi
build=build/bench

scripts/setup.sh --with-tests
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DBUILD_BENCHMARKS=ON -DBUILD_PYTHON=ON >/dev/null
cmake --build "$build" --parallel \
  --target corvane tessary nbl-table per_call_benchmark peak_rss nbl_python_package >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The answers, one after another: S skips the introduction; Enter keeps
# diameter 3 and weight 13; N asks for a table; initial 0, final 6; Enter
# keeps the step .001 and the density; quality .01, velocity 1000,
# obliquity 0; Enter keeps the shatter thickness. C answers the one pause
# after the 25th row, N the "Run Again (Y/N)? " at the end. A key answer
# has no line end after it.
printf 'S\n\nN0\n6\n\n\n.01\n1000\n0\n\nCN' >"$work/table.in"
: >"$work/empty"
# --quiet: the note that 80 degrees lie outside the data, once a run, is
# not what is measured.
nbl_table_arguments=(--thickness 0:6:0.001 --obliquity 0,20,40,60,80 --format csv --quiet)

# Microseconds, from bash's own clock, so no process of the measurement
# itself is timed.
now_us() { local t=${EPOCHREALTIME/./}; echo "$((10#$t))"; }

# The median of the numbers on standard input.
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# Runs the command line "$@" once and prints its wall time in microseconds.
# Its standard input, output and exit status are the caller's business.
time_us() {
  local start
  start=$(now_us)
  "$@" || true
  echo "$(($(now_us) - start))"
}

# One pair of measurements, program and cat, in the order `first` asks
# (0: program first); appends "program_us cat_us" to the file $1.
# The commands are the functions run_program and run_cat of the caller.
time_pair() {
  local times=$1 first=$2 program_us cat_us
  if ((first == 0)); then
    program_us=$(time_us run_program)
    cat_us=$(time_us run_cat)
  else
    cat_us=$(time_us run_cat)
    program_us=$(time_us run_program)
  fi
  echo "$program_us $cat_us" >>"$times"
}

# Prints one result line from a file of "program_us cat_us" pairs.
report() {
  local name=$1 case=$2 bytes=$3 goal=$4 times=$5 program_us cat_us
  program_us=$(cut -d' ' -f1 "$times" | median)
  cat_us=$(cut -d' ' -f2 "$times" | median)
  awk -v n="$name" -v c="$case" -v b="$bytes" -v p="$program_us" -v r="$cat_us" \
      -v g="$goal" 'BEGIN {
        ratio = p / r
        printf "%-9s %-18s %9d %9.2f %8.2f %6.2fx %7s  %s\n", n, c, b, p / 1000,
               r / 1000, ratio, "<= " g "x", ratio <= g ? "met" : "NOT MET"
      }'
}

echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')," \
     "$(nproc) cores; $(g++ --version | head -n1)"
echo
printf '%-9s %-18s %9s %9s %8s %7s %7s\n' \
  program case bytes "run ms" "cat ms" ratio goal

for program in corvane tessary; do
  binary="$build/apps/$program/$program"
  "$binary" <"$work/table.in" >"$work/expected.out"
  bytes=$(wc -c <"$work/expected.out")
  : >"$work/null.times"
  : >"$work/file.times"
  : >"$work/start.times"
  for ((i = 0; i < repetitions; i++)); do
    run_program() { "$binary" <"$work/table.in" >/dev/null; }
    run_cat() { cat "$work/expected.out" >/dev/null; }
    time_pair "$work/null.times" $((i % 2))
    run_program() { "$binary" <"$work/table.in" >"$work/run.out"; }
    run_cat() { cat "$work/expected.out" >"$work/cat.out"; }
    time_pair "$work/file.times" $((i % 2))
    cmp -s "$work/expected.out" "$work/run.out" ||
      { echo "$program: output differs between runs" >&2; exit 1; }
    run_program() { "$binary" <"$work/empty" >/dev/null; }
    run_cat() { cat "$work/empty" >/dev/null; }
    time_pair "$work/start.times" $((i % 2))
  done
  report "$program" "table, /dev/null" "$bytes" 1.5 "$work/null.times"
  report "$program" "table, file" "$bytes" 1.5 "$work/file.times"
  report "$program" "empty input" 0 1.2 "$work/start.times"
done

binary="$build/apps/nbl_table/nbl-table"
"$binary" "${nbl_table_arguments[@]}" >"$work/expected.out"
bytes=$(wc -c <"$work/expected.out")
: >"$work/null.times"
: >"$work/file.times"
for ((i = 0; i < repetitions; i++)); do
  run_program() { "$binary" "${nbl_table_arguments[@]}" >/dev/null; }
  run_cat() { cat "$work/expected.out" >/dev/null; }
  time_pair "$work/null.times" $((i % 2))
  run_program() { "$binary" "${nbl_table_arguments[@]}" >"$work/run.out"; }
  run_cat() { cat "$work/expected.out" >"$work/cat.out"; }
  time_pair "$work/file.times" $((i % 2))
done
report nbl-table "csv, /dev/null" "$bytes" 2 "$work/null.times"
report nbl-table "csv, file" "$bytes" 2 "$work/file.times"

# 10,000 shots of a list, one plate each, in CSV.
shots_arguments=(--shots "$work/shots.csv" --plate 0.5 --format csv)
awk 'BEGIN { print "name,nose,diameter,weight"
             for (i = 1; i <= 10000; i++)
               printf "gun %d,%s,%.3f,%.2f\n", i, (i % 3 ? "full" : "tapered"),
                      1 + (i % 170) / 10, 2 + (i % 997) / 3 }' >"$work/shots.csv"
"$binary" "${shots_arguments[@]}" >"$work/expected.out"
bytes=$(wc -c <"$work/expected.out")
: >"$work/null.times"
for ((i = 0; i < repetitions; i++)); do
  # Its note (one line on standard error, as in any run) goes to
  # /dev/null too, rather than 31 times onto this report.
  run_program() { "$binary" "${shots_arguments[@]}" >/dev/null 2>&1; }
  run_cat() { cat "$work/expected.out" >/dev/null; }
  time_pair "$work/null.times" $((i % 2))
done
report nbl-table "10,000 shots" "$bytes" 2 "$work/null.times"

echo
echo "Medians of $repetitions runs of each, program and cat alternating."
echo "cat copies the same output bytes; \"empty input\" is the start-up alone"
echo "(title page, then end of input) against cat of an empty file."
echo
printf '%-9s %-26s %12s %9s\n' program case "peak RSS" "run ms"
# The peak resident size of one run, and its wall time; output to
# /dev/null.
peak_of() {
  local name=$1 case=$2 start peak
  shift 2
  start=$(now_us)
  peak=$("$build/benchmarks/peak_rss" "$@" 2>&1 >/dev/null </dev/null |
           sed -n 's/^peak resident size: //p')
  printf '%-9s %-26s %12s %9.1f\n' "$name" "$case" "$peak" \
    "$(awk -v us="$(($(now_us) - start))" 'BEGIN { print us / 1000 }')"
}
for program in corvane tessary; do
  peak=$("$build/benchmarks/peak_rss" "$build/apps/$program/$program" \
           <"$work/table.in" 2>&1 >/dev/null | sed -n 's/^peak resident size: //p')
  printf '%-9s %-26s %12s\n' "$program" "table of 6001 plates" "$peak"
done
# 801 obliquities, 0 to 80 by 0.1: 4,806,801 rows.
fine_obliquities=$(LC_ALL=C awk 'BEGIN { for (i = 0; i <= 800; i++) printf "%s%g", (i ? "," : ""), i / 10 }')
peak_of nbl-table "10,000 shots, csv" "$binary" "${shots_arguments[@]}"
for format in csv json; do
  peak_of nbl-table "30,005 rows, $format" "$binary" --thickness 0:6:0.001 \
    --obliquity 0,20,40,60,80 --format "$format" --quiet
  peak_of nbl-table "4,806,801 rows, $format" "$binary" --thickness 0:6:0.001 \
    --obliquity "$fine_obliquities" --format "$format" --quiet
done
echo
"$build/benchmarks/per_call_benchmark" --benchmark_min_time=0.2 2>&1 |
  grep -v 'Library was built as DEBUG'
echo
echo "Goal for TableRow (model, row text, thickness advance): at most 200 ns."
echo
PYTHONPATH="$build/python" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 \
  benchmarks/python_limits_benchmark.py "$build/benchmarks/per_call_benchmark" 9
