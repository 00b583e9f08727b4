#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, then the
# web page's tests, then every test again under the sanitizers and the
# fuzzer, in builds of their own.
# Usage: scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --with-tests
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DBUILD_BENCHMARKS=ON >/dev/null
cmake --build build/test --parallel
# --no-tests=error: a filter or label that matches nothing fails, rather
# than turning a step into a silent no-op. Labels are regular expressions,
# so each is anchored ("fuzz" would also match "fuzzer"). The stress label
# (the long signal runs) is left to be run by hand:
#   ctest --test-dir build/test -L '^stress$'
ctest --test-dir build/test --output-on-failure --parallel 2 --no-tests=error -LE '^stress$'

# The web page, built with Emscripten: its module under node against the
# native nbl-table just built, and the page in headless chromium.
scripts/web.sh --build-only
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node --test tests/web/*.test.mjs

# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (and float-to-integer overflow checks), the random sessions among them.
# Left out: the hard-input tests, whose 64 MiB address-space bound cannot
# hold the sanitizer's shadow memory, and the three sweeps of the exact
# number-form test, tens of millions of floats that take minutes of CPU time
# here (the fuzzer below runs the number form under the same sanitizers),
# and the signal runs, which test timing, not memory, and whose thousands of
# starts take many times as long in such a build.
# The benchmarks say nothing in such a build and are not built.
sanitizers="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DBUILD_BENCHMARKS=OFF \
  "-DCMAKE_CXX_FLAGS=$sanitizers -fno-omit-frame-pointer" >/dev/null
cmake --build build/asan --parallel
# The random sessions by their label first, so that the label must match.
ctest --test-dir build/asan -L '^robustness$' --output-on-failure --parallel 2 --no-tests=error
ctest --test-dir build/asan -LE '^(robustness|stress)$' --output-on-failure --parallel 2 --no-tests=error \
  -E '^hard_input\.|^signal_race\.|^NumberFormExact\.(EveryFloatOfTheBinades|StrideThroughAllFiniteFloats|RandomBitPatterns)'

# The number-form fuzzer, with clang's libFuzzer, for a bounded time.
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DBUILD_FUZZERS=ON \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
  >/dev/null
cmake --build build/fuzz --parallel --target number_form_fuzzer
ctest --test-dir build/fuzz -L '^fuzz$' --output-on-failure --no-tests=error
