// A table made in parts: the pass that finds where each part starts
// carries the run's state exactly as the whole run has it at that row, and
// parts cut anywhere join into the whole table, row for row.
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/nbl_core.h"

namespace {

struct PartCase {
  const char* name;
  nbl::Nose nose;
  double diameterIn, weightLb, quality, shatterCal, obliquityDeg;
  nbl::ThicknessRange range;
  std::optional<double> velocityFps;
};

// Shatter thicknesses apart from the STS plate's, so the two markers jump
// at different rows; plates from 0 (a plate not evaluated); steps that end
// on the final plate by the clamp; limits past 3500; rebounds.
const PartCase kCases[] = {
    {"full_default_from_0", nbl::Nose::kFullFlat, 3, 13, 1, 0.8, 0, {0, 6, 0.01}, {}},
    {"full_late_shatter", nbl::Nose::kFullFlat, 3, 13, 0.9, 2.1, 30, {0, 3, 0.007}, {}},
    {"full_early_shatter_oblique", nbl::Nose::kFullFlat, 6, 105, 1.2, 0.3, 65,
     {0.1, 2.5, 0.013}, {}},
    {"full_above_3500", nbl::Nose::kFullFlat, 1, 20, 1.3, 1, 70, {0.2, 6, 0.031}, {}},
    {"tapered_default_from_0", nbl::Nose::kTaperedFlat, 3, 13, 1, 1.1073, 0, {0, 6, 0.01}, {}},
    {"tapered_oblique_late_shatter", nbl::Nose::kTaperedFlat, 4.7, 70, 1.2, 1.9, 45,
     {0, 4, 0.011}, {}},
    {"full_report_rebounds", nbl::Nose::kFullFlat, 3, 2, 0.3, 1.5, 10, {0, 2.5, 0.009}, 3000},
    {"tapered_report", nbl::Nose::kTaperedFlat, 3, 13, 0.8, 0.6, 20, {0, 3, 0.017}, 2500},
};

nbl::ShotAndPlate ShotOf(const PartCase& c) {
  nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(c.nose);
  shot.diameterIn = c.diameterIn;
  shot.weightLb = c.weightLb;
  shot.plateQuality = c.quality;
  shot.shatterNormalCal = c.shatterCal;
  shot.obliquityDeg = c.obliquityDeg;
  return shot;
}

void ExpectSameOptional(const std::optional<float>& actual, const std::optional<float>& expected,
                        const char* what) {
  ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
  if (actual) {
    EXPECT_EQ(*actual, *expected) << what;
  }
}

void ExpectSameRow(const nbl::TableRow& actual, const nbl::TableRow& expected) {
  EXPECT_EQ(actual.limits.thicknessCal, expected.limits.thicknessCal);
  EXPECT_EQ(actual.limits.thicknessIn, expected.limits.thicknessIn);
  EXPECT_EQ(actual.limits.nblActualFps, expected.limits.nblActualFps);
  EXPECT_EQ(actual.limits.nblStsFps, expected.limits.nblStsFps);
  EXPECT_EQ(actual.limits.shattered, expected.limits.shattered);
  EXPECT_EQ(actual.limits.stsShattered, expected.limits.stsShattered);
  EXPECT_EQ(actual.limits.aboveCeilingActual, expected.limits.aboveCeilingActual);
  EXPECT_EQ(actual.limits.aboveCeilingSts, expected.limits.aboveCeilingSts);
  ASSERT_EQ(actual.report.has_value(), expected.report.has_value());
  if (!actual.report) return;
  const nbl::PlateReport& a = *actual.report;
  const nbl::PlateReport& e = *expected.report;
  EXPECT_EQ(a.aboveCeiling, e.aboveCeiling);
  EXPECT_EQ(a.hole, e.hole);
  ExpectSameOptional(a.energyDensityFtlbPerIn3, e.energyDensityFtlbPerIn3, "energy density");
  ExpectSameOptional(a.energyDensityCos2FtlbPerIn3, e.energyDensityCos2FtlbPerIn3, "cos2");
  ExpectSameOptional(a.exitAngleDeg, e.exitAngleDeg, "exit angle");
  ExpectSameOptional(a.plugWeightLb, e.plugWeightLb, "plug weight");
  ExpectSameOptional(a.plugVelocityFps, e.plugVelocityFps, "plug velocity");
  ExpectSameOptional(a.projectileVelocityFps, e.projectileVelocityFps, "projectile velocity");
}

// The cases show what they are meant to: each marker set somewhere and
// clear somewhere, and the limits past 3500, a rebound, a 0 plate where
// asked.
TEST(TableParts, CasesCoverTheJumps) {
  bool above = false, rebound = false, zero = false;
  for (const PartCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const nbl::Table table = nbl::ComputeTable(ShotOf(c), c.range, c.velocityFps).value();
    EXPECT_FALSE(table.rows.front().limits.stsShattered);
    EXPECT_TRUE(table.rows.back().limits.stsShattered);
    EXPECT_FALSE(table.rows.front().limits.shattered);
    EXPECT_TRUE(table.rows.back().limits.shattered);
    zero = zero || table.rows.front().limits.thicknessCal == 0;
    for (const nbl::TableRow& row : table.rows) {
      above = above || row.limits.aboveCeilingActual;
      rebound = rebound || (row.report && row.report->projectileVelocityFps &&
                            *row.report->projectileVelocityFps < 0);
    }
  }
  EXPECT_TRUE(above);
  EXPECT_TRUE(rebound);
  EXPECT_TRUE(zero);
}

// Before row r the whole run holds row r's plate and the STS marker that
// row r - 1 shows (the marker only moves forward): the pass must find just
// that, at every row and at every rowsApart-th.
TEST(TableParts, PassFindsTheRunsStateAtEveryBoundary) {
  for (const PartCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const nbl::ShotAndPlate shot = ShotOf(c);
    const nbl::Table table = nbl::ComputeTable(shot, c.range, c.velocityFps).value();
    // Another shot's plates over the same range, whose STS marker jumps
    // elsewhere: the places taken from them must be this shot's own.
    nbl::ShotAndPlate other = nbl::DefaultShotAndPlate(nbl::Nose::kTaperedFlat);
    other.obliquityDeg = 75;
    for (const std::size_t rowsApart : {std::size_t{1}, std::size_t{7}, std::size_t{100000}}) {
      SCOPED_TRACE(rowsApart);
      const nbl::TableParts own = nbl::FindTableParts(shot, c.range, rowsApart).value();
      const nbl::TableParts taken =
          nbl::FindTableParts(shot, c.range,
                              nbl::FindTableParts(other, c.range, rowsApart).value())
              .value();
      for (const nbl::TableParts& parts : {own, taken}) {
        EXPECT_EQ(parts.rowCount, table.rows.size());
        ASSERT_EQ(parts.starts.size(), (table.rows.size() + rowsApart - 1) / rowsApart);
        for (std::size_t index = 0; index < parts.starts.size(); ++index) {
          const nbl::TablePlace& place = parts.starts[index];
          const std::size_t row = index * rowsApart;
          ASSERT_EQ(place.row, row);
          EXPECT_EQ(place.thicknessCal, table.rows[row].limits.thicknessCal) << row;
          EXPECT_EQ(place.previousThicknessCal, row > 0 ? table.rows[row - 1].limits.thicknessCal : 0)
              << row;
          EXPECT_EQ(place.stsShattered, row > 0 && table.rows[row - 1].limits.stsShattered)
              << row;
        }
      }
    }
  }
}

// Cut in two at every row, the two parts are the whole table.
TEST(TableParts, PartsCutAtEveryRowJoinIntoTheTable) {
  for (const PartCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const nbl::ShotAndPlate shot = ShotOf(c);
    const nbl::Table table = nbl::ComputeTable(shot, c.range, c.velocityFps).value();
    const nbl::TableParts places = nbl::FindTableParts(shot, c.range, 1).value();
    for (std::size_t cut = 1; cut < table.rows.size(); ++cut) {
      SCOPED_TRACE(cut);
      const nbl::Table head =
          nbl::ComputeTablePart(shot, c.range, c.velocityFps, places.starts[0], cut).value();
      const nbl::Table tail =
          nbl::ComputeTablePart(shot, c.range, c.velocityFps, places.starts[cut],
                                std::numeric_limits<std::size_t>::max())
              .value();
      ASSERT_EQ(head.rows.size(), cut);
      ASSERT_EQ(tail.rows.size(), table.rows.size() - cut);
      EXPECT_EQ(tail.run.shatterThicknessCal, table.run.shatterThicknessCal);
      EXPECT_EQ(tail.run.obliquityDeg, table.run.obliquityDeg);
      for (std::size_t row = 0; row < table.rows.size(); ++row) {
        ExpectSameRow(row < cut ? head.rows[row] : tail.rows[row - cut], table.rows[row]);
        if (HasFailure()) return;
      }
    }
  }
}

// The grid of the program's largest tables, in parts of 1024 rows.
TEST(TableParts, FineGridInParts) {
  for (const nbl::Nose nose : {nbl::Nose::kFullFlat, nbl::Nose::kTaperedFlat}) {
    for (const double obliquityDeg : {0.0, 40.0, 80.0}) {
      nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nose);
      shot.obliquityDeg = obliquityDeg;
      const nbl::ThicknessRange range{0, 6, 0.001};
      const nbl::Table table = nbl::ComputeTable(shot, range).value();
      const nbl::TableParts parts = nbl::FindTableParts(shot, range, 1024).value();
      ASSERT_EQ(parts.rowCount, 6001u);
      std::size_t row = 0;
      for (const nbl::TablePlace& start : parts.starts) {
        const nbl::Table part = nbl::ComputeTablePart(shot, range, {}, start, 1024).value();
        for (const nbl::TableRow& partRow : part.rows) ExpectSameRow(partRow, table.rows[row++]);
      }
      EXPECT_EQ(row, table.rows.size());
    }
  }
}

// A place that is no plate of the table past its first is refused.
TEST(TableParts, RefusesAPlaceOutsideTheTable) {
  const nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nbl::Nose::kFullFlat);
  const nbl::ThicknessRange range{0.5, 2, 0.01};
  for (const float thicknessCal : {0.5f, 0.1f, 2.001f, 1.0005f, -1.0f,
                                   std::numeric_limits<float>::quiet_NaN()}) {
    const nbl::Result<nbl::Table> part = nbl::ComputeTablePart(
        shot, range, {}, {.row = 3, .thicknessCal = thicknessCal, .stsShattered = false}, 10);
    ASSERT_FALSE(part.ok()) << thicknessCal;
    EXPECT_EQ(part.error().input, nbl::Input::kRangeFrom);
    EXPECT_EQ(part.error().kind, nbl::ErrorKind::kOutOfRange);
  }
  EXPECT_TRUE(nbl::ComputeTablePart(
                  shot, range, {}, {.row = 3, .thicknessCal = 2, .previousThicknessCal = 1.99f}, 10)
                  .ok());
  EXPECT_FALSE(nbl::FindTableParts(shot, {0.5, 0.2, 0.01}, 10).ok());
}

}  // namespace
