/*
 * Checks the results table at two levels: single rows through PrintTableRow, and whole multi-plate
 * runs through RunPlates. Both write to a ScriptedConsole, whose transcript is compared with the
 * expected text. For the runs, a fixture puts a straight line through zero in place of the real
 * model, so each limit follows from the plate's thickness. LimitResult and ResultsRunState carry
 * over from row to row, so a notice or a pause depends on the rows before it.
 */
#include "frame/results.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/scripted_console.h"

using namespace nbl::detail;

namespace {

// The four columns start at offsets 0, 12, 31 and 52. A limit above 3500 is not shown as a number:
// 3600 gives >*3500* in place of the equals sign and value.
TEST(TableRow, ColumnsStandWhereTheLayoutPutsThem) {
  ImpactCase impact;
  impact.plateThicknessCal = 0.55f;
  impact.plateThicknessIn = 4.4f;
  LimitResult result;
  result.nblActual = 1234;
  result.nblStsDefault = 3600;
  ResultsRunState runState;
  ScriptedConsole console;
  PrintTableRow(console, impact, result, runState);
  //                   1        10        20        30        40        50        60        70
  EXPECT_EQ(console.Transcript(),
            "T/D= .55    -T(Actual)= 4.4    -NBL(Actual)= 1234   -NBL(STS Default)>*3500*\n");
  EXPECT_EQ(runState.blockShown, 1);
}

// The first call prints the notice and moves shatterNotice from 1 to -1, so the second call prints
// the row alone. Both limits sit on an edge: 3500 equals the ceiling and still shows as a number,
// and the minus of -26 takes the sign place.
TEST(TableRow, ShatterNoticeOnceBeforeTheFirstShatteredRow) {
  ImpactCase impact;
  LimitResult result;
  result.shattered = 1;
  result.stsDefaultShattered = 1;
  result.shatterNotice = 1;
  result.nblActual = 3500;
  result.nblStsDefault = -26;
  ResultsRunState runState;
  ScriptedConsole console;
  PrintTableRow(console, impact, result, runState);
  PrintTableRow(console, impact, result, runState);
  EXPECT_EQ(result.shatterNotice, -1);
  const std::string row =
      "T/D= 0      -T(Actual)= 0      $NBL(Actual)= 3500   $NBL(STS Default)=-26 \n";
  EXPECT_EQ(console.Transcript(),
            "***>> PROJECTILE SHATTERED FROM NOW ON (NOTE THE '$') -- DOUBLE NBL\n" + row + row);
}

// The second column starts at offset 12 and is 20 characters long, so it ends at 32, past offset
// 31 where the third begins. The third moves down a line but keeps its offset; it then ends at 31
// + 22 = 53, past 52, and pushes the fourth down as well.
TEST(TableRow, LongNumbersPushAColumnOntoTheNextLine) {
  ImpactCase impact;
  impact.plateThicknessCal = 0.001f;
  LimitResult result;
  ResultsRunState runState;
  ScriptedConsole console;
  impact.plateThicknessIn = 1234567;
  result.nblActual = -1234567;
  PrintTableRow(console, impact, result, runState);
  EXPECT_EQ(console.Transcript(),
            "T/D= .001   -T(Actual)= 1234567 \n" +
                std::string(31, ' ') + "-NBL(Actual)=-1234567 \n" + std::string(52, ' ') +
                "-NBL(STS Default)= 0 \n");
}

// A multi-plate run against a model that returns the plate's T/D times a
// given slope, so stop and pause rules can be placed where a test wants.
class TableRun : public ::testing::Test {
 protected:
  // A diameter of 1 inch makes inches and calibers the same number. Running out of keys shows as
  // finished_ being false. evaluated_ is not cleared here, so a test that runs twice must clear it
  // in between.
  std::string Run(float initialCal, float finalCal, float stepCal, const std::string& keys) {
    ImpactCase impact;
    impact.projectileDiameterIn = 1;
    impact.initialThicknessCal = initialCal;
    impact.plateThicknessCal = initialCal;
    impact.plateThicknessIn = initialCal;
    impact.finalThicknessCal = finalCal;
    impact.thicknessStepCal = stepCal;
    ProgramProfile profile;
    profile.model.evaluatePlate = [this](const ImpactCase& plate, LimitResult& result) {
      evaluated_.push_back(plate.plateThicknessCal);
      result.nblActual = plate.plateThicknessCal * actualSlope_;
      result.nblStsDefault = plate.plateThicknessCal * stsSlope_;
    };
    ScriptedConsole console(keys);
    LimitResult result;
    ResultsRunState runState;
    try {
      RunPlates(console, profile, impact, result, runState);
      finished_ = true;
    } catch (const InputEnded&) {
      finished_ = false;
    }
    return console.Transcript();
  }

  static int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + 1)) {
      ++count;
    }
    return count;
  }

  float actualSlope_ = 1000;
  float stsSlope_ = 1000;
  std::vector<float> evaluated_;
  bool finished_ = false;
};

TEST_F(TableRun, RowsUpToTheFinalThicknessThenAnEmptyLine) {
  // The steps give 0.5, 0.8 and then 1.1, which is past the end; the last plate is cut back to the
  // final 1.0 rather than dropped.
  const std::string transcript = Run(0.5f, 1.0f, 0.3f, "");
  EXPECT_TRUE(finished_);
  EXPECT_EQ(evaluated_, (std::vector<float>{0.5f, 0.8f, 1.0f}));
  EXPECT_TRUE(transcript.ends_with("NBL(STS Default)= 1000 \n\n"));
  EXPECT_EQ(Count(transcript, "FINAL RESULTS"), 1);
}

TEST_F(TableRun, FirstPlateOfZeroCalibersIsShownWithoutTheModel) {
  const std::string transcript = Run(0, 0.002f, 0.001f, "");
  EXPECT_EQ(evaluated_, (std::vector<float>{0.001f, 0.002f}));
  EXPECT_NE(transcript.find("T/D= 0      -T(Actual)= 0      -NBL(Actual)= 0 "),
            std::string::npos);
}

TEST_F(TableRun, PausesOnceAfterTheTwentyFifthRowWhenMoreFollow) {
  const std::string thirty = Run(0.001f, 0.030f, 0.001f, "xGc");
  EXPECT_TRUE(finished_);
  EXPECT_EQ(evaluated_.size(), 30u);
  EXPECT_EQ(Count(thirty, "TYPE C TO CONTINUE Go\n"), 1);
  EXPECT_NE(thirty.find("T/D= .025 "), std::string::npos);
  EXPECT_LT(thirty.find("T/D= .025 "), thirty.find("TYPE C"));
  EXPECT_GT(thirty.find("T/D= .026 "), thirty.find("TYPE C"));

  evaluated_.clear();
  // A single key is enough for 60 rows: the pause comes after row 25 and not again after row 50. A
  // second pause would find no key left and leave the run unfinished.
  const std::string sixty = Run(0.001f, 0.060f, 0.001f, "c");
  EXPECT_TRUE(finished_);
  EXPECT_EQ(Count(sixty, "TYPE C"), 1);

  evaluated_.clear();
  const std::string exactly25 = Run(0.001f, 0.025f, 0.001f, "");
  EXPECT_TRUE(finished_);
  EXPECT_EQ(evaluated_.size(), 25u);
  EXPECT_EQ(Count(exactly25, "TYPE C"), 0);
}

TEST_F(TableRun, StopsOnceBothLimitsPassTheCeiling) {
  actualSlope_ = 5000;  // above 3500 from 0.701 caliber on
  stsSlope_ = 3500;     // above 3500 only past 1 caliber
  // At 0.9 the limits are 4500 and 3150. At 1.0 the second is exactly 3500, which is not above the
  // ceiling, so the run goes on. At 1.1 it is 3850, both are above, and the plates up to 2.0 are
  // never evaluated.
  const std::string transcript = Run(0.9f, 2.0f, 0.1f, "");
  EXPECT_TRUE(finished_);
  EXPECT_EQ(evaluated_, (std::vector<float>{0.9f, 1.0f, 1.1f}));
  EXPECT_NE(transcript.find("-NBL(Actual)>*3500*  -NBL(STS Default)= 3500 \n"),
            std::string::npos);
  EXPECT_TRUE(transcript.ends_with(
      "-NBL(Actual)>*3500*  -NBL(STS Default)>*3500*\n"
      "***>> NO MORE NBL DATA -- STOP RUN\n\n"));
}

}  // namespace
