"""Shot.limits over 1,000,000 plates against the C++ core's table, side
by side in one run, and the memory limits() takes beyond its results.

Each round times limits() over a million plates (0.001 to 6 calibers by
0.001, over and over: the plates of the core's table benchmark), call
after call for 0.3 s, and runs per_call_benchmark's Core/TablePerPlate
for the same nose, a table of 6000 plates through nbl::ComputeTable,
table after table for the same 0.3 s. Both sides are measured alike:
each figure is the mean over its span, by the thread's CPU time (what
Google Benchmark's items_per_second is of) and by the wall clock. The
two alternate, and which goes first alternates too, so a load on the
machine falls on both alike; the CPU times leave out the spans in which
a loaded machine runs other work, so their ratio is the steadier one.
Prints the medians per plate and their ratios against the goal (at most
1.5x), then the peak resident size that one limits() call adds beyond
its result arrays (goal: at most 100 MB), measured in a fresh process.
Asserts nothing.

Usage: python_limits_benchmark.py PER_CALL_BENCHMARK [ROUNDS]
(with the module on PYTHONPATH, as scripts/bench.sh runs it)
"""

import json
import statistics
import subprocess
import sys
import time
import warnings

import numpy as np

import nbl

PLATES = 1_000_000


def plates():
    return (np.arange(PLATES) % 6000 + 1) / 1000


# How long each figure of a round is measured: the table's through
# --benchmark_min_time, limits() by calls until as long has passed, so
# both are means over alike spans and one slow call weighs no more than
# one slow table.
MIN_TIME_S = 0.3


def limits_ns_per_plate(shot, thickness):
    """(CPU, wall) nanoseconds per plate of limits(), call after call."""
    calls = 0
    start_cpu = time.thread_time()
    start = time.perf_counter()
    while True:
        shot.limits(thickness)
        calls += 1
        elapsed = time.perf_counter() - start
        if elapsed >= MIN_TIME_S:
            cpu = time.thread_time() - start_cpu
            return cpu * 1e9 / (calls * PLATES), elapsed * 1e9 / (calls * PLATES)


TABLE_PLATES = 6000
TIME_UNITS_NS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def table_ns_per_plate(benchmark, nose):
    """(CPU, wall) nanoseconds per plate of the core's table."""
    done = subprocess.run(
        [benchmark, f"--benchmark_filter=^Core/TablePerPlate/{nose}$",
         f"--benchmark_min_time={MIN_TIME_S}", "--benchmark_format=json"],
        check=True, capture_output=True, text=True)
    result = json.loads(done.stdout)["benchmarks"][0]
    unit_ns = TIME_UNITS_NS[result["time_unit"]]
    return (result["cpu_time"] * unit_ns / TABLE_PLATES,
            result["real_time"] * unit_ns / TABLE_PLATES)


def rss_kib(field):
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError(field)


def memory_beyond_results():
    """In a fresh process: the peak resident size during one limits()
    call, less what was resident before it and the result arrays."""
    thickness = plates()
    shot = nbl.Shot()
    shot.limits(thickness[:10])
    with open("/proc/self/clear_refs", "w") as clear:
        clear.write("5")  # the peak (VmHWM) starts again from now
    before = rss_kib("VmRSS")
    columns = shot.limits(thickness)
    peak = rss_kib("VmHWM")
    results = sum(values.nbytes for values in columns.values())
    return (peak - before) * 1024 - results, results


def main():
    # The tapered nose's plates leave its data: the warning says so once
    # per call (its check is part of the time), and is not shown here.
    warnings.filterwarnings("ignore", category=nbl.ExtrapolationWarning)
    if len(sys.argv) > 1 and sys.argv[1] == "--memory":
        beyond, results = memory_beyond_results()
        print(json.dumps({"beyond": beyond, "results": results}))
        return
    benchmark = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    thickness = plates()
    print(f"Shot.limits over {PLATES:,} plates against the core's table, "
          f"medians of {rounds} alternating rounds, ns per plate:")
    print(f"{'nose':<8} {'clock':<5} {'limits':>7} {'table':>7} {'ratio':>6} {'goal':>7}")
    for nose in ("full", "tapered"):
        shot = nbl.Shot(nose=nose)
        shot.limits(thickness[:1000])
        python_ns, core_ns = [], []
        for round_index in range(rounds):
            if round_index % 2 == 0:
                python_ns.append(limits_ns_per_plate(shot, thickness))
                core_ns.append(table_ns_per_plate(benchmark, nose))
            else:
                core_ns.append(table_ns_per_plate(benchmark, nose))
                python_ns.append(limits_ns_per_plate(shot, thickness))
        for clock, which in (("cpu", 0), ("wall", 1)):
            python_median = statistics.median(ns[which] for ns in python_ns)
            core_median = statistics.median(ns[which] for ns in core_ns)
            ratio = python_median / core_median
            print(f"{nose:<8} {clock:<5} {python_median:7.1f} {core_median:7.1f} {ratio:5.2f}x "
                  f"{'<= 1.5x':>7}  {'met' if ratio <= 1.5 else 'NOT MET'}")
    done = subprocess.run([sys.executable, __file__, "--memory"], check=True,
                          capture_output=True, text=True)
    memory = json.loads(done.stdout)
    beyond_mb = memory["beyond"] / 1e6
    beyond_mb = max(beyond_mb, 0.0)
    print(f"\nlimits() of {PLATES:,} plates: result arrays {memory['results'] / 1e6:.1f} MB, "
          f"peak resident size beyond them {beyond_mb:.1f} MB (goal: at most 100 MB)  "
          f"{'met' if beyond_mb <= 100 else 'NOT MET'}")


if __name__ == "__main__":
    main()
