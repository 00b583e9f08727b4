// A long table written in parts: CSV and JSON of tables cut into parts of
// any size are the bytes of the uncut tables, and so is what the program
// writes of its long tables.
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tables/output_text.h"
#include "tables/table_output.h"
#include "tables/thickness_tables.h"
#include "tests/tables/test_support.h"

namespace {

using nbl_table_test::ComputedTables;
using nbl_table_test::RequestOf;
using nbl_table_test::RunTable;
using nbl_table_test::Written;

// The run of `request` written from its parts of `rowsPerPart` rows.
std::string WrittenInParts(const TableRequest& request, OutputFormat format,
                           std::size_t rowsPerPart, std::size_t& parts) {
  const PreparedTables prepared = PreparedTables::Prepare(request, rowsPerPart).value();
  parts = prepared.PartsPerTable();
  return nbl_table_test::WrittenInParts(prepared, format);
}

// Shatter jumps of both markers, both noses, a 0 plate, limits past 3500,
// a step that ends on the final plate by the clamp, metric units.
const std::vector<std::string> kRequests[] = {
    {"--thickness", "0:2:0.01", "--obliquity", "0,40,75"},
    {"--nose", "tapered", "--thickness", "0.05:1.5:0.013", "--obliquity", "0,60", "--shatter",
     "0.7"},
    {"--quality", "1.3", "--weight", "20", "--diameter", "1", "--thickness", "0.2:3:0.029",
     "--obliquity", "70", "--units", "metric"},
};

TEST(TablePartsOutput, CutAtEveryRowGivesTheUncutBytes) {
  for (const std::vector<std::string>& arguments : kRequests) {
    SCOPED_TRACE(arguments[1] + " " + arguments[3]);
    const TableRequest request = RequestOf(arguments);
    const TableSet whole = ComputedTables(arguments);
    const std::size_t rows = whole.tables.front().rows.size();
    for (const OutputFormat format : {OutputFormat::kCsv, OutputFormat::kJson}) {
      const std::string expected = Written(whole, format);
      for (std::size_t rowsPerPart = 1; rowsPerPart <= rows; ++rowsPerPart) {
        std::size_t parts = 0;
        ASSERT_EQ(WrittenInParts(request, format, rowsPerPart, parts), expected) << rowsPerPart;
        EXPECT_EQ(parts, rowsPerPart == rows ? 1 : (rows + rowsPerPart - 1) / rowsPerPart);
      }
    }
  }
}

// The program's own long tables, cut into parts and shared out on
// threads: the bytes of the tables computed whole.
TEST(TablePartsOutput, ProgramWritesTheUncutBytes) {
  for (const std::string format : {"csv", "json"}) {
    const std::vector<std::string> arguments = {"--thickness", "0:6:0.001", "--obliquity",
                                                "0,35,80", "--format", format};
    const nbl_table_test::TableRun run = RunTable(arguments);
    ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << run.err;
    EXPECT_EQ(run.out, Written(ComputedTables(arguments),
                               format == "csv" ? OutputFormat::kCsv : OutputFormat::kJson));
  }
}

}  // namespace
