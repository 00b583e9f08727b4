#!/usr/bin/env bash
# Builds the programs and starts one: corvane (the default) or tessary.
# Usage: scripts/run.sh [corvane|tessary]
set -euo pipefail
cd "$(dirname "$0")/.."

program="${1:-corvane}"
case "$program" in
  corvane|tessary) ;;
  *) echo "usage: scripts/run.sh [corvane|tessary]" >&2; exit 2 ;;
esac

# The first run installs what is missing and builds, which takes a while;
# it says so, on standard error, so that a script's output stays clean.
binary="build/release/apps/$program/$program"
[[ -x "$binary" ]] || echo "building $program (first run only)..." >&2

scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release --parallel --target "$program" >/dev/null
exec "$binary"
