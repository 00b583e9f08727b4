/*
 * Stores one output column for a block of evaluated plates. The two record overloads share
 * FillColumn, which picks by column id how a cell is read from a record and sends it through unit
 * conversion into Store. The LimitsRun overload forms no cell per plate for the limits' own
 * columns and writes into the column's number or flag array. All three write the elements from
 * first on, one per plate, so the caller must move first on between blocks and size the output to
 * hold them.
 */
#include "python/plate_columns.h"

#include <algorithm>

namespace {

using nbl::PlateReport;

const nbl::PlateLimits& LimitsOf(const LimitsRecord& record) { return record.limits; }
const nbl::PlateLimits& LimitsOf(const ReportRecord& record) { return record.report.limits; }
// The null report turns the report columns of a limits record into empty cells, which lets one
// FillColumn serve both record types.
const PlateReport* ReportOf(const LimitsRecord& /*record*/) { return nullptr; }
const PlateReport* ReportOf(const ReportRecord& record) { return &record.report; }

// value returns a cell in the model's units; the conversion happens here, after it. As Value is a
// template parameter, the column is chosen once per block and not once per plate.
template <typename Record, typename Value>
void Fill(const Column& definition, Units units, std::span<const Record> records,
          CellColumns& output, std::size_t column, std::size_t first, Value value) {
  for (std::size_t index = 0; index < records.size(); ++index) {
    output.Store(column, first + index,
                 InUnits(value(records[index]), units, definition.quantity));
  }
}

// A report value where the report gives one.
template <typename Record>
Cell ReportCell(const Record& record, std::optional<float> PlateReport::* field) {
  const PlateReport* report = ReportOf(record);
  // Empty in two cases: the record has no report, or the report leaves this field unset. The null
  // test must come first, because the second test reads through the pointer.
  return report != nullptr && report->*field ? NumberCell(*(report->*field)) : kNoValue;
}

template <typename Record>
void FillColumn(const Column& definition, Units units, std::span<const Record> records,
                CellColumns& output, std::size_t column, std::size_t first) {
  using R = Record;
  const auto fill = [&](auto value) {
    Fill(definition, units, records, output, column, first, value);
  };
  const auto report = [&](std::optional<float> PlateReport::* field) {
    fill([field](const R& r) { return ReportCell(r, field); });
  };
  // There is no default, so an id without a case would leave its elements unwritten: a new
  // ColumnId needs a case here.
  switch (definition.id) {
    case ColumnId::kObliquity:
      return fill([](const R& r) { return NumberCell(r.obliquityDeg); });
    case ColumnId::kThicknessCal:
      return fill([](const R& r) { return NumberCell(LimitsOf(r).thicknessCal); });
    case ColumnId::kThicknessIn:
      return fill([](const R& r) { return NumberCell(LimitsOf(r).thicknessIn); });
    case ColumnId::kNblActual:
      return fill([](const R& r) { return NumberCell(LimitsOf(r).nblActualFps); });
    case ColumnId::kNblSts:
      return fill([](const R& r) { return NumberCell(LimitsOf(r).nblStsFps); });
    case ColumnId::kShattered:
      return fill([](const R& r) { return FlagCell(LimitsOf(r).shattered); });
    case ColumnId::kStsShattered:
      return fill([](const R& r) { return FlagCell(LimitsOf(r).stsShattered); });
    case ColumnId::kAboveCeilingActual:
      return fill([](const R& r) { return FlagCell(LimitsOf(r).aboveCeilingActual); });
    case ColumnId::kAboveCeilingSts:
      return fill([](const R& r) { return FlagCell(LimitsOf(r).aboveCeilingSts); });
    case ColumnId::kEnergyDensity: return report(&PlateReport::energyDensityFtlbPerIn3);
    case ColumnId::kEnergyDensityCos2: return report(&PlateReport::energyDensityCos2FtlbPerIn3);
    // hole is a flag and not an optional float, so ReportCell cannot read it and the null test is
    // repeated here.
    case ColumnId::kHole:
      return fill([](const R& r) {
        const PlateReport* plateReport = ReportOf(r);
        return plateReport != nullptr ? FlagCell(plateReport->hole) : kNoValue;
      });
    case ColumnId::kExitAngle: return report(&PlateReport::exitAngleDeg);
    case ColumnId::kPlugWeight: return report(&PlateReport::plugWeightLb);
    case ColumnId::kPlugVelocity: return report(&PlateReport::plugVelocityFps);
    case ColumnId::kProjectileVelocity: return report(&PlateReport::projectileVelocityFps);
  }
}

}  // namespace

void FillPlateColumn(const Column& definition, Units units,
                     std::span<const LimitsRecord> records, CellColumns& output,
                     std::size_t column, std::size_t first) {
  FillColumn(definition, units, records, output, column, first);
}

void FillPlateColumn(const Column& definition, Units units,
                     std::span<const ReportRecord> records, CellColumns& output,
                     std::size_t column, std::size_t first) {
  FillColumn(definition, units, records, output, column, first);
}

// Must store the same values as the LimitsRecord overload: PlateBlocks sends runs under 64 plates
// there and longer ones here, so one column can hold values from both.
void FillPlateColumn(const Column& definition, Units units, const LimitsRun& records,
                     CellColumns& output, std::size_t column, std::size_t first) {
  // The columns of the limits, stored straight from their fields: each
  // value is the one Store gives the cell CellOf forms, with no cell
  // formed per plate.
  const std::span<const nbl::PlateLimits> limits = records.limits;
  const auto numbers = [&](float nbl::PlateLimits::* field) {
    // The field's values in units, a part at a time, then their cells'.
    constexpr std::size_t kPart = 256;
    // The fixed buffer bounds the stack used whatever the run's length: 600 plates go in parts of
    // 256, 256 and 88.
    float values[kPart];
    double* out = output.Numbers(column) + first;
    for (std::size_t start = 0; start < limits.size(); start += kPart) {
      const std::size_t count = std::min(kPart, limits.size() - start);
      // Tested once per part, outside the inner loops. The fields already hold English units, so
      // that branch only copies.
      if (units == Units::kEnglish) {
        for (std::size_t index = 0; index < count; ++index) {
          values[index] = limits[start + index].*field;
        }
      } else {
        for (std::size_t index = 0; index < count; ++index) {
          values[index] = FromModelUnits(units, definition.quantity, limits[start + index].*field);
        }
      }
      // out already includes first, so only start is added: with first 2048, the second part
      // begins at element 2304.
      CsvCellValues(values, count, out + start);
    }
  };
  // Flags have no units and no number format, so they are copied as they are.
  const auto flags = [&](bool nbl::PlateLimits::* field) {
    bool* out = output.Flags(column) + first;
    for (std::size_t index = 0; index < limits.size(); ++index) out[index] = limits[index].*field;
  };
  using nbl::PlateLimits;
  switch (definition.id) {
    case ColumnId::kObliquity: {
      // One value for the whole run.
      const Cell cell = InUnits(NumberCell(records.obliquityDeg), units, definition.quantity);
      std::fill_n(output.Numbers(column) + first, limits.size(), CsvCellValue(cell.number));
      return;
    }
    case ColumnId::kThicknessCal: return numbers(&PlateLimits::thicknessCal);
    case ColumnId::kThicknessIn: return numbers(&PlateLimits::thicknessIn);
    case ColumnId::kNblActual: return numbers(&PlateLimits::nblActualFps);
    case ColumnId::kNblSts: return numbers(&PlateLimits::nblStsFps);
    case ColumnId::kShattered: return flags(&PlateLimits::shattered);
    case ColumnId::kStsShattered: return flags(&PlateLimits::stsShattered);
    case ColumnId::kAboveCeilingActual: return flags(&PlateLimits::aboveCeilingActual);
    case ColumnId::kAboveCeilingSts: return flags(&PlateLimits::aboveCeilingSts);
    default:
      // No other column holds a value of the limits alone.
      for (std::size_t index = 0; index < limits.size(); ++index) {
        // Store is used here because these columns can be numbers or flags, as kHole is.
        output.Store(column, first + index, kNoValue);
      }
      return;
  }
}
