"""Shot.limits over 1,000,000 plates against the C++ core's table, side
by side in one run, and the memory limits() takes beyond its results.

Each round times limits() over a million plates (0.001 to 6 calibers by
0.001, over and over: the plates of the core's table benchmark), call
after call for 0.3 s, and runs per_call_benchmark's Core/TablePerPlate
for the same nose, a table of 6000 plates through nbl::ComputeTable, for
the same 0.3 s; each figure is the mean over its span. The two
alternate, so a load on the machine falls on both alike. Prints the medians per plate and their
ratio against the goal (at most 1.5x), then the peak resident size that
one limits() call adds beyond its result arrays (goal: at most 100 MB),
measured in a fresh process. Asserts nothing.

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
    calls = 0
    start = time.perf_counter()
    while True:
        shot.limits(thickness)
        calls += 1
        elapsed = time.perf_counter() - start
        if elapsed >= MIN_TIME_S:
            return elapsed * 1e9 / (calls * PLATES)


def table_ns_per_plate(benchmark, nose):
    done = subprocess.run(
        [benchmark, f"--benchmark_filter=^Core/TablePerPlate/{nose}$",
         f"--benchmark_min_time={MIN_TIME_S}", "--benchmark_format=json"],
        check=True, capture_output=True, text=True)
    result = json.loads(done.stdout)["benchmarks"][0]
    return 1e9 / result["items_per_second"]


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
          f"medians of {rounds} alternating rounds:")
    print(f"{'nose':<8} {'limits ns':>10} {'table ns':>9} {'ratio':>6} {'goal':>7}")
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
        python_median = statistics.median(python_ns)
        core_median = statistics.median(core_ns)
        ratio = python_median / core_median
        print(f"{nose:<8} {python_median:10.1f} {core_median:9.1f} {ratio:5.2f}x {'<= 1.5x':>7}"
              f"  {'met' if ratio <= 1.5 else 'NOT MET'}")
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
