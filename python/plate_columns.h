// The columns of limits() and report() for many plates at once: the same
// columns and cells as nbl-table's CSV (tables/table_output.h, whose
// CellOf gives one cell per call), filled a whole block of plates per
// column, so that an array of a million plates costs about what the core
// costs for them. Each column reads its record's field as CellOf does; a
// report value the report does not give is an empty cell. Needs no GIL.
#pragma once

#include <span>
#include <vector>

#include "core/nbl_core.h"
#include "python/cell_columns.h"
#include "tables/table_output.h"

// One plate of an array as the core answered it, with the obliquity as
// the core keeps it: the limits alone for limits(), the whole report for
// report().
struct LimitsRecord {
  nbl::PlateLimits limits;
  float obliquityDeg = 0;
};
struct ReportRecord {
  nbl::PlateReport report;
  float obliquityDeg = 0;
};
// Consecutive plates of limits() at one obliquity, as the core answered
// them, stored without a copy into records.
struct LimitsRun {
  std::span<const nbl::PlateLimits> limits;
  float obliquityDeg = 0;
};

// Stores column `column` of `output`, defined by `definition`, for the
// plates `records`, which are the elements from `first` on, in `units`.
void FillPlateColumn(const Column& definition, Units units,
                     std::span<const LimitsRecord> records, CellColumns& output,
                     std::size_t column, std::size_t first);
void FillPlateColumn(const Column& definition, Units units,
                     std::span<const ReportRecord> records, CellColumns& output,
                     std::size_t column, std::size_t first);
void FillPlateColumn(const Column& definition, Units units, const LimitsRun& records,
                     CellColumns& output, std::size_t column, std::size_t first);
