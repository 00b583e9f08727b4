// A request prepared again in the room of another, as the writer of a list
// prepares one shot after another, holds what preparing it afresh holds;
// and a shot of a list checked without being prepared is refused, or not,
// exactly as preparing its request refuses it.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tables/output_text.h"
#include "tables/table_output.h"
#include "tables/thickness_tables.h"
#include "tests/tables/test_support.h"

namespace {

using nbl_table_test::RequestOf;
using nbl_table_test::WrittenInParts;

// One after another in the same room: a range cut into parts, plates in
// inches at two obliquities, a refused shot, a range too short to cut,
// the first again. Each answers as it does prepared afresh.
TEST(PreparedTables, PreparedAgainHoldsWhatPreparedAfreshHolds) {
  constexpr std::size_t kRowsPerPart = 7;
  const std::vector<std::vector<std::string>> requests = {
      {"--thickness", "0.1:1:0.01", "--obliquity", "0,40"},
      {"--nose", "tapered", "--plate-in", "1,2.5", "--obliquity", "10,60", "--diameter", "4"},
      {"--diameter", "1e30", "--plate", "0.5"},
      {"--thickness", "0.2:0.24:0.01", "--weight", "20", "--velocity", "1500"},
      {"--thickness", "0.1:1:0.01", "--obliquity", "0,40"},
  };
  PreparedTables again;
  for (const std::vector<std::string>& arguments : requests) {
    SCOPED_TRACE(arguments[1]);
    const TableRequest request = RequestOf(arguments);
    const nbl::Result<PreparedTables> afresh = PreparedTables::Prepare(request, kRowsPerPart);
    const std::optional<nbl::InputError> error = again.PrepareAgain(request, kRowsPerPart);
    ASSERT_EQ(error.has_value(), !afresh.ok());
    if (error) {
      EXPECT_EQ(error->message, afresh.error().message);
      continue;
    }
    EXPECT_EQ(again.TableCount(), afresh->TableCount());
    EXPECT_EQ(again.RowsPerTable(), afresh->RowsPerTable());
    EXPECT_EQ(again.PartsPerTable(), afresh->PartsPerTable());
    EXPECT_EQ(WrittenInParts(again, OutputFormat::kCsv),
              WrittenInParts(afresh.value(), OutputFormat::kCsv));
  }
  // The cut range was cut, and the short one was not.
  EXPECT_GT(PreparedTables::Prepare(RequestOf(requests[0]), kRowsPerPart)->PartsPerTable(), 1u);
  EXPECT_EQ(again.PartsPerTable(), PreparedTables::Prepare(RequestOf(requests[0]), kRowsPerPart)
                                       ->PartsPerTable());
}

// The shot's own values, the command line's under them, and the checks
// that depend on both: the diameter against a plate in inches, the
// figures of a weight at a diameter, the shatter thickness of the shot
// over the command line's.
TEST(PreparedTables, ACheckedShotIsRefusedAsItsPreparedRequestIs) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    // The shot's own values; none: the command line's.
    std::optional<nbl::Nose> nose;
    std::optional<double> diameterIn;
    std::optional<double> weightLb;
    std::optional<double> shatterNormalCal;
  };
  const auto kNone = std::nullopt;
  const std::vector<Case> cases = {
      {"good shot", {"--plate", "0.5"}, kNone, 6.0, 105.0, kNone},
      {"shot's own nose", {"--plate", "0.5"}, nbl::Nose::kTaperedFlat, kNone, kNone, kNone},
      {"bad weight", {"--plate", "0.5"}, kNone, kNone, 1e-40, kNone},
      {"diameter beyond the model", {"--thickness", "0:1:0.1"}, kNone, 40.0, kNone, kNone},
      {"figures overflow", {"--plate", "0.5", "--weight", "1e38"}, kNone, 1e-10, kNone, kNone},
      {"plate in inches too thick for the shot", {"--plate-in", "5"}, kNone, 0.5, kNone, kNone},
      {"plate in inches, fine for the shot", {"--plate-in", "5"}, kNone, 4.0, kNone, kNone},
      {"command line's bad shatter", {"--plate", "0.5", "--shatter", "1e39"}, kNone, kNone,
       kNone, kNone},
      {"shot's shatter over the command line's", {"--plate", "0.5", "--shatter", "1e39"}, kNone,
       kNone, kNone, 0.9},
      {"range, figures overflow", {"--thickness", "0:1:0.1", "--obliquity", "0,40"}, kNone,
       1e-10, 1e38, kNone},
      {"velocity, tapered beyond its model", {"--plate", "0.5", "--velocity", "1500",
       "--obliquity", "0,40"}, nbl::Nose::kTaperedFlat, 1e30, kNone, kNone},
  };
  int refused = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShotValues shot;
    shot.nose = c.nose;
    shot.diameterIn = c.diameterIn;
    shot.weightLb = c.weightLb;
    shot.shatterNormalCal = c.shatterNormalCal;
    const TableRequest request = RequestOf(c.arguments);
    const nbl::Result<PreparedTables> prepared = PreparedTables::Prepare(WithShot(request, shot));
    const std::optional<nbl::InputError> error = PreparedTables::Check(request, shot);
    ASSERT_EQ(error.has_value(), !prepared.ok());
    if (!error) continue;
    ++refused;
    EXPECT_EQ(error->input, prepared.error().input);
    EXPECT_EQ(error->message, prepared.error().message);
  }
  EXPECT_EQ(refused, 7);
}

}  // namespace
