// What one invocation of nbl-table asks, and the thickness tables that
// answer it: for each requested obliquity, a multi-plate run of the
// dialogue of corvane (full flat nose) or tessary (tapered flat nose),
// computed by the core (core/nbl_core.h) and therefore the same to the
// last digit. Unlike the dialogue's table it never stops at 3500
// feet/second: every plate from the first to the last is computed. With a
// striking velocity, each plate also carries the single-plate report.
// Writes nothing. Values are in the model's units: inches, pounds, pounds
// per cubic inch, feet/second, degrees, calibers.
#pragma once

#include <optional>
#include <vector>

#include "core/nbl_core.h"
#include "tables/units.h"

// The values of one invocation as given, converted to the model's units.
// An absent value takes the dialogue's initial value for the nose. The
// core checks and keeps every value as the dialogue's entry for it does.
struct TableRequest {
  nbl::Nose nose = nbl::Nose::kFullFlat;
  Units units = Units::kEnglish;  // of what is written; the values here are English
  std::optional<double> diameterIn;
  std::optional<double> weightLb;
  std::optional<double> plateQuality;
  std::optional<double> plateDensityLbPerIn3;
  std::optional<double> shatterNormalCal;
  std::vector<double> obliquitiesDeg{0};
  // The plates: one plate of plateCal calibers, or the range.
  nbl::ThicknessRange range;
  std::optional<double> plateCal;
  // Feet/second; with it every plate carries the report's values.
  std::optional<double> velocityFps;
  // Feet/second; asks which grid plates it perforates instead of a table.
  std::optional<double> perforatedByFps;
};

// The shot and plate of the request at one of its obliquities.
[[nodiscard]] nbl::ShotAndPlate ShotAt(const TableRequest& request, double obliquityDeg);

// The value the core keeps for `given`, checked against the request's
// range where the input is FROM, TO or STEP. Requires: an accepted value.
[[nodiscard]] float KeptValue(nbl::Input input, double given, const TableRequest& request);

struct TableSet {
  TableRequest request;
  // One per obliquity, in the request's order. A single plate's table has
  // that plate as its only row.
  std::vector<nbl::Table> tables;
};

// Computes one table per obliquity of the request; the error of the first
// bad value when one is not accepted.
[[nodiscard]] nbl::Result<TableSet> ComputeTables(const TableRequest& request);
