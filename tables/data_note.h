// Where nbl-table's answers lie outside the data of the nose's model: the
// inputs of a run that are extrapolated (the core's nbl::DataRange), the
// JSON list of them in the inputs object, and the one line a run writes
// on standard error to say so. Nothing here changes a number.
//
// A run of tables is judged by its shot at each obliquity and its plates
// (the one plate, or the range's first and last); an answer of the
// inverse by its shot at each obliquity and the plates it names, the
// thickest perforated and the thinnest stopping one. Values are kept in
// the model's English units and shown in the run's units.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/nbl_core.h"
#include "tables/output_text.h"
#include "tables/perforation.h"
#include "tables/thickness_tables.h"

// One input outside the data, under the name nbl-table gives it in JSON.
struct ExtrapolatedInput {
  std::string_view englishName;  // an inputs key, or a column of the inverse
  nbl::OutsideData outside;      // value and span in the model's units
};

// What lies outside the data in a run of tables, without repeats, in the
// order found: the shot (diameter, weight), then each obliquity and plate.
// Requires: a request that PreparedTables::Prepare accepts.
[[nodiscard]] std::vector<ExtrapolatedInput> ExtrapolatedInTables(const TableRequest& request);
// The same for the request prepared, from its prepared shots.
[[nodiscard]] std::vector<ExtrapolatedInput> ExtrapolatedInTables(const PreparedTables& prepared);

// The same for the answers of the inverse.
[[nodiscard]] std::vector<ExtrapolatedInput> ExtrapolatedInPerforation(const PerforationSet& set);

// The inputs object's member "extrapolated": a list, empty when all lies
// inside, of {"input": NAME, "value": V, "data_lowest": L, "data_highest":
// H} in the run's units (a bound the data do not set is null), on one
// line with a comma after it.
void WriteJsonExtrapolated(OutputText& out, Units units,
                           const std::vector<ExtrapolatedInput>& inputs);

// The note of a run, gathered from its shots (one for a command line
// without a list), which may be added from several threads at once.
class DataNote {
 public:
  // The inputs of one shot outside the data (none: it lies inside);
  // `row` is its row in a list, none for the command line's shot, and
  // `shots` how many the run has.
  void Add(nbl::Nose nose, const std::vector<ExtrapolatedInput>& inputs,
           std::optional<std::size_t> row, std::size_t shots);
  // Adds what `other` gathered, as if its shots had been added here:
  // a batch's note, gathered on one thread, then added once.
  void Add(const DataNote& other);

  // The line for standard error, with its line end; empty when every
  // shot lies inside the data. "note: tapered flat nose: plates above
  // 0.67 caliber are extrapolated from the model's data"; for a list,
  // how many shots and their first rows after "note: ".
  [[nodiscard]] std::string Line(Units units) const;

 private:
  // The kinds of bound, in the order the note names them.
  enum class Kind { kDiameter, kWeight, kPlate, kObliquity };
  enum class Side { kBelow, kAbove };
  // A bound crossed, by nose, kind of input and side of the data; the
  // bound itself is the nose's (DataBoundsOf).
  struct Crossing {
    bool crossed = false;
    // A weight's bound in pounds at the shot's diameter, named when every
    // shot that crossed it gave the same.
    std::optional<float> pounds;
    bool severalPounds = false;
  };
  [[nodiscard]] const Crossing& At(nbl::Nose nose, Kind kind, Side side) const;
  [[nodiscard]] Crossing& At(nbl::Nose nose, Kind kind, Side side);

  mutable std::mutex mutex_;
  Crossing crossings_[2][4][2];
  std::vector<std::size_t> rows_;  // the first rows outside, at most kRowsNamed, in order
  std::size_t outsideShots_ = 0;
  std::size_t shots_ = 1;
  bool list_ = false;
  bool added_ = false;  // a shot was added
};
