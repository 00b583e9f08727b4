// The rule of every entry: the limits a value must lie within and where
// it is rounded, as the dialogue's entries and every front end apply it to
// a typed value.
#include "core/entry_rules.h"

#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "core/number_reading.h"
#include "models/records/impact_case.h"

using namespace nbl::detail;

namespace {

struct RuleCase {
  const char* name;
  EntryKind kind;
  const char* typed;
  bool accepted;
  float value;  // the value kept: the accepted one, else the typed one
};

struct RuleRun {
  bool accepted;
  float value;
};

RuleRun Apply(const RuleCase& row, const EntryBounds& bounds) {
  const double read = ReadNumber(row.typed);
  const std::optional<float> accepted = AcceptEntryValue(row.kind, read, bounds);
  return accepted ? RuleRun{true, *accepted} : RuleRun{false, TypedEntryValue(row.kind, read)};
}

TEST(EntryRule, AppliesEachEntrysLimitsAndRounding) {
  const RuleCase cases[] = {
      {"diameter zero", EntryKind::kDiameter, "0", false, 0},
      {"diameter negative", EntryKind::kDiameter, "-1", false, -1},
      {"diameter beyond single precision", EntryKind::kDiameter, "1e39", false,
       std::numeric_limits<float>::infinity()},
      {"diameter beyond double precision", EntryKind::kDiameter, "1e999", false,
       std::numeric_limits<float>::infinity()},
      {"diameter too small for single precision", EntryKind::kDiameter, "1e-50", false, 0},
      {"weight of letters reads as 0", EntryKind::kWeight, "heavy", false, 0},
      {"weight with trailing words", EntryKind::kWeight, "105 lb", true, 105},
      {"velocity at the ceiling", EntryKind::kStrikingVelocity, "3500", true, 3500},
      {"velocity above the ceiling", EntryKind::kStrikingVelocity, "3501", false, 3501},
      {"velocity not whole", EntryKind::kStrikingVelocity, "1500.5", false, 1500.5f},
      {"obliquity at the maximum", EntryKind::kObliquity, "80", true, 80},
      {"obliquity above it", EntryKind::kObliquity, "80.5", false, 80.5f},
      {"obliquity of letters is 0", EntryKind::kObliquity, "none", true, 0},
      {"plate six calibers", EntryKind::kPlateThickness, "18", true, 18},
      {"plate above six calibers", EntryKind::kPlateThickness, "18.004", false, 18.004f},
      {"plate rounded before the test", EntryKind::kPlateThickness, "0.0031", true, 0.003f},
      {"plate below a thousandth caliber", EntryKind::kPlateThickness, "0.002", false, 0.002f},
      {"initial 0 accepted", EntryKind::kInitialThickness, "0", true, 0},
      {"initial rounded after the test", EntryKind::kInitialThickness, "1.2345", true, 1.235f},
      {"initial above 2 before rounding", EntryKind::kInitialThickness, "2.0004", false, 2.0004f},
      {"shatter thickness above 0", EntryKind::kShatterThickness, "1.05", true, 1.05f},
      {"shatter thickness 0", EntryKind::kShatterThickness, "0", false, 0},
      {"density", EntryKind::kPlateDensity, "0.0972", true, 0.0972f},
      {"quality 0", EntryKind::kPlateQuality, "0", false, 0},
  };
  ImpactCase impact;
  impact.projectileDiameterIn = 3;  // six calibers are 18 inches
  for (const RuleCase& row : cases) {
    const RuleRun run = Apply(row, EntryBounds{impact});
    EXPECT_EQ(run.accepted, row.accepted) << row.name;
    EXPECT_EQ(run.value, row.value) << row.name;
  }
}

TEST(EntryRule, FinalThicknessMustExceedTheInitialByAThousandth) {
  ImpactCase impact;
  impact.initialThicknessCal = 0.5f;
  const RuleCase cases[] = {
      {"below 0.5 + 0.001 in single precision", EntryKind::kFinalThickness, "0.5014", false,
       0.501f},
      {"a thousandth above", EntryKind::kFinalThickness, "0.5015", true, 0.502f},
      {"rounded down to 6", EntryKind::kFinalThickness, "6.0004", true, 6},
      {"above 6", EntryKind::kFinalThickness, "7", false, 7},
  };
  for (const RuleCase& row : cases) {
    const RuleRun run = Apply(row, EntryBounds{impact});
    EXPECT_EQ(run.accepted, row.accepted) << row.name;
    EXPECT_EQ(run.value, row.value) << row.name;
  }
}

TEST(EntryRule, StepLiesBetweenAThousandthAndTheMaximumStep) {
  ImpactCase impact;
  impact.initialThicknessCal = 0.5f;
  impact.finalThicknessCal = 0.502f;
  const float maximumStepCal = static_cast<float>(double{0.502f} - 0.5f);
  EXPECT_EQ(maximumStepCal, 0.0019999742f);
  const RuleCase cases[] = {
      {"typed 0.002 above the maximum", EntryKind::kThicknessStep, "0.002", false, 0.002f},
      {"0.0019 accepted, then rounded", EntryKind::kThicknessStep, "0.0019", true, 0.002f},
      {"0.0014 accepted, then rounded", EntryKind::kThicknessStep, "0.0014", true, 0.001f},
      {"below a thousandth", EntryKind::kThicknessStep, "0.0009", false, 0.0009f},
  };
  for (const RuleCase& row : cases) {
    const RuleRun run = Apply(row, EntryBounds{impact, maximumStepCal});
    EXPECT_EQ(run.accepted, row.accepted) << row.name;
    EXPECT_EQ(run.value, row.value) << row.name;
  }
}

// A plate in calibers is the plate-thickness entry against a diameter of 1
// inch: the inline rule keeps what that entry keeps, and refuses what it
// refuses, on and about the edges and beyond them.
TEST(EntryRule, PlateInCalibersIsThePlateEntryAtADiameterOfOne) {
  ImpactCase unitDiameter;
  unitDiameter.projectileDiameterIn = 1;
  const double kPlatesCal[] = {
      -1, -0.0005, 0, 0.0004, 0.00049999, 0.0005, 0.0009999, 0.001, 0.0014, 0.0015, 0.5,
      0.5004, 0.5005, 1.2345, 5.9994, 5.9995, 6, 6.0004, 6.0005, 6.001, 1e30, 1e300,
      std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  for (const double plateCal : kPlatesCal) {
    const std::optional<float> entry =
        AcceptEntryValue(EntryKind::kPlateThickness, plateCal, EntryBounds{unitDiameter});
    const std::optional<float> calibers = AcceptPlateCalibers(plateCal);
    EXPECT_EQ(calibers.has_value(), entry.has_value()) << plateCal;
    if (calibers && entry) {
      EXPECT_EQ(*calibers, *entry) << plateCal;
    }
  }
}

}  // namespace
