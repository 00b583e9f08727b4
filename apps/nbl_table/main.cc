// `nbl-table`: the thickness tables of corvane and tessary as a text table,
// CSV or JSON, and an SVG chart, from the command line, with no dialogue.
#include <iostream>
#include <string_view>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "apps/nbl_table/exit_status.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // A run is short, and its threads free and take again blocks of the
  // same sizes (a batch's text, a list's rows): they are kept in the
  // heap rather than each mapped afresh and unmapped when freed, and the
  // heap is not given back to the system as it empties. Measured: the
  // processor time of 10,000 listed shots 29.5 -> 25.1 ms, the 30,005-row
  // CSV 4.33 -> 3.89 ms; the peak memory of the 4.8-million-row tables
  // 5.8 -> 6.1 MiB.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // A worker thread's heap starts at 1 MiB (of address space; its pages
  // are taken as they are used) rather than growing a few pages at a
  // time, each step a call that holds up every thread of the run.
  // Measured: 10,000 listed shots 4.26 -> 4.15 ms (three runs of 301,
  // alternating), 75 -> 28 such calls.
  mallopt(M_TOP_PAD, 1 << 20);
#endif
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return RunNblTable(arguments, std::cout, std::cerr, &std::cin);
}
