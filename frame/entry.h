// The two ways the user answers: a number typed as a line after a prompt
// (PromptedEntry) and a single key pressed without Enter (KeyChoice). Both
// programs use the same eleven entries and the same key questions, held
// here as data. Neither ever writes an error: a value outside an entry's
// limits brings the prompt back, and a key a question does not know is
// dropped. Entry values are single precision; limits are tested in double
// on the stored value.
#pragma once

#include <array>
#include <string_view>

#include "core/entry_rules.h"
#include "frame/console.h"
#include "models/records/impact_case.h"

using nbl::detail::EntryKind;
using nbl::detail::ImpactCase;

enum class UnitRule {
  kNone,            // the number ends the echo line
  kFixedWord,       // always `unitWord`
  kSingularPlural,  // `unitWord` up to 1, `pluralUnitWord` above 1
};

struct PromptedEntryDefinition {
  std::string_view prompt;  // ends with ": "
  float ImpactCase::* field;
  EntryKind kind;  // its limits and rounding
  std::string_view echoLabel;
  UnitRule unitRule;
  std::string_view unitWord;
  std::string_view pluralUnitWord;
  bool blankLineBeforeRepeat;
};

// Asks until the entry's field holds a value within its limits. An empty
// line (or one of blanks only) keeps the field's value and echoes it in a
// "Used is" line; a typed line is stored into the field before the test, so
// a rejected value replaces the kept one. A value too large for single
// precision fails every entry's limits.
void PromptedEntry(Console& console, const PromptedEntryDefinition& entry,
                   ImpactCase& impact, float maximumStepCal = 0);

struct KeyAnswer {
  char letter = 0;        // upper case; the lower case is accepted too
  std::string_view echo;  // written with a line end; empty: nothing
};

struct KeyQuestion {
  std::string_view text;
  bool lineEndAfterText = false;
  std::array<KeyAnswer, 2> answers{};
  int answerCount = 0;
};

// Writes the question and waits for one of its answers, dropping every
// other key; writes the answer's echo and returns its upper-case letter.
[[nodiscard]] char KeyChoice(Console& console, const KeyQuestion& question);

// The eleven entries.
extern const PromptedEntryDefinition kDiameterEntry;
extern const PromptedEntryDefinition kWeightEntry;
extern const PromptedEntryDefinition kPlateThicknessEntry;
extern const PromptedEntryDefinition kInitialThicknessEntry;
extern const PromptedEntryDefinition kFinalThicknessEntry;
extern const PromptedEntryDefinition kThicknessStepEntry;
extern const PromptedEntryDefinition kPlateDensityEntry;
extern const PromptedEntryDefinition kPlateQualityEntry;
extern const PromptedEntryDefinition kStrikingVelocityEntry;
extern const PromptedEntryDefinition kObliquityEntry;
extern const PromptedEntryDefinition kShatterThicknessEntry;

// The key questions whose texts are the same in both programs.
extern const KeyQuestion kPlateChoiceQuestion;
extern const KeyQuestion kTablePauseQuestion;
extern const KeyQuestion kRunAgainQuestion;
// The first-page question (S or C, line end after it) and the end prompt of
// an introduction page (C only); their texts come from the program.
[[nodiscard]] KeyQuestion FirstPageQuestion(std::string_view text);
[[nodiscard]] KeyQuestion PageEndQuestion(std::string_view text);
