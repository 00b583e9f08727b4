// The shape of a Result as std::expected's, failing closed: the value of
// an error throws rather than reads as a limit; the error of an ok result
// says there is none. Defaults follow the nose, and AcceptInput refuses
// what is not one of its number inputs.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/nbl_core.h"

namespace {

// A plate of 9 calibers is refused, and each way of reading the value is tried on that error:
// value(), * and -> on the named result, value() on a temporary. All of them throw; value_or alone
// gives something back.
TEST(CoreResult, ValueOfAnErrorThrowsWithItsMessage) {
  const nbl::Result<nbl::PlateLimits> bad = nbl::EvaluatePlate(nbl::ShotAndPlate{}, 9);
  ASSERT_FALSE(bad.ok());
  EXPECT_FALSE(bad);
  EXPECT_FALSE(bad.has_value());
  // A plain try block, because EXPECT_THROW would not let the test look at the message and the
  // input the exception carries.
  try {
    (void)bad.value();
    FAIL() << "value() of an error returned";
  } catch (const nbl::BadResultAccess& access) {
    EXPECT_EQ(std::string(access.what()), bad.error().message);
    EXPECT_EQ(access.error().input, nbl::Input::kPlateThickness);
    // Binding the exception to its base shows that a handler for std::logic_error catches it and
    // still reads the whole message.
    const std::logic_error& logic = access;
    EXPECT_EQ(std::string(logic.what()), bad.error().message);
  }
  EXPECT_THROW((void)*bad, nbl::BadResultAccess);
  EXPECT_THROW((void)bad->nblActualFps, nbl::BadResultAccess);
  EXPECT_THROW((void)nbl::EvaluatePlate(nbl::ShotAndPlate{}, 9).value(), nbl::BadResultAccess);
  nbl::PlateLimits otherwise;
  // The -1 marks the fallback, so the check below can tell that value_or returned its argument.
  otherwise.nblActualFps = -1;
  EXPECT_EQ(bad.value_or(otherwise).nblActualFps, -1);
}

TEST(CoreResult, AnOkResultReadsItsValueAndHasNoError) {
  const nbl::Result<nbl::PlateLimits> good = nbl::EvaluatePlate(nbl::ShotAndPlate{}, 0.55);
  ASSERT_TRUE(good);
  EXPECT_TRUE(good.has_value());
  EXPECT_EQ(good.value().nblActualFps, 718);
  EXPECT_EQ((*good).nblActualFps, 718);
  EXPECT_EQ(good->nblActualFps, 718);
  EXPECT_EQ(good.value_or(nbl::PlateLimits{}).nblActualFps, 718);
  // Asking an ok result for its error does not throw, so a caller may read error() without testing
  // ok() first.
  EXPECT_EQ(good.error().kind, nbl::ErrorKind::kNone);
  EXPECT_TRUE(good.error().message.empty());
}

TEST(CoreDefaults, AnUnsetShatterThicknessIsTheNoses) {
  for (const nbl::Nose nose : {nbl::Nose::kFullFlat, nbl::Nose::kTaperedFlat}) {
    nbl::ShotAndPlate fresh;
    fresh.nose = nose;
    // The three plates lie below, between and above the two noses' shatter thicknesses, 0.8 and
    // 1.1073. At 1.0 a default taken from the wrong nose would change the shattered flag.
    for (const double plateCal : {0.5, 1.0, 1.2}) {
      const nbl::PlateLimits unset = nbl::EvaluatePlate(fresh, plateCal).value();
      const nbl::PlateLimits given =
          nbl::EvaluatePlate(nbl::DefaultShotAndPlate(nose), plateCal).value();
      EXPECT_EQ(unset.nblActualFps, given.nblActualFps) << plateCal;
      EXPECT_EQ(unset.shattered, given.shattered) << plateCal;
    }
  }
  // The tapered shot at 1 caliber: 1864 ft/s, not the doubled 3727 that a
  // full-flat shatter thickness of 0.8 would give.
  nbl::ShotAndPlate tapered;
  tapered.nose = nbl::Nose::kTaperedFlat;
  EXPECT_EQ(nbl::EvaluatePlate(tapered, 1).value().nblActualFps, 1864);
  // The unset thickness is filled in by ComputeRunValues, while DefaultShotAndPlate below hands it
  // over already set; both must be the same float, bit for bit.
  EXPECT_EQ(nbl::ComputeRunValues(tapered).value().shatterNormalCal, 1.1073f);
  EXPECT_EQ(*nbl::DefaultShotAndPlate(nbl::Nose::kTaperedFlat).shatterNormalCal, 1.1073f);
}

TEST(CoreInputs, AcceptInputRefusesWhatIsNotANumberInput) {
  // 99 matches no named input, while kNose is a real input that holds a choice and not a number;
  // both get the same kind of error.
  for (const nbl::Input input : {static_cast<nbl::Input>(99), nbl::Input::kNose}) {
    const nbl::Result<float> kept = nbl::AcceptInput(input, 1);
    ASSERT_FALSE(kept.ok());
    EXPECT_EQ(kept.error().kind, nbl::ErrorKind::kUnknownInput) << kept.error().message;
    EXPECT_EQ(kept.error().message.find('\n'), std::string::npos);
  }
  EXPECT_EQ(nbl::InputName(static_cast<nbl::Input>(99)), "unknown input");
  EXPECT_TRUE(nbl::AcceptedRange(static_cast<nbl::Input>(99)).empty());
}

TEST(CoreVersion, LibraryAgreesWithTheHeader) {
  // The macros are fixed when this test is compiled, while Version() answers from the library, so
  // a header and library of different versions disagree here.
  EXPECT_EQ(nbl::Version(), std::to_string(NBL_CORE_VERSION_MAJOR) + "." +
                                std::to_string(NBL_CORE_VERSION_MINOR) + "." +
                                std::to_string(NBL_CORE_VERSION_PATCH));
}

}  // namespace
