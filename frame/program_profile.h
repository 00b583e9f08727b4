// Everything in which the two programs differ, handed to the shared frame:
// the texts of the first, introduction and defaults pages, the input and
// results texts and rules that differ, one initial value, and the three
// hooks through which the frame reaches the program's ballistic model. A
// profile is made once, before the dialogue starts, and never changes.
// Texts are views of static strings owned by the program.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "core/plate_report.h"
#include "models/records/impact_case.h"
#include "models/records/limit_result.h"

using nbl::detail::ImpactCase;
using nbl::detail::LimitResult;
using nbl::detail::PlugRule;

struct IntroductionPage {
  std::span<const std::string_view> lines;  // at most 40
  std::string_view endPrompt;               // written without a line end
};

// The frame's only way to the ballistic model.
struct ModelHooks {
  // Builds the model's tables; called once at start-up.
  std::function<void()> buildTables;
  // Prepares the model's values for one run from the finished ImpactCase;
  // empty when the model needs none.
  std::function<void(const ImpactCase&)> prepareRun;
  // Evaluates the plate impact.plateThicknessCal (never 0) into the result.
  std::function<void(const ImpactCase&, LimitResult&)> evaluatePlate;
};

// The input-sequence texts and rules that differ between the programs.
struct InputVariant {
  std::string_view maximumThicknessLabel;
  // The shatter help around its common middle: the opening lines, a heading
  // above the typical values (empty: none), and lines after the common end.
  std::span<const std::string_view> shatterHelpOpening;
  std::string_view shatterValuesHeading;
  std::span<const std::string_view> shatterHelpClosing;
  bool blankLineAfterShatterEntry = false;
  // The shatter thickness at obliquity is rounded to 1/scale of a caliber.
  double shatterThicknessScale = 1000;
};

// The results-screen texts and rules that differ between the programs.
struct ResultsVariant {
  // An empty line after the "FINAL RESULTS" line and after the block.
  bool blankLinesInBlock = false;
  // The right-angles shatter thickness in the block is shown to 1/scale.
  double blockShatterScale = 1000;
  std::string_view shatteredVerdict;
  std::string_view unshatteredVerdict;
  // Lines 5 and 6 of the plug explanation.
  std::string_view plugExplanationLines[2];
  PlugRule plugRule = PlugRule::kFullDiameter;
  bool blankLineAfterExitAngle = false;
};

struct ProgramProfile {
  std::span<const std::string_view> titleLines;
  std::span<const std::string_view> elongationNote;
  std::string_view firstPageQuestion;
  std::vector<IntroductionPage> introductionPages;
  // The defaults lines between "INITIAL DEFAULTS:" and the blank line.
  std::span<const std::string_view> defaultsSummary;
  float initialShatterThicknessNormalCal = 0;
  InputVariant input;
  ResultsVariant results;
  ModelHooks model;
};
