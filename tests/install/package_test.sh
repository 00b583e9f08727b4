#!/usr/bin/env bash
# The core as its users meet it, static and shared: installs this build
# into a temporary prefix, and a build of the shared core beside it; then
# against each builds the example program out of the tree with
# find_package(NblCore CONFIG) and with pkg-config, runs both and compares
# their output with the expected text, and links a program that has its
# own Int() and ThicknessFactor(). The shared library's SONAME and
# exported names are checked too.
# The example is compiled with the build's own compiler flags, so that a
# sanitizer build links the sanitizer runtimes its libraries need.
# Usage: package_test.sh CMAKE BUILD_DIR SOURCE_DIR [CXX_FLAGS]
set -uo pipefail

cmake_command=$1 build_dir=$2 source_dir=$3 cxx_flags=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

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

# Builds the CMake project SOURCE into BUILD against PREFIX; says why not.
cmake_build() {  # LABEL SOURCE BUILD PREFIX
  if "$cmake_command" -S "$2" -B "$3" -DCMAKE_PREFIX_PATH="$4" "-DCMAKE_CXX_FLAGS=$cxx_flags" \
       >"$3.configure.log" 2>&1 &&
     "$cmake_command" --build "$3" >"$3.build.log" 2>&1; then
    return 0
  fi
  cat "$3.configure.log" "$3.build.log" 2>/dev/null
  fail "$1: does not configure and build against the installed package"
  return 1
}

# The example with find_package and with pkg-config, and a program with
# its own Int() and ThicknessFactor(), against the core installed in
# PREFIX.
check_package() {  # LABEL PREFIX
  local label=$1 prefix=$2 output
  # With CMake's package: a build tree of its own, far from this one.
  cmake_build "$label find_package" "$source_dir/examples/core_example" \
    "$work/$label-example" "$prefix" &&
    check_run "$label find_package" "$work/$label-example/core_example"

  # With pkg-config, as a plain compiler command line at C++17.
  if command -v pkg-config >/dev/null 2>&1; then
    export PKG_CONFIG_PATH=
    for dir in "$prefix"/lib*/pkgconfig "$prefix"/lib/*/pkgconfig; do
      [[ -d $dir ]] && PKG_CONFIG_PATH=$dir
    done
    local libdir
    libdir=$(pkg-config --variable=libdir nbl-core)
    # shellcheck disable=SC2046,SC2086
    if c++ -std=c++17 $cxx_flags "$source_dir/examples/core_example/main.cc" \
         -o "$work/$label-pc-example" $(pkg-config --cflags --libs nbl-core) \
         "-Wl,-rpath,$libdir" 2>"$work/$label-pc.log"; then
      check_run "$label pkg-config" "$work/$label-pc-example"
    else
      cat "$work/$label-pc.log"
      fail "$label: the example does not build with pkg-config's flags"
    fi
  else
    fail "pkg-config is not installed (scripts/setup.sh --with-tests installs pkgconf)"
  fi

  # A user's program whose default is C++14, with its own Int() and
  # ThicknessFactor(), gets its own answers and the core's from the core.
  if cmake_build "$label own names" "$source_dir/tests/install/own_names" \
       "$work/$label-own-names" "$prefix"; then
    output=$(timeout 20 "$work/$label-own-names/own_names") || fail "$label own names: $output"
  fi
}

# The static library, installed from this build.
if ! "$cmake_command" --install "$build_dir" --prefix "$work/static" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install into $work/static"
  exit 1
fi
check_package static "$work/static"

# The shared library, from a build of the core alone with
# -DBUILD_SHARED_LIBS=ON, installed as the component "core".
shared_build=$work/shared-build
if "$cmake_command" -S "$source_dir" -B "$shared_build" -DBUILD_SHARED_LIBS=ON \
     -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
     "-DCMAKE_CXX_FLAGS=$cxx_flags" >"$work/shared-configure.log" 2>&1 &&
   "$cmake_command" --build "$shared_build" --target nbl_core_shared --parallel 4 \
     >"$work/shared-build.log" 2>&1 &&
   "$cmake_command" --install "$shared_build" --component core --prefix "$work/shared" \
     >"$work/shared-install.log" 2>&1; then
  library=$(find "$work/shared" -name 'libnbl_core.so.*.*.*' | head -n 1)
  if [[ -z $library ]]; then
    fail "the shared build installs no libnbl_core.so.MAJOR.MINOR.PATCH"
  else
    soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [[ $soname == libnbl_core.so.1 ]] || fail "the shared core's SONAME is '$soname', not libnbl_core.so.1"
    "$source_dir/tests/core/exported_symbols_test.sh" "$library" ||
      fail "the shared core exports names outside nbl's public ones"
  fi
  [[ -z $(find "$work/shared" -name '*.a') ]] || fail "the shared install holds static libraries"
  check_package shared "$work/shared"
else
  cat "$work/shared-configure.log" "$work/shared-build.log" "$work/shared-install.log" 2>/dev/null
  fail "the core does not build and install as a shared library"
fi

((failed == 0)) && echo "installed core package OK: static and shared, CMake and pkg-config, own names"
exit $failed
