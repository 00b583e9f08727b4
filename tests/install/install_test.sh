#!/usr/bin/env bash
# Installs the build into a temporary prefix with `cmake --install`, runs
# the installed corvane with a short script, and checks that both manual
# pages are installed and render without a single warning.
# Usage: install_test.sh CMAKE BUILD_DIR BINDIR MANDIR
#   BINDIR and MANDIR relative to the prefix, as configured (bin, share/man).
set -uo pipefail

cmake_command=$1 build_dir=$2 bindir=$3 mandir=$4
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

if ! "$cmake_command" --install "$build_dir" --prefix "$prefix" >"$prefix/install.log" 2>&1; then
  cat "$prefix/install.log"
  fail "cmake --install into $prefix"
  exit 1
fi

for program in corvane tessary; do
  [[ -x "$prefix/$bindir/$program" ]] || fail "$bindir/$program is not installed"
  [[ -f "$prefix/$mandir/man1/$program.1" ]] || fail "$mandir/man1/$program.1 is not installed"
done

# The single plate of 1.65 inches at 1000 feet/second, right angles, every
# other value kept, then N at "Run Again (Y/N)? ".
output=$(printf 'S\n\nY1.65\n\n\n1000\n0\n\nN' | timeout 20 "$prefix/$bindir/corvane")
status=$?
[[ $status -eq 0 ]] || fail "installed corvane exited with status $status, expected 0"
grep -qF 'Navy Ballistic Limit = 718 feet/second' <<<"$output" ||
  fail "installed corvane did not report the limit of 718 feet/second"

# The sections every manual page has.
for program in corvane tessary; do
  page="$prefix/$mandir/man1/$program.1"
  [[ -f "$page" ]] || continue
  for section in NAME SYNOPSIS DESCRIPTION UNITS ENTRIES '"SCRIPTED INPUT"' \
                 '"EXIT STATUS"' EXAMPLE; do
    grep -qx "\.SH $section" "$page" || fail "$program.1 has no section $section"
  done
done

# groff renders the pages as man(1) would; -ww turns every warning on and
# -z drops the output, so anything on standard error is a fault.
if command -v groff >/dev/null 2>&1; then
  for program in corvane tessary; do
    page="$prefix/$mandir/man1/$program.1"
    [[ -f "$page" ]] || continue
    warnings=$(groff -man -Tascii -ww -z "$page" 2>&1 >/dev/null)
    if [[ -n "$warnings" ]]; then
      echo "$warnings"
      fail "$program.1 renders with warnings"
    fi
  done
else
  echo "SKIP: groff is not installed, the manual pages were not rendered" \
       "(scripts/setup.sh --with-tests installs groff-base)"
  ((failed == 0)) && exit 77
fi

((failed == 0)) && echo "installed programs and manual pages OK"
exit $failed
