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

#include <cstddef>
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
  // The plates: the range, or plates given one by one, each a row of
  // every table in the order given: in calibers (as a table's plate), or
  // in inches as the dialogue's single-plate entry takes them (rounded to
  // 0.001 inch, then RoundThousandth(T / D) calibers). At most one of the
  // two lists holds plates; with neither, the range.
  nbl::ThicknessRange range;
  std::vector<double> platesCal;
  std::vector<double> platesIn;
  // Feet/second; with it every plate carries the report's values.
  std::optional<double> velocityFps;
  // Feet/second; asks which grid plates it perforates instead of a table.
  std::optional<double> perforatedByFps;
};

// The values one shot of a list gives, in the model's units; an absent
// one is the request's.
struct ShotValues {
  std::optional<nbl::Nose> nose;
  std::optional<double> diameterIn;
  std::optional<double> weightLb;
  std::optional<double> plateQuality;
  std::optional<double> plateDensityLbPerIn3;
  std::optional<double> shatterNormalCal;
};

// The request with the shot's values in place of its own.
[[nodiscard]] TableRequest WithShot(const TableRequest& request, const ShotValues& shot);
// The same in place: the shot's values put in `request`.
void PutShot(TableRequest& request, const ShotValues& shot);

// The shot and plate of the request at one of its obliquities.
[[nodiscard]] nbl::ShotAndPlate ShotAt(const TableRequest& request, double obliquityDeg);

// The value the core keeps for `given`, checked against the request's
// range where the input is FROM, TO or STEP. Requires: an accepted value.
[[nodiscard]] float KeptValue(nbl::Input input, double given, const TableRequest& request);

// Whether the request gives its plates one by one rather than as a range.
[[nodiscard]] inline bool GivesPlates(const TableRequest& request) {
  return !request.platesCal.empty() || !request.platesIn.empty();
}

struct TableSet {
  TableRequest request;
  // One per obliquity, in the request's order. Plates given one by one
  // are the rows of each table, in the order given.
  std::vector<nbl::Table> tables;
};

// Computes one table per obliquity of the request; the error of the first
// bad value when one is not accepted.
[[nodiscard]] nbl::Result<TableSet> ComputeTables(const TableRequest& request);

// A request checked once, whose tables are then computed one at a time,
// so that a writer holds one obliquity's table, not all of them. Safe to
// share between threads: computing a table changes nothing.
class PreparedTables {
 public:
  PreparedTables() = default;

  // Checks every value of `request` as computing its tables would: the
  // shot at each obliquity, the velocity and the plates (plates in inches
  // against the diameter); the error of the first bad value. With
  // `rowsPerPart`, a range's tables without a velocity (which then cannot
  // fail) are cut into parts of that many rows, each computed apart; the
  // places where they start are found now, one pass over the plates per
  // obliquity. `sameRange`, when given, was prepared with the same range
  // and rowsPerPart (another shot of a list): its plates are taken, and
  // only the STS marker at each part's start is found again.
  [[nodiscard]] static nbl::Result<PreparedTables> Prepare(
      const TableRequest& request, std::size_t rowsPerPart = 0,
      const PreparedTables* sameRange = nullptr);

  // Prepares `request` as Prepare does, in place of what this held, in
  // its room (a writer prepares one shot of a list after another without
  // making room anew for each); the error of the first bad value, after
  // which it is to be prepared again before anything is computed.
  // `sameRange` must not be this.
  [[nodiscard]] std::optional<nbl::InputError> PrepareAgain(
      const TableRequest& request, std::size_t rowsPerPart = 0,
      const PreparedTables* sameRange = nullptr);

  // Checks WithShot(request, shot) as Prepare does, without keeping what
  // it prepares (nor copying the request): the error of the first bad
  // value, or nothing.
  [[nodiscard]] static std::optional<nbl::InputError> Check(const TableRequest& request,
                                                            const ShotValues& shot = {});

  [[nodiscard]] const TableRequest& Request() const { return request_; }
  // The shot prepared at each obliquity, in the request's order.
  [[nodiscard]] const std::vector<nbl::PreparedShot>& Shots() const { return shots_; }
  // The run values of each obliquity, in the request's order.
  [[nodiscard]] const std::vector<nbl::RunValues>& Runs() const { return runs_; }
  [[nodiscard]] std::size_t TableCount() const { return runs_.size(); }
  // The plates of each table.
  [[nodiscard]] std::size_t RowsPerTable() const { return rowsPerTable_; }

  // The table of the obliquity at `index`, computed now: a checked request
  // gives no error. Requires: index < TableCount().
  [[nodiscard]] nbl::Result<nbl::Table> ComputeTable(std::size_t index) const;

  // The parts each table is cut into: 1 unless prepared with rowsPerPart
  // for a table that can be cut.
  [[nodiscard]] std::size_t PartsPerTable() const { return partsPerTable_; }
  // The rows of part `part` of the table at `index`: the whole table's
  // rows from part x rowsPerPart on, the same to the last bit. Requires:
  // index < TableCount(), part < PartsPerTable().
  [[nodiscard]] nbl::Result<nbl::Table> ComputeTablePart(std::size_t index,
                                                         std::size_t part) const;

 private:
  TableRequest request_;
  // The shot prepared at each obliquity, in the request's order.
  std::vector<nbl::PreparedShot> shots_;
  std::vector<nbl::RunValues> runs_;
  std::size_t rowsPerTable_ = 1;
  // Where each part of each obliquity's table starts, when cut.
  std::vector<nbl::TableParts> parts_;
  std::size_t rowsPerPart_ = 0;
  std::size_t partsPerTable_ = 1;
};
