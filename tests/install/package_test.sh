#!/usr/bin/env bash
# The core as its users meet it: installs the build into a temporary
# prefix, then builds the example program out of the tree against the
# installed package twice, with find_package(NblCore CONFIG) and with
# pkg-config, runs both and compares their output with the expected text.
# The example is compiled with the build's own compiler flags, so that a
# sanitizer build links the sanitizer runtimes its libraries need.
# Usage: package_test.sh CMAKE BUILD_DIR SOURCE_DIR [CXX_FLAGS]
set -uo pipefail

cmake_command=$1 build_dir=$2 source_dir=$3 cxx_flags=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failed=0
fail() { echo "FAIL: $*"; failed=1; }

if ! "$cmake_command" --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install into $prefix"
  exit 1
fi

# The numbers are the dialogue's: corvane shows NBL 937, exit angle 24.53,
# plug weight 3.717 and velocities 1813 and 647 for this plate.
expected='NBL(Actual) of 0.55 cal (1.65 in) at 30 deg: 937 ft/s
at 1500 ft/s: hole, exit angle 24.53 deg, plug 3.717 lb, plug 1813 ft/s, shot 647 ft/s
1500 ft/s perforates every plate up to 0.699 cal (2.097 in, NBL 1160 ft/s)
error: diameter 0 is out of range (accepted: inches, greater than 0)'

check_run() {  # NAME PROGRAM
  local output
  output=$(timeout 20 "$2")
  local status=$?
  [[ $status -eq 0 ]] || fail "$1: the example exited with status $status"
  if [[ "$output" != "$expected" ]]; then
    diff <(echo "$expected") <(echo "$output")
    fail "$1: the example's output differs"
  fi
}

# With CMake's package: a build tree of its own, far from this one.
if "$cmake_command" -S "$source_dir/examples/core_example" -B "$work/cmake-build" \
     -DCMAKE_PREFIX_PATH="$prefix" "-DCMAKE_CXX_FLAGS=$cxx_flags" >"$work/configure.log" 2>&1 &&
   "$cmake_command" --build "$work/cmake-build" >"$work/build.log" 2>&1; then
  check_run "find_package" "$work/cmake-build/core_example"
else
  cat "$work/configure.log" "$work/build.log" 2>/dev/null
  fail "the example does not configure and build against the installed package"
fi

# With pkg-config, as a plain compiler command line.
if command -v pkg-config >/dev/null 2>&1; then
  export PKG_CONFIG_PATH=
  for dir in "$prefix"/lib*/pkgconfig "$prefix"/lib/*/pkgconfig; do
    [[ -d $dir ]] && PKG_CONFIG_PATH=$dir
  done
  # shellcheck disable=SC2046,SC2086
  if c++ -std=c++20 $cxx_flags "$source_dir/examples/core_example/main.cc" -o "$work/pc-example" \
       $(pkg-config --cflags --libs nbl-core) 2>"$work/pc.log"; then
    check_run "pkg-config" "$work/pc-example"
  else
    cat "$work/pc.log"
    fail "the example does not build with pkg-config's flags"
  fi
else
  fail "pkg-config is not installed (scripts/setup.sh --with-tests installs pkgconf)"
fi

# A user's program with its own Int() and ThicknessFactor() gets its own
# answers, and the core's from the core.
if "$cmake_command" -S "$source_dir/tests/install/own_names" -B "$work/own-names-build" \
     -DCMAKE_PREFIX_PATH="$prefix" "-DCMAKE_CXX_FLAGS=$cxx_flags" >"$work/configure.log" 2>&1 &&
   "$cmake_command" --build "$work/own-names-build" >"$work/build.log" 2>&1; then
  output=$(timeout 20 "$work/own-names-build/own_names") ||
    fail "own names: $output"
else
  cat "$work/configure.log" "$work/build.log" 2>/dev/null
  fail "a program with its own Int() and ThicknessFactor() does not link against the core"
fi

((failed == 0)) && echo "installed core package OK (CMake, pkg-config, own names)"
exit $failed
