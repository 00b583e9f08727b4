# Sourced by the frozen history and snapshot tests, which set $program
# and $work. Runs one case into $work/NAME.{out,err,status} and
# $work/charts/, with the arguments after PREFIX (may be empty); @DIR@ in
# a case's line names the charts folder.
run_case() {
  local name=$1 line=$2 prefix=$3
  local -a arguments
  rm -rf "$work/charts" && mkdir "$work/charts"
  eval "arguments=($prefix ${line//@DIR@/\$work/charts})"
  "$program" "${arguments[@]}" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
}
