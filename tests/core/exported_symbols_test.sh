#!/usr/bin/env bash
# Every symbol that the core's libraries define for the linker is in
# namespace nbl, so a program that has its own Int() or ThicknessFactor()
# never meets ours. The only others allowed are what the compiler emits
# for the standard library it instantiates (std::, __gnu_cxx::) and its
# exception-personality reference. Reads mangled names, so a template or
# a return type cannot hide where a name lives.
# A shared library exports less still: nothing of nbl::detail, whose
# names stay hidden in it.
# Usage: exported_symbols_test.sh LIBRARY...   (static .a or shared .so)
set -uo pipefail

# Mangled prefixes: a name nested in nbl, std (also by the abbreviations
# Sa, Sb, Ss, Si, So, Sd) or __gnu_cxx, with const, volatile and reference
# qualifiers; the placement forms of new and delete, which an unoptimised
# build emits from <new>; a name directly in std; and
# the vtables, typeinfo and guard variables of such names, and the
# static locals of functions in nbl or std with their guards.
allowed='^(_ZN[KVRO]*(3nbl|St|S[absiod]|9__gnu_cxx)|_Z(nw|na)mPv$|_Z(dl|da)PvS_$|_Z(GV)?Z(N[KVRO]*(3nbl|St|9__gnu_cxx)|St)|_ZSt|_ZT[VTIS]N?[KVRO]*(3nbl|St|9__gnu_cxx)|_ZGVN[KVRO]*3nbl|DW\.ref\.__gxx_personality_v0$)'
failed=0
(($# > 0)) || { echo "usage: exported_symbols_test.sh LIBRARY..."; exit 2; }
for library in "$@"; do
  if [[ $library == *.so* ]]; then
    symbols=$(nm -D --defined-only "$library") || { echo "FAIL: nm $library"; exit 1; }
  else
    symbols=$(nm --defined-only --extern-only "$library") || { echo "FAIL: nm $library"; exit 1; }
  fi
  # The name is the last field; archive member headers end in a colon.
  names=$(awk 'NF >= 2 && $NF !~ /:$/ { print $NF }' <<<"$symbols" | sort -u)
  [[ -n $names ]] || { echo "FAIL: $library defines no symbol at all"; failed=1; continue; }
  strays=$(grep -Ev "$allowed" <<<"$names")
  if [[ $library == *.so* ]]; then
    strays+=$(grep -E '^_Z.*N3nbl6detail' <<<"$names")
  fi
  if [[ -n $strays ]]; then
    echo "FAIL: $library defines symbols outside namespace nbl:"
    c++filt <<<"$strays" | sed 's/^/  /'
    failed=1
  fi
done
((failed == 0)) && echo "every defined symbol of $# libraries is in namespace nbl"
exit $failed
