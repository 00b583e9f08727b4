#!/usr/bin/env bash
# Measures both programs in a Release build: a whole scripted table of
# 6001 plates (0 to 6 calibers by .001 at plate quality .01, so the
# 3500 stop never comes), timed against cat moving the same output bytes
# in the same run, the peak resident size of that run, and the per-call
# figures of the benchmark target. Prints the figures; asserts nothing.
# Usage: scripts/bench.sh [REPETITIONS]   (default 31; the median is shown)
set -euo pipefail
cd "$(dirname "$0")/.."

repetitions=${1:-31}
build=build/bench

scripts/setup.sh --with-tests
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DBUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --parallel \
  --target corvane tessary per_call_benchmark peak_rss >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The answers, one after another: S skips the introduction; Enter keeps
# diameter 3 and weight 13; N asks for a table; initial 0, final 6; Enter
# keeps the step .001 and the density; quality .01, velocity 1000,
# obliquity 0; Enter keeps the shatter thickness. C answers the one pause
# after the 25th row, N the "Run Again (Y/N)? " at the end. A key answer
# has no line end after it.
printf 'S\n\nN0\n6\n\n\n.01\n1000\n0\n\nCN' >"$work/table.in"

# Microseconds, from bash's own clock, so no process of the measurement
# itself is timed.
now_us() { local t=${EPOCHREALTIME/./}; echo "$((10#$t))"; }

# The median of the numbers on standard input.
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# Prints "program_us cat_us start_us" for one repetition: the program
# reads the script and writes its output to a file; cat copies that output,
# byte for byte, to another file; and the program starts on an empty input,
# writes its title page and ends, which is its start-up alone.
time_once() {
  local program=$1 start run copied started
  start=$(now_us)
  "$program" <"$work/table.in" >"$work/run.out"
  run=$(now_us)
  cat "$work/expected.out" >"$work/cat.out"
  copied=$(now_us)
  "$program" </dev/null >/dev/null || true
  started=$(now_us)
  echo "$((run - start)) $((copied - run)) $((started - copied))"
}

echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')," \
     "$(nproc) cores; $(g++ --version | head -n1)"
echo
printf '%-8s %5s %7s %8s %8s %6s %10s %10s\n' \
  program rows bytes "run ms" "cat ms" ratio "start ms" "peak RSS"
for program in corvane tessary; do
  binary="$build/apps/$program/$program"
  "$binary" <"$work/table.in" >"$work/expected.out"
  rows=$(grep -c '^T/D=' "$work/expected.out")
  bytes=$(wc -c <"$work/expected.out")
  : >"$work/times"
  for ((i = 0; i < repetitions; i++)); do
    time_once "$binary" >>"$work/times"
    cmp -s "$work/expected.out" "$work/run.out" ||
      { echo "$program: output differs between runs" >&2; exit 1; }
  done
  run_us=$(cut -d' ' -f1 "$work/times" | median)
  cat_us=$(cut -d' ' -f2 "$work/times" | median)
  start_us=$(cut -d' ' -f3 "$work/times" | median)
  peak=$("$build/benchmarks/peak_rss" "$binary" <"$work/table.in" 2>&1 >/dev/null |
         sed -n 's/^peak resident size: //p')
  awk -v p="$program" -v r="$rows" -v b="$bytes" -v run="$run_us" -v cat="$cat_us" \
      -v start="$start_us" -v peak="$peak" 'BEGIN {
        printf "%-8s %5d %7d %8.2f %8.2f %5.1fx %10.2f %10s\n",
               p, r, b, run / 1000, cat / 1000, run / cat, start / 1000, peak
      }'
done
echo
echo "Medians of $repetitions repetitions. cat copies the same output bytes;"
echo "start is the program on an empty input (title page only)."
echo
"$build/benchmarks/per_call_benchmark" --benchmark_min_time=0.2 2>&1 |
  grep -v 'Library was built as DEBUG'
