// `nbl-table`: the thickness tables of corvane and tessary as a text table,
// CSV or JSON, and an SVG chart, from the command line, with no dialogue.
#include <iostream>
#include <string_view>
#include <vector>

#include "apps/nbl_table/exit_status.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return RunNblTable(arguments, std::cout, std::cerr, &std::cin);
}
