#include "python/plate_columns.h"

#include <algorithm>

namespace {

using nbl::PlateReport;

// The plates of a block, by index: records, or a run at one obliquity.
template <typename Record>
std::size_t SizeOf(std::span<const Record> records) {
  return records.size();
}
std::size_t SizeOf(const LimitsRun& run) { return run.limits.size(); }

const nbl::PlateLimits& LimitsAt(std::span<const LimitsRecord> records, std::size_t index) {
  return records[index].limits;
}
const nbl::PlateLimits& LimitsAt(std::span<const ReportRecord> records, std::size_t index) {
  return records[index].report.limits;
}
const nbl::PlateLimits& LimitsAt(const LimitsRun& run, std::size_t index) {
  return run.limits[index];
}

template <typename Record>
float ObliquityAt(std::span<const Record> records, std::size_t index) {
  return records[index].obliquityDeg;
}
float ObliquityAt(const LimitsRun& run, std::size_t /*index*/) { return run.obliquityDeg; }

const PlateReport* ReportAt(std::span<const LimitsRecord> /*records*/, std::size_t /*index*/) {
  return nullptr;
}
const PlateReport* ReportAt(std::span<const ReportRecord> records, std::size_t index) {
  return &records[index].report;
}
const PlateReport* ReportAt(const LimitsRun& /*run*/, std::size_t /*index*/) { return nullptr; }

template <typename Records, typename Value>
void Fill(const Column& definition, Units units, const Records& records, CellColumns& output,
          std::size_t column, std::size_t first, Value value) {
  const std::size_t size = SizeOf(records);
  for (std::size_t index = 0; index < size; ++index) {
    output.Store(column, first + index,
                 InUnits(value(records, index), units, definition.quantity));
  }
}

// A report value where the report gives one.
template <typename Records>
Cell ReportCell(const Records& records, std::size_t index,
                std::optional<float> PlateReport::* field) {
  const PlateReport* report = ReportAt(records, index);
  return report != nullptr && report->*field ? NumberCell(*(report->*field)) : kNoValue;
}

template <typename Records>
void FillColumn(const Column& definition, Units units, const Records& records,
                CellColumns& output, std::size_t column, std::size_t first) {
  using R = Records;
  using I = std::size_t;
  const auto fill = [&](auto value) {
    Fill(definition, units, records, output, column, first, value);
  };
  const auto report = [&](std::optional<float> PlateReport::* field) {
    fill([field](const R& r, I i) { return ReportCell(r, i, field); });
  };
  switch (definition.id) {
    case ColumnId::kObliquity:
      return fill([](const R& r, I i) { return NumberCell(ObliquityAt(r, i)); });
    case ColumnId::kThicknessCal:
      return fill([](const R& r, I i) { return NumberCell(LimitsAt(r, i).thicknessCal); });
    case ColumnId::kThicknessIn:
      return fill([](const R& r, I i) { return NumberCell(LimitsAt(r, i).thicknessIn); });
    case ColumnId::kNblActual:
      return fill([](const R& r, I i) { return NumberCell(LimitsAt(r, i).nblActualFps); });
    case ColumnId::kNblSts:
      return fill([](const R& r, I i) { return NumberCell(LimitsAt(r, i).nblStsFps); });
    case ColumnId::kShattered:
      return fill([](const R& r, I i) { return FlagCell(LimitsAt(r, i).shattered); });
    case ColumnId::kStsShattered:
      return fill([](const R& r, I i) { return FlagCell(LimitsAt(r, i).stsShattered); });
    case ColumnId::kAboveCeilingActual:
      return fill([](const R& r, I i) { return FlagCell(LimitsAt(r, i).aboveCeilingActual); });
    case ColumnId::kAboveCeilingSts:
      return fill([](const R& r, I i) { return FlagCell(LimitsAt(r, i).aboveCeilingSts); });
    case ColumnId::kEnergyDensity: return report(&PlateReport::energyDensityFtlbPerIn3);
    case ColumnId::kEnergyDensityCos2: return report(&PlateReport::energyDensityCos2FtlbPerIn3);
    case ColumnId::kHole:
      return fill([](const R& r, I i) {
        const PlateReport* plateReport = ReportAt(r, i);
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

void FillPlateColumn(const Column& definition, Units units, const LimitsRun& records,
                     CellColumns& output, std::size_t column, std::size_t first) {
  // The columns of the limits, stored straight from their fields: each
  // value is the one Store gives the cell FillColumn forms.
  const std::span<const nbl::PlateLimits> limits = records.limits;
  const auto numbers = [&](float nbl::PlateLimits::* field) {
    // The field's values in units, a part at a time, then their cells'.
    constexpr std::size_t kPart = 256;
    float values[kPart];
    double* out = output.Numbers(column) + first;
    for (std::size_t start = 0; start < limits.size(); start += kPart) {
      const std::size_t count = std::min(kPart, limits.size() - start);
      if (units == Units::kEnglish) {
        for (std::size_t index = 0; index < count; ++index) {
          values[index] = limits[start + index].*field;
        }
      } else {
        for (std::size_t index = 0; index < count; ++index) {
          values[index] = FromModelUnits(units, definition.quantity, limits[start + index].*field);
        }
      }
      CsvCellValues(values, count, out + start);
    }
  };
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
    default: return FillColumn(definition, units, records, output, column, first);
  }
}
