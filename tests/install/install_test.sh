#!/usr/bin/env bash
# Installs the build into a temporary prefix with `cmake --install`, runs
# the installed corvane with a short script and the installed nbl-table
# with one plate, and checks that the three manual pages are installed,
# have their sections, cover every option of nbl-table and render without
# a single warning.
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

for program in corvane tessary nbl-table; do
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

output=$(timeout 20 "$prefix/$bindir/nbl-table" --plate 0.55 --velocity 1000 --format csv)
status=$?
[[ $status -eq 0 ]] || fail "installed nbl-table exited with status $status, expected 0"
grep -q '^0,0.55,1.65,718,' <<<"$output" ||
  fail "installed nbl-table did not give the limit of 718 feet/second"

# The sections every manual page has.
for program in corvane tessary nbl-table; do
  page="$prefix/$mandir/man1/$program.1"
  [[ -f "$page" ]] || continue
  if [[ $program == nbl-table ]]; then
    sections=(NAME SYNOPSIS DESCRIPTION OPTIONS OUTPUT UNITS '"EXIT STATUS"' EXAMPLE
              '"SEE ALSO"')
  else
    sections=(NAME SYNOPSIS DESCRIPTION UNITS ENTRIES '"SCRIPTED INPUT"' '"EXIT STATUS"'
              EXAMPLE)
  fi
  for section in "${sections[@]}"; do
    grep -qx "\.SH $section" "$page" || fail "$program.1 has no section $section"
  done
done

# Every option the help of nbl-table lists has its entry in the page: a
# tagged paragraph (.TP) whose tag is the option, written as groff writes
# a long option (\-\-name).
page="$prefix/$mandir/man1/nbl-table.1"
if [[ -f $page && -x "$prefix/$bindir/nbl-table" ]]; then
  tags=$(awk '/^\.TP$/ { getline; print $2 }' "$page")
  for option in $("$prefix/$bindir/nbl-table" --help | sed -n 's/^  \(-[a-zA-Z], \)\{0,1\}--\([a-z-]*\).*/\2/p'); do
    groff_option=$(sed 's/-/\\-/g' <<<"--$option")
    grep -qxF -e "$groff_option" <<<"$tags" || fail "nbl-table.1 has no entry for --$option"
  done
fi

# groff renders the pages as man(1) would; -ww turns every warning on and
# -z drops the output, so anything on standard error is a fault.
if command -v groff >/dev/null 2>&1; then
  for program in corvane tessary nbl-table; do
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
