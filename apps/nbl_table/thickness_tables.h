// The computing core of nbl-table: for each requested obliquity, the
// thickness table of a multi-plate run, computed by the same frame steps
// and the same model entry as the dialogue of corvane (full flat nose) or
// tessary (tapered flat nose), so every number matches the dialogue's to
// the last digit. Unlike the dialogue's table it never stops at 3500
// feet/second: every plate from the first to the last is computed. With a
// striking velocity, each plate also gets the single-plate report's
// values. Writes nothing. Units: inches, pounds, feet/second, degrees,
// calibers; every value single precision.
#pragma once

#include <optional>
#include <vector>

#include "frame/impact_case.h"
#include "frame/limit_result.h"
#include "frame/program_profile.h"
#include "frame/report.h"

enum class Nose { kFull, kTapered };

// What one invocation computes. An absent value takes the dialogue's
// initial value for the nose. Every value present has passed the limits of
// the dialogue's entry for it, with the entry's rounding applied.
struct TableRequest {
  Nose nose = Nose::kFull;
  std::optional<float> projectileDiameterIn;
  std::optional<float> projectileWeightLb;
  std::optional<float> plateQuality;
  std::optional<float> plateDensity;
  std::optional<float> shatterThicknessNormalCal;
  std::vector<float> obliquitiesDeg{0};
  // The plates, in calibers, each a multiple of 0.001. A single plate is a
  // table whose first plate is its last: initial and final are equal.
  float initialThicknessCal = 0;
  float finalThicknessCal = 0;
  float thicknessStepCal = 0.001f;
  bool singlePlate = false;
  // Whole feet/second; with it every plate carries the report's values.
  std::optional<float> strikingVelocity;
};

struct TableRow {
  float thicknessCal = 0;
  float thicknessIn = 0;
  // As the model left it after this plate. A plate of 0 calibers is not
  // evaluated (nothing to perforate): it keeps the zeros of a fresh run,
  // as the dialogue's table shows them.
  LimitResult limits;
  // The report's values, when a velocity is given and the plate is thicker
  // than 0.
  std::optional<SinglePlateFigures> report;
};

struct ObliquityTable {
  // The entered values and everything derived from them for this
  // obliquity (obliquity and shatter values, W/D^3); the plate fields hold
  // the first plate.
  ImpactCase impact;
  std::vector<TableRow> rows;
};

struct TableSet {
  TableRequest request;
  std::vector<ObliquityTable> tables;  // in the order of the obliquities
};

// The program's profile with hooks that do nothing: its texts, initial
// values and rules, for help texts and defaults.
[[nodiscard]] ProgramProfile ProfileWithoutModel(Nose nose);

// Computes one table per obliquity of the request.
[[nodiscard]] TableSet ComputeTables(const TableRequest& request);
