#!/usr/bin/env bash
# Installs what building and testing need, where it is missing: a C++
# compiler, CMake, GoogleTest and tmux (for the real-terminal tests),
# Google Benchmark and groff (for the manual pages), clang with libFuzzer
# (for the fuzzer). --with-web adds Emscripten and node for the web page;
# the tests take those too, with npm, chromium and poppler-utils (pdftoppm)
# for the browser test. --with-python adds what the Python module needs to
# build, install and test, and matplotlib for its example; the tests take
# those too.
# Usage: scripts/setup.sh [--with-tests | --with-web | --with-python]
set -euo pipefail

packages=()
command -v cmake >/dev/null 2>&1 || packages+=(cmake)
command -v g++ >/dev/null 2>&1 || packages+=(g++)
command -v make >/dev/null 2>&1 || packages+=(make)
if [[ "${1:-}" == "--with-tests" ]]; then
  dpkg -s libgtest-dev >/dev/null 2>&1 || packages+=(libgtest-dev)
  command -v tmux >/dev/null 2>&1 || packages+=(tmux)
  # The benchmark target is built and run once; the manual pages are rendered.
  dpkg -s libbenchmark-dev >/dev/null 2>&1 || packages+=(libbenchmark-dev)
  command -v groff >/dev/null 2>&1 || packages+=(groff-base)
  # The installed core is built against with pkg-config too.
  command -v pkg-config >/dev/null 2>&1 || packages+=(pkgconf)
  # clang and its libFuzzer runtime, for the number-form fuzzer.
  if ! command -v clang++ >/dev/null 2>&1; then
    packages+=(clang libclang-rt-dev)
  elif [[ ! -f "$(clang++ -print-runtime-dir)/libclang_rt.fuzzer-$(uname -m).a" ]]; then
    packages+=(libclang-rt-dev)
  fi
fi
if [[ "${1:-}" == "--with-tests" || "${1:-}" == "--with-web" ]]; then
  # Emscripten's optimizing pass needs acorn from node-acorn.
  command -v emcc >/dev/null 2>&1 || packages+=(emscripten)
  dpkg -s node-acorn >/dev/null 2>&1 || packages+=(node-acorn)
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
fi
if [[ "${1:-}" == "--with-tests" ]]; then
  command -v npm >/dev/null 2>&1 || packages+=(npm)
  command -v chromium >/dev/null 2>&1 || [[ -n "${NBL_CHROMIUM:-}" ]] || packages+=(chromium)
  # The browser test renders the page's print PDF to PNGs for review.
  command -v pdftoppm >/dev/null 2>&1 || packages+=(poppler-utils)
fi
if [[ "${1:-}" == "--with-tests" || "${1:-}" == "--with-python" ]]; then
  # Debian's own Python, whatever python3 comes first on the PATH.
  for package in python3-dev python3-venv python3-pybind11 python3-numpy python3-pytest \
                 python3-matplotlib; do
    dpkg -s "$package" >/dev/null 2>&1 || packages+=("$package")
  done
fi
((${#packages[@]} == 0)) && exit 0

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
echo "Installing: ${packages[*]}" >&2
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${packages[@]}"
