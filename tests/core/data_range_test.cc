// Where each model's data end: every bound of the trials a model rests
// on, tested just inside (no note) and just outside (the input named,
// with its value as kept and the data's span).
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/nbl_core.h"

namespace {

float Up(float value) { return std::nextafter(value, std::numeric_limits<float>::max()); }
float Down(float value) { return std::nextafter(value, 0.0f); }

struct DataCase {
  const char* name;
  nbl::Nose nose;
  double diameterIn, weightLb, obliquityDeg;
  std::optional<double> plateCal;
  std::vector<nbl::Input> outside;  // in the order of checking
};

const nbl::Input kDiameter = nbl::Input::kDiameter;
const nbl::Input kWeight = nbl::Input::kWeight;
const nbl::Input kObliquity = nbl::Input::kObliquity;
const nbl::Input kPlate = nbl::Input::kPlateThickness;
constexpr nbl::Nose kFull = nbl::Nose::kFullFlat;
constexpr nbl::Nose kTapered = nbl::Nose::kTaperedFlat;

// W/D^3 of the full flat nose's data: 10 / 27 (the 10-lb 3-inch shot) to
// 0.4343 / 0.7874^3 = 0.889618 (the 20 mm shot).
const DataCase kCases[] = {
    // The trials themselves.
    {"full_20mm_trial", kFull, 0.7874, 0.4343, 0, 0.55, {}},
    {"full_3in_10lb", kFull, 3, 10, 60, 6, {}},
    {"full_3in_15lb", kFull, 3, 15, 30, 0.001, {}},
    {"tapered_trial", kTapered, 3, 13, 75, 0.2, {}},
    {"tapered_trial_thickest", kTapered, 3, 13, 0, 0.67, {}},
    // Just outside each bound.
    {"full_below_20mm", kFull, Down(0.7874f), 0.4343, 0, {}, {kDiameter, kWeight}},
    {"full_above_3in", kFull, Up(3), 15, 0, {}, {kDiameter}},
    {"full_lighter_than_10lb", kFull, 3, Down(10), 0, {}, {kWeight}},
    {"full_heavier_than_20mm", kFull, 0.7874, 0.4344, 0, {}, {kWeight}},
    {"full_above_60deg", kFull, 3, 13, 60.001, 2, {kObliquity}},
    {"tapered_other_diameter", kTapered, 3.001, 13.013, 0, {}, {kDiameter, kWeight}},
    {"tapered_other_weight", kTapered, 3, 13.001, 0, {}, {kWeight}},
    {"tapered_above_75deg", kTapered, 3, 13, 75.001, {}, {kObliquity}},
    {"tapered_below_0.2cal", kTapered, 3, 13, 0, 0.199, {kPlate}},
    {"tapered_above_0.67cal", kTapered, 3, 13, 0, 0.671, {kPlate}},
    // The shot of the README's first figures, and naval guns.
    {"full_16in_2700lb", kFull, 16, 2700, 0, 0.5, {kDiameter}},
    {"tapered_6in_105lb", kTapered, 6, 105, 30, 0.5, {kDiameter, kWeight}},
    {"tapered_6in_scaled", kTapered, 6, 104, 80, 1, {kDiameter, kObliquity, kPlate}},
};

// The case's shot, the rest at its nose's defaults.
nbl::ShotAndPlate ShotOf(const DataCase& c) {
  nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(c.nose);
  shot.diameterIn = c.diameterIn;
  shot.weightLb = c.weightLb;
  shot.obliquityDeg = c.obliquityDeg;
  return shot;
}

TEST(CoreDataRange, EachBoundHoldsJustInsideAndNamesTheInputJustOutside) {
  for (const DataCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const nbl::ShotAndPlate shot = ShotOf(c);
    const nbl::Result<std::vector<nbl::OutsideData>> answer =
        c.plateCal ? nbl::DataRange(shot, *c.plateCal) : nbl::DataRange(shot);
    ASSERT_TRUE(answer.ok()) << answer.error().message;
    std::vector<nbl::Input> named;
    for (const nbl::OutsideData& outside : *answer) named.push_back(outside.input);
    EXPECT_EQ(named, c.outside);
    // The shot's own entries are the same without the plate.
    const std::vector<nbl::OutsideData> shotOnly = nbl::DataRange(shot).value();
    EXPECT_EQ(shotOnly.size(), named.size() - (!named.empty() && named.back() == kPlate));
  }
}

// Each entry gives the value as kept and the data's span in its unit: the
// weight in pounds at the shot's diameter.
TEST(CoreDataRange, EntriesCarryTheValueAndTheDatasSpan) {
  nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(kFull);
  shot.diameterIn = 16;
  shot.weightLb = 1000;
  shot.obliquityDeg = 70;
  const std::vector<nbl::OutsideData> outside = nbl::DataRange(shot).value();
  ASSERT_EQ(outside.size(), 3u);
  EXPECT_EQ(outside[0].value, 16);
  EXPECT_EQ(outside[0].data.lowest, 0.7874f);
  EXPECT_EQ(outside[0].data.highest, 3.0f);
  // 10 / 27 and 0.889618 times 16^3.
  EXPECT_EQ(outside[1].value, 1000);
  EXPECT_NEAR(*outside[1].data.lowest, 1517.04, 0.01);
  EXPECT_NEAR(*outside[1].data.highest, 3643.87, 0.01);
  EXPECT_EQ(outside[2].value, 70);
  EXPECT_EQ(outside[2].data.lowest, 0.0f);
  EXPECT_EQ(outside[2].data.highest, 60.0f);

  shot.nose = kTapered;
  shot.diameterIn = 3;
  shot.weightLb = 13;
  shot.obliquityDeg = 0;
  const std::vector<nbl::OutsideData> plates = nbl::DataRange(shot, 1.5).value();
  ASSERT_EQ(plates.size(), 1u);
  EXPECT_EQ(plates[0].input, kPlate);
  EXPECT_EQ(plates[0].value, 1.5f);
  EXPECT_EQ(plates[0].data.lowest, 0.2f);
  EXPECT_EQ(plates[0].data.highest, 0.67f);
}

// A table names FROM and TO by the side of the data each lies on; the
// full flat nose states no plate bound.
TEST(CoreDataRange, ATableNamesTheEndsOutsideTheDatasPlates) {
  struct Row {
    nbl::Nose nose;
    nbl::ThicknessRange range;
    std::vector<nbl::Input> outside;
  };
  const Row rows[] = {
      {kTapered, {0.2, 0.67, 0.01}, {}},
      {kTapered, {0, 1, 0.1}, {nbl::Input::kRangeFrom, nbl::Input::kRangeTo}},
      {kTapered, {0.3, 0.671, 0.01}, {nbl::Input::kRangeTo}},
      {kTapered, {0.199, 0.5, 0.01}, {nbl::Input::kRangeFrom}},
      {kFull, {0, 6, 0.5}, {}},
  };
  for (const Row& row : rows) {
    const nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(row.nose);
    const std::vector<nbl::OutsideData> answer = nbl::DataRange(shot, row.range).value();
    std::vector<nbl::Input> named;
    for (const nbl::OutsideData& outside : answer) named.push_back(outside.input);
    EXPECT_EQ(named, row.outside) << row.range.fromCal << " to " << row.range.toCal;
  }
}

// Bad input is refused as every question refuses it, the shot first.
TEST(CoreDataRange, BadInputGetsTheQuestionsError) {
  nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(kFull);
  EXPECT_EQ(nbl::DataRange(shot, 7.0).error().input, kPlate);
  EXPECT_EQ(nbl::DataRange(shot, nbl::ThicknessRange{3, 4, 0.1}).error().input,
            nbl::Input::kRangeFrom);
  shot.diameterIn = 152;
  EXPECT_EQ(nbl::DataRange(shot, 7.0).error().kind, nbl::ErrorKind::kBeyondModelRange);
  EXPECT_EQ(nbl::DataBoundsOf(kTapered).plateThicknessCal.highest, 0.67f);
  EXPECT_FALSE(nbl::DataBoundsOf(kFull).plateThicknessCal.lowest.has_value());
}

// Every field of two answers.
void ExpectSameOutside(const nbl::Result<std::vector<nbl::OutsideData>>& prepared,
                       const nbl::Result<std::vector<nbl::OutsideData>>& asked) {
  ASSERT_EQ(prepared.ok(), asked.ok());
  if (!asked.ok()) {
    EXPECT_EQ(prepared.error().input, asked.error().input);
    EXPECT_EQ(prepared.error().message, asked.error().message);
    return;
  }
  ASSERT_EQ(prepared->size(), asked->size());
  for (std::size_t index = 0; index < asked->size(); ++index) {
    const nbl::OutsideData& one = (*prepared)[index];
    const nbl::OutsideData& other = (*asked)[index];
    EXPECT_EQ(one.input, other.input) << index;
    EXPECT_EQ(one.value, other.value) << index;
    EXPECT_EQ(one.data.lowest, other.data.lowest) << index;
    EXPECT_EQ(one.data.highest, other.data.highest) << index;
  }
}

// A prepared shot answers as DataRange does for the same shot, with and
// without a plate or a range, bad plates and ranges included.
TEST(CoreDataRange, APreparedShotAnswersAsTheQuestion) {
  const std::optional<double> badPlate = 7.0;
  const nbl::ThicknessRange ranges[] = {{0, 1, 0.1}, {0.3, 0.671, 0.01}, {3, 4, 0.1}};
  for (const DataCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const nbl::ShotAndPlate shot = ShotOf(c);
    const nbl::PreparedShot prepared = nbl::PrepareShot(shot).value();
    ExpectSameOutside(prepared.OutsideOfData(), nbl::DataRange(shot));
    for (const std::optional<double> plate : {c.plateCal, badPlate}) {
      if (plate) ExpectSameOutside(prepared.OutsideOfData(*plate), nbl::DataRange(shot, *plate));
    }
    for (const nbl::ThicknessRange& range : ranges) {
      ExpectSameOutside(prepared.OutsideOfData(range), nbl::DataRange(shot, range));
    }
  }
}

}  // namespace
