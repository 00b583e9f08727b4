#!/usr/bin/env bash
# Feeds a program input no user should type: a 1 MiB line, NUL and other
# control bytes, invalid UTF-8, numbers beyond double range, lone signs and
# points, and a thousand rejected entries in a row. The program must reject
# each, finish the run with the figures of the plate then typed, and end
# on N, within a small memory bound.
# Usage: hard_input_test.sh PROGRAM
set -uo pipefail

program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
  printf 'S'
  head -c 1048576 /dev/zero | tr '\0' '7'
  printf '\n'
  printf '\0\001\033[2J\b\177\n'
  printf '\377\376\300\200\n'
  printf '1e999\n-1e999\n1e-999\n-\n+\n.\n-.\n+e5\n\n'
  for _ in $(seq 1000); do printf '0\n'; done
  printf '3\n13\n'
  printf '\0\033OSxY'  # bytes a key question drops, then the answer
  printf '1.65\n\n\n1000\n0\n\n'
  printf 'N'
} >"$work/input"

# 64 MiB of address space is far more than a run needs; a program that
# kept every rejected line, or grew without bound, would fail here.
(ulimit -v 65536; timeout 20 "$program" <"$work/input" >"$work/output")
status=$?
[[ $status == 0 ]] || { echo "exit status $status"; exit 1; }
grep -qF "Navy Ballistic Limit =" "$work/output" || { echo "run not finished"; exit 1; }
[[ $(grep -c "^Projectile Diameter (Inches): " "$work/output") == 1013 ]] ||
  { echo "expected 1013 diameter prompts"; exit 1; }
# The one plate the input computes, 1.65 inches of steel at right angles
# struck by the 3-inch, 13-pound shot at 1000 feet/second, worked by hand.
# corvane: 907.017 x 0.381145 / (13/27) = 718.0; energy density
# 718^2 x 13 / (2 x 32.186) / (1.5^2 x 1.65 x pi) = 8926.3; plug
# 0.2833 x 1.65 x 1.5^2 x pi = 3.304; remaining velocity
# (1000^2 - 718^2)^0.5 = 696.0, shared elastically: 696.0 x 2 x 13 /
# (13 + 3.304) = 1110 and 1110 x (13 - 3.304) / (2 x 13) = 414.
# tessary: ENCS 0.9886 at 0.55 caliber, 0.9886 x 1900.9985 x 0.55 = 1033.6,
# above 1000: no hole; energy density 1034^2 x 13 / 64.372 / 11.663 = 18513.
# None of these may be infinite. A computed NaN would be shown as 0 and an
# infinity as 3.402823E+38, so each figure is looked for on its whole line.
case $(basename "$program") in
  corvane)
    expected=("Navy Ballistic Limit = 718 feet/second"
              "**** Energy Density = 8926 foot-pounds/cubic inch"
              "**** Energy Density X COS(OB)^2 = 8926 foot-pounds/cubic inch"
              "Exit Angle (Degrees) = 0 "
              "Unshattered Projectile Plug Weight (Pounds) = 3.304 "
              "Ejected Armor Plug   Velocity in Exit Angle Direction (Feet/Second) = 1110 "
              "Projectile Remaining Velocity in Exit Angle Direction (Feet/Second) = 414 ") ;;
  tessary)
    expected=("Navy Ballistic Limit = 1034 feet/second"
              "**** Energy Density = 18513 foot-pounds/cubic inch"
              "**** Energy Density X COS(OB)^2 = 18513 foot-pounds/cubic inch"
              "No hole through plate.") ;;
  *) echo "no worked figures for $program"; exit 1 ;;
esac
for line in "${expected[@]}"; do
  grep -qxF -- "$line" "$work/output" || { echo "report lacks: $line"; exit 1; }
done
echo ok
