#include "frame/entry.h"

#include <cmath>
#include <string>

#include "frame/number_form.h"

namespace {

// The thinnest plate allowed is 0.001 caliber; the bound sits a hair below
// it in double precision so a plate of exactly one thousandth passes.
constexpr double kMinimumPlateCal = 0.0009999999;
constexpr double kMaximumPlateCal = 6;
constexpr double kMaximumInitialCal = 2;
constexpr double kMaximumStrikingVelocity = 3500;
constexpr double kMaximumObliquityDeg = 80;
// The smallest thickness step, and the least gap between initial and final
// thickness, enter as the single-precision value nearest to 0.001.
constexpr double kThousandth = 0.001f;

bool AboveZero(double value, const EntryBounds&) { return value > 0; }

bool PlateThicknessLimits(double valueIn, const EntryBounds& bounds) {
  const double thicknessCal = valueIn / bounds.impact.projectileDiameterIn;
  return thicknessCal >= kMinimumPlateCal && thicknessCal <= kMaximumPlateCal;
}

bool InitialThicknessLimits(double valueCal, const EntryBounds&) {
  return valueCal >= 0 && valueCal <= kMaximumInitialCal;
}

bool FinalThicknessLimits(double valueCal, const EntryBounds& bounds) {
  return valueCal >= bounds.impact.initialThicknessCal + kThousandth &&
         valueCal <= kMaximumPlateCal;
}

bool ThicknessStepLimits(double valueCal, const EntryBounds& bounds) {
  return valueCal >= kThousandth && valueCal <= bounds.maximumStepCal;
}

bool StrikingVelocityLimits(double velocity, const EntryBounds&) {
  return velocity > 0 && Int(velocity) == velocity &&
         velocity <= kMaximumStrikingVelocity;
}

bool ObliquityLimits(double obliquityDeg, const EntryBounds&) {
  return obliquityDeg >= 0 && obliquityDeg <= kMaximumObliquityDeg;
}

// An infinite value (a typed number beyond single precision) is outside
// every entry's limits, whatever its bounds say.
bool Passes(const PromptedEntryDefinition& entry, float value,
            const EntryBounds& bounds) {
  return std::isfinite(value) && entry.withinLimits(value, bounds);
}

bool IsBlankLine(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

void WriteEcho(Console& console, const PromptedEntryDefinition& entry,
               float value) {
  switch (entry.unitRule) {
    case UnitRule::kNone:
      console.WriteLabelledLine(entry.echoLabel, value);
      return;
    case UnitRule::kFixedWord:
      console.WriteLabelledLine(entry.echoLabel, value, entry.unitWord);
      return;
    case UnitRule::kSingularPlural:
      console.WriteLabelledLine(entry.echoLabel, value,
                                value <= 1 ? entry.unitWord : entry.pluralUnitWord);
      return;
  }
}

char UpperCase(char key) {
  return key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key;
}

}  // namespace

void PromptedEntry(Console& console, const PromptedEntryDefinition& entry,
                   ImpactCase& impact, float maximumStepCal) {
  const EntryBounds bounds{impact, maximumStepCal};
  float& field = impact.*entry.field;
  while (true) {
    console.WriteText(entry.prompt);
    const std::string line = console.ReadLine();
    const bool keepValue = IsBlankLine(line);
    if (!keepValue) {
      field = static_cast<float>(ReadNumber(line));
      if (entry.rounding == EntryRounding::kTypedBeforeTest) {
        field = RoundThousandth(field);
      }
    }
    if (Passes(entry, field, bounds)) {
      if (keepValue) WriteEcho(console, entry, field);
      if (entry.rounding == EntryRounding::kAcceptedAfterTest) {
        field = RoundThousandth(field);
      }
      return;
    }
    if (entry.blankLineBeforeRepeat) console.WriteLine();
  }
}

char KeyChoice(Console& console, const KeyQuestion& question) {
  console.WriteText(question.text);
  if (question.lineEndAfterText) console.WriteLine();
  while (true) {
    const char key = UpperCase(console.ReadKey());
    for (int index = 0; index < question.answerCount; ++index) {
      const KeyAnswer& answer = question.answers[static_cast<std::size_t>(index)];
      if (answer.letter != key) continue;
      if (!answer.echo.empty()) console.WriteLine(answer.echo);
      return answer.letter;
    }
  }
}

// ------------------------------------------------------------ the entries

const PromptedEntryDefinition kDiameterEntry{
    "Projectile Diameter (Inches): ", &ImpactCase::projectileDiameterIn,
    AboveZero, EntryRounding::kNone, "Projectile Diameter Used is",
    UnitRule::kFixedWord, "inches", "", false};

const PromptedEntryDefinition kWeightEntry{
    "Projectile Total Weight (Pounds): ", &ImpactCase::projectileWeightLb,
    AboveZero, EntryRounding::kNone, "Projectile Weight Used is",
    UnitRule::kFixedWord, "pounds", "", false};

const PromptedEntryDefinition kPlateThicknessEntry{
    "Plate Thickness   (Inches): ", &ImpactCase::plateThicknessIn,
    PlateThicknessLimits, EntryRounding::kTypedBeforeTest,
    "Plate Thickness Used is", UnitRule::kSingularPlural, "inch", "inches",
    true};

const PromptedEntryDefinition kInitialThicknessEntry{
    "Initial Plate Thickness (Calibers) (Minimum=0 & Maximum=2): ",
    &ImpactCase::initialThicknessCal, InitialThicknessLimits,
    EntryRounding::kAcceptedAfterTest, "Initial Plate Thickness Used is",
    UnitRule::kSingularPlural, "caliber", "calibers", true};

const PromptedEntryDefinition kFinalThicknessEntry{
    "Final Plate Thickness (Calibers) (Min=Initial Thickness+.001 & Max=6): ",
    &ImpactCase::finalThicknessCal, FinalThicknessLimits,
    EntryRounding::kTypedBeforeTest, "Final Plate Thickness Used is",
    UnitRule::kSingularPlural, "caliber", "calibers", false};

const PromptedEntryDefinition kThicknessStepEntry{
    "Plate Thickness Step (Calibers) (Min=.001 & Max=Final-Init Thickness): ",
    &ImpactCase::thicknessStepCal, ThicknessStepLimits,
    EntryRounding::kAcceptedAfterTest, "Plate Thickness Step Used is",
    UnitRule::kSingularPlural, "caliber", "calibers", false};

const PromptedEntryDefinition kPlateDensityEntry{
    "Plate Density (Pounds/cubic-inch): ", &ImpactCase::plateDensity,
    AboveZero, EntryRounding::kNone, "Plate Density Used is", UnitRule::kNone,
    "", "", false};

const PromptedEntryDefinition kPlateQualityEntry{
    "Plate Quality Factor (Dimensionless): ", &ImpactCase::plateQuality,
    AboveZero, EntryRounding::kNone, "Plate Quality Used is", UnitRule::kNone,
    "", "", false};

const PromptedEntryDefinition kStrikingVelocityEntry{
    "Striking Velocity (Feet/Second -- Whole Number Only): ",
    &ImpactCase::strikingVelocity, StrikingVelocityLimits, EntryRounding::kNone,
    "Striking Velocity Used is", UnitRule::kFixedWord, "feet/second", "",
    false};

const PromptedEntryDefinition kObliquityEntry{
    "Obliquity (Degrees) (80 Degrees Maximum): ", &ImpactCase::obliquityDeg,
    ObliquityLimits, EntryRounding::kNone, "Obliquity Angle Used is",
    UnitRule::kSingularPlural, "degree", "degrees", false};

const PromptedEntryDefinition kShatterThicknessEntry{
    "Normal (Right-Angles) Projectile Shatter Plate Thickness (Calibers): ",
    &ImpactCase::shatterThicknessNormalCal, AboveZero, EntryRounding::kNone,
    "Normal Projectile Shatter Plate Thickness (Calibers) Used is",
    UnitRule::kNone, "", "", false};

// ------------------------------------------------------ the key questions

const KeyQuestion kPlateChoiceQuestion{
    "Do a Single Plate Calculation with All Outputs (Y/N)? ", false,
    {{{'Y', "Yes"}, {'N', "No"}}}, 2};

const KeyQuestion kTablePauseQuestion{
    "TYPE C TO CONTINUE ", false, {{{'C', "Go"}, {}}}, 1};

const KeyQuestion kRunAgainQuestion{
    "Run Again (Y/N)? ", false, {{{'Y', "Yes"}, {'N', ""}}}, 2};

KeyQuestion FirstPageQuestion(std::string_view text) {
  return {text, true, {{{'S', ""}, {'C', ""}}}, 2};
}

KeyQuestion PageEndQuestion(std::string_view text) {
  return {text, false, {{{'C', ""}, {}}}, 1};
}
