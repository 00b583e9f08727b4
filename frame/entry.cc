/*
 * Asks for the user's values and accepts only usable ones. PromptedEntry repeats a prompt until
 * the number in the ImpactCase field is within its limits, and KeyChoice waits for one of a
 * question's listed keys. Both are steered by the definition records further down, which hold the
 * wording, the target field and the echo rules, so the two functions contain no case for a
 * particular entry.
 */
#include "frame/entry.h"

#include <cmath>
#include <string>

#include "frame/number_form.h"
#include "frame/number_output.h"

using nbl::detail::AcceptedEntryValue;
using nbl::detail::EntryBounds;
using nbl::detail::ReadNumber;
using nbl::detail::TypedEntryValue;
using nbl::detail::WithinEntryLimits;

namespace {

// True for an empty line as well as for one of spaces and tabs only, which PromptedEntry takes as
// "keep the value". A typed 0 is not blank, so zero can be entered.
bool IsBlankLine(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

// Shows a kept value, with its unit chosen by the entry's rule.
void WriteEcho(Console& console, const PromptedEntryDefinition& entry,
               float value) {
  switch (entry.unitRule) {
    case UnitRule::kNone:
      WriteLabelledLine(console, entry.echoLabel, value);
      return;
    case UnitRule::kFixedWord:
      WriteLabelledLine(console, entry.echoLabel, value, entry.unitWord);
      return;
    case UnitRule::kSingularPlural:
      // Values up to and including 1 take the singular: 0.5 and 1 give "inch", 1.5 gives "inches".
      WriteLabelledLine(console, entry.echoLabel, value,
                                value <= 1 ? entry.unitWord : entry.pluralUnitWord);
      return;
  }
}

// Changes only a to z, so 'c' becomes 'C' while digits and signs pass unchanged.
char UpperCase(char key) {
  return key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key;
}

}  // namespace

void PromptedEntry(Console& console, const PromptedEntryDefinition& entry,
                   ImpactCase& impact, float maximumStepCal) {
  const EntryBounds bounds{impact, maximumStepCal};
  // A reference into the caller's ImpactCase, so each assignment below is seen there at once, even
  // before the value is accepted.
  float& field = impact.*entry.field;
  while (true) {
    console.WriteText(entry.prompt);
    const std::string line = console.ReadLine();
    const bool keepValue = IsBlankLine(line);
    // A typed value replaces the kept one before its test, so a rejected
    // value is what the next empty line would keep.
    if (!keepValue) field = TypedEntryValue(entry.kind, ReadNumber(line));
    // A kept value is tested too. If it fails, the prompt returns, and further empty lines fail
    // the same way until a number is typed.
    if (WithinEntryLimits(entry.kind, field, bounds)) {
      // Only a kept value is echoed, as a typed one already stands on the screen. The echo comes
      // before AcceptedEntryValue and so shows the value as it was kept.
      if (keepValue) WriteEcho(console, entry, field);
      field = AcceptedEntryValue(entry.kind, field);
      return;
    }
    if (entry.blankLineBeforeRepeat) console.WriteLine();
  }
}

// Returns the upper-case letter of the matching answer. Letters in a question must be upper case,
// since the pressed key is converted before the comparison. An unlisted key writes nothing and the
// wait goes on.
char KeyChoice(Console& console, const KeyQuestion& question) {
  console.WriteText(question.text);
  if (question.lineEndAfterText) console.WriteLine();
  while (true) {
    const char key = UpperCase(console.ReadKey());
    // Stops at answerCount because a one-answer question leaves its second slot unfilled, and that
    // slot must not be matched.
    for (int index = 0; index < question.answerCount; ++index) {
      const KeyAnswer& answer = question.answers[static_cast<std::size_t>(index)];
      if (answer.letter != key) continue;
      // An empty echo also means no line end, so the cursor stays where the question left it.
      if (!answer.echo.empty()) console.WriteLine(answer.echo);
      return answer.letter;
    }
  }
}

// ------------------------------------------------------------ the entries

const PromptedEntryDefinition kDiameterEntry{
    "Projectile Diameter (Inches): ", &ImpactCase::projectileDiameterIn,
    EntryKind::kDiameter, "Projectile Diameter Used is",
    UnitRule::kFixedWord, "inches", "", false};

// Under kFixedWord the word follows every value, so 1 also reads "pounds"; the plural is not used
// and stays empty.
const PromptedEntryDefinition kWeightEntry{
    "Projectile Total Weight (Pounds): ", &ImpactCase::projectileWeightLb,
    EntryKind::kWeight, "Projectile Weight Used is",
    UnitRule::kFixedWord, "pounds", "", false};

// The final true puts a blank line between a rejected value and the repeated prompt.
const PromptedEntryDefinition kPlateThicknessEntry{
    "Plate Thickness   (Inches): ", &ImpactCase::plateThicknessIn,
    EntryKind::kPlateThickness,
    "Plate Thickness Used is", UnitRule::kSingularPlural, "inch", "inches",
    true};

const PromptedEntryDefinition kInitialThicknessEntry{
    "Initial Plate Thickness (Calibers) (Minimum=0 & Maximum=2): ",
    &ImpactCase::initialThicknessCal, EntryKind::kInitialThickness, "Initial Plate Thickness Used is",
    UnitRule::kSingularPlural, "caliber", "calibers", true};

// The prompt's minimum depends on the initial thickness: 0.5 there makes it 0.501 here.
const PromptedEntryDefinition kFinalThicknessEntry{
    "Final Plate Thickness (Calibers) (Min=Initial Thickness+.001 & Max=6): ",
    &ImpactCase::finalThicknessCal, EntryKind::kFinalThickness, "Final Plate Thickness Used is",
    UnitRule::kSingularPlural, "caliber", "calibers", false};

// The prompt's maximum is the span between the two thicknesses: 0.5 to 2 calibers allows a step of
// up to 1.5.
const PromptedEntryDefinition kThicknessStepEntry{
    "Plate Thickness Step (Calibers) (Min=.001 & Max=Final-Init Thickness): ",
    &ImpactCase::thicknessStepCal, EntryKind::kThicknessStep, "Plate Thickness Step Used is",
    UnitRule::kSingularPlural, "caliber", "calibers", false};

const PromptedEntryDefinition kPlateDensityEntry{
    "Plate Density (Pounds/cubic-inch): ", &ImpactCase::plateDensity,
    EntryKind::kPlateDensity, "Plate Density Used is", UnitRule::kNone,
    "", "", false};

const PromptedEntryDefinition kPlateQualityEntry{
    "Plate Quality Factor (Dimensionless): ", &ImpactCase::plateQuality,
    EntryKind::kPlateQuality, "Plate Quality Used is", UnitRule::kNone,
    "", "", false};

const PromptedEntryDefinition kStrikingVelocityEntry{
    "Striking Velocity (Feet/Second -- Whole Number Only): ",
    &ImpactCase::strikingVelocity, EntryKind::kStrikingVelocity,
    "Striking Velocity Used is", UnitRule::kFixedWord, "feet/second", "",
    false};

const PromptedEntryDefinition kObliquityEntry{
    "Obliquity (Degrees) (80 Degrees Maximum): ", &ImpactCase::obliquityDeg,
    EntryKind::kObliquity, "Obliquity Angle Used is",
    UnitRule::kSingularPlural, "degree", "degrees", false};

// The echo label already names calibers, so no unit word follows the number.
const PromptedEntryDefinition kShatterThicknessEntry{
    "Normal (Right-Angles) Projectile Shatter Plate Thickness (Calibers): ",
    &ImpactCase::shatterThicknessNormalCal, EntryKind::kShatterThickness,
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

// Ends the line after the text and echoes neither key, so the wait happens at the start of the
// next row.
KeyQuestion FirstPageQuestion(std::string_view text) {
  return {text, true, {{{'S', ""}, {'C', ""}}}, 2};
}

// Keeps the cursor behind the text and accepts C alone, without an echo.
KeyQuestion PageEndQuestion(std::string_view text) {
  return {text, false, {{{'C', ""}, {}}}, 1};
}
