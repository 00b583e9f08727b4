// The three forms in which nbl-table writes the answer to --perforated-by,
// one row per obliquity: text (a heading per obliquity and sentences that
// say which plates are perforated, which stops the shot, and whether a
// thicker one is perforated again), CSV (RFC 4180, CRLF line ends) and a
// JSON object with the inputs, the derived values per obliquity and an
// array of rows. CSV columns and JSON keys are the same, named with their
// units in the request's units; a cell where there is no such plate is
// empty in CSV and null in JSON, and a value beyond single-precision range
// is written as text writes "overflow", CSV empty and JSON null.
#pragma once

#include <string_view>
#include <vector>

#include "tables/output_parts.h"
#include "tables/perforation.h"
#include "tables/units.h"

struct PerforationColumn {
  std::string_view name;  // with its English unit
  Quantity quantity;
  Cell (*value)(const ObliquityAnswer& answer);  // in English units
};

// obliquity_deg, velocity_fps, thickest_perforated_cal, ... beyond_6_calibers.
[[nodiscard]] std::vector<PerforationColumn> PerforationColumns();

// The writer of one format, piece by piece: Start, each run's answers,
// End. For a list of shots, as the tables' writer does (table_output.h):
// CSV rows begin with the shot's values, JSON is an array of one object
// per shot, text heads each shot's part. Several velocities are runs of
// their own in the same way (`velocities`): JSON is an array of one object
// per run, and a blank line parts the text of one run from the next.
class PerforationWriter {
 public:
  PerforationWriter(OutputFormat format, Units units, bool shots = false, bool named = false,
                    bool velocities = false)
      : format_(format), units_(units), shots_(shots), named_(named), velocities_(velocities) {}

  void Start(OutputText& out) const;
  // `first`: the first run of the output, where no shot labels it.
  void Run(const PerforationSet& set, const ShotLabel* shot, OutputText& out,
           bool first = true) const;
  void End(OutputText& out) const;

 private:
  const OutputFormat format_;
  const Units units_;
  const bool shots_;
  const bool named_;
  const bool velocities_;
};

// A whole answer in one format.
void WritePerforation(OutputText& out, const PerforationSet& set, OutputFormat format);
