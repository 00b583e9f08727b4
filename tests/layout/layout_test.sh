#!/usr/bin/env bash
# Holds the tree to the README's Layout table: each folder includes
# project headers only from the folders it may use, and its CMakeLists.txt
# links only their targets. So no file outside apps/ and tests/ includes
# a header from apps/, core/ and models/ include nothing of frame/,
# tables/ or web/, and a front end never reaches into another. Also:
# the console writes text only, so frame/console.* never includes the
# number form. Prints every breach and exits with 1 when there is one.
# Usage: layout_test.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 2

# Folder: the folders its files may include from (its own always).
# The most specific folder that holds a file applies.
declare -A may_include=(
  [models/records]=""
  [models/full_flat]="models/records"
  [models/tapered]="models/records"
  [core]="models"
  [tables]="core"
  [frame]="core models/records"
  [apps/corvane]="frame core models"
  [apps/tessary]="frame core models"
  [apps/nbl_table]="tables"
  [web]="tables core"
  [python]="tables core"
  [benchmarks]="frame core models"
  [examples]=""
)
# Folder: the project targets its CMakeLists.txt may link (its own
# always). The shared option targets are everyone's.
declare -A may_link=(
  [models/records]=""
  [models/full_flat]="records"
  [models/tapered]="records"
  [core]="full_flat tapered records"
  [tables]="nbl_core"
  [frame]="nbl_core records"
  [apps/corvane]="frame full_flat"
  [apps/tessary]="frame tapered"
  [apps/nbl_table]="tables"
  [web]="nbl_core tables"
  [python]="nbl_core tables"
  [benchmarks]="frame nbl_core full_flat tapered"
)
project_targets="records full_flat tapered nbl_core tables tables_web frame corvane_profile
  tessary_profile nbl_table nbl-table corvane tessary nbl_web nbl_python"

failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The folder of the table that holds `path`, or nothing.
folder_of() {
  local path=$1 folder best=""
  for folder in "${!may_include[@]}"; do
    if [[ $path == "$folder"/* && ${#folder} -gt ${#best} ]]; then best=$folder; fi
  done
  echo "$best"
}

allowed_include() {
  local folder=$1 header=$2 allowed
  [[ $header == "$folder"/* ]] && return 0
  for allowed in ${may_include[$folder]}; do
    [[ $header == "$allowed"/* ]] && return 0
  done
  return 1
}

while IFS= read -r file; do
  folder=$(folder_of "$file")
  if [[ -z $folder ]]; then
    [[ $file == tests/* ]] || fail "$file: in no folder of the Layout table"
    continue
  fi
  while IFS= read -r header; do
    allowed_include "$folder" "$header" ||
      fail "$file includes $header, but $folder/ may use only: ${may_include[$folder]:-nothing}"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
           grep '/')
done < <(find models core tables frame apps web python benchmarks examples tests \
           -type f \( -name '*.h' -o -name '*.cc' \) -not -path '*/node_modules/*' | sort)

# The console writes text; numbers are formed in the layer above it.
for file in frame/console.h frame/console.cc; do
  grep -Eq '^[[:space:]]*#[[:space:]]*include[[:space:]]*"frame/number_(form|output)\.h"' "$file" &&
    fail "$file includes the number form; the console writes text only"
done

# Every project target named in a folder's target_link_libraries calls.
for folder in "${!may_link[@]}"; do
  cmake_file=$folder/CMakeLists.txt
  [[ -f $cmake_file ]] || { fail "$cmake_file: missing"; continue; }
  own=$(sed -n 's/^[[:space:]]*add_\(library\|executable\)(\([^ )]*\).*/\2/p' "$cmake_file" | tr '\n' ' ')
  linked=$(awk '/target_link_libraries\(/ { on = 1 } on { print } on && /\)/ { on = 0 }' "$cmake_file" |
           sed 's/target_link_libraries(//; s/[()]/ /g; s/\$<[A-Z_]*:/ /g; s/>/ /g')
  for word in $linked; do
    [[ " $project_targets " == *" $word "* ]] || continue
    [[ " $own " == *" $word "* || " ${may_link[$folder]} " == *" $word "* ]] && continue
    fail "$cmake_file links $word, but $folder/ may link only: ${may_link[$folder]:-nothing}"
  done
done

exit $failed
