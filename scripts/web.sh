#!/usr/bin/env bash
# Builds the web page, the core compiled to WebAssembly with Debian's
# Emscripten beside the page's static files, in build/web/web/site, and
# serves it on 127.0.0.1 (port 8000, or the one --port chooses), printing
# the address. --build-only builds and stops, for the tests.
# Usage: scripts/web.sh [--port N] [--build-only]
set -euo pipefail
cd "$(dirname "$0")/.."

port=8000
serve=true
while (($# > 0)); do
  case "$1" in
    --port)
      [[ $# -ge 2 && "$2" =~ ^[0-9]+$ && "$2" -le 65535 ]] ||
        { echo "scripts/web.sh: --port takes a port number, 0 to 65535" >&2; exit 2; }
      port=$2
      shift 2 ;;
    --build-only) serve=false; shift ;;
    *) echo "usage: scripts/web.sh [--port N] [--build-only]" >&2; exit 2 ;;
  esac
done

scripts/setup.sh --with-web
# Debian's emcc finds acorn, for its optimizing pass, through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p build
# emcmake names the configure step on standard error; show it on failure only.
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DBUILD_BENCHMARKS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >build/web-configure.log 2>&1 ||
  { cat build/web-configure.log >&2; exit 1; }
cmake --build build/web --parallel 4 --target web_page >/dev/null
$serve || exit 0
exec node web/serve.mjs build/web/web/site "$port"
