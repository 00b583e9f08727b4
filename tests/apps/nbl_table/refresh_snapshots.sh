#!/usr/bin/env bash
# Writes the snapshots of nbl-table's outputs (snapshots/) again from the
# built program, after a change to the text layout, the charts or the
# help that is meant; review the result with git diff and commit it with
# the change. The frozen history (frozen_history/) is never written.
# Usage: tests/apps/nbl_table/refresh_snapshots.sh [PROGRAM]
#        (default: build/test/apps/nbl_table/nbl-table, built first)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
program=${1:-}
if [[ -z $program ]]; then
  cmake --build "$root/build/test" -j4 --target nbl-table >/dev/null
  program=$root/build/test/apps/nbl_table/nbl-table
fi
"$here/snapshot_test.sh" --refresh "$program" "$here/snapshots"
