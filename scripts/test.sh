#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, then the
# web page's tests, then the random sessions under the sanitizers and the
# fuzzer in builds of their own.
# Usage: scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --with-tests
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DBUILD_BENCHMARKS=ON >/dev/null
cmake --build build/test --parallel
ctest --test-dir build/test --output-on-failure --parallel 2

# The web page, built with Emscripten: its module under node against the
# native nbl-table just built, and the page in headless chromium.
scripts/web.sh --build-only
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node --test tests/web/*.test.mjs

# The random sessions of both programs, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (and float-to-integer overflow checks).
sanitizers="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS=$sanitizers -fno-omit-frame-pointer" >/dev/null
cmake --build build/asan --parallel --target random_sessions_test
ctest --test-dir build/asan -L robustness --output-on-failure --parallel 2

# The number-form fuzzer, with clang's libFuzzer, for a bounded time.
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DBUILD_FUZZERS=ON \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
  >/dev/null
cmake --build build/fuzz --parallel --target number_form_fuzzer
ctest --test-dir build/fuzz -L fuzz --output-on-failure
