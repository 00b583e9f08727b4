#include "tables/units.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

// The metric value of one English unit. An energy density's factor is a
// quotient; it is applied as two operations where it is used, in the
// documented order.
double MetricPerEnglish(Quantity quantity) {
  switch (quantity) {
    case Quantity::kLength: return kMillimetresPerInch;
    case Quantity::kMass: return kKilogramsPerPound;
    case Quantity::kDensity: return kKilogramsPerCubicMetrePerPoundPerCubicInch;
    case Quantity::kVelocity: return kMetresPerSecondPerFootPerSecond;
    case Quantity::kPlain:
    case Quantity::kEnergyDensity: break;
  }
  return 1;
}

// English suffixes and their metric replacements; a name ends in at most
// one of them.
struct SuffixPair {
  std::string_view english;
  std::string_view metric;
};
constexpr SuffixPair kSuffixes[] = {
    {"_ftlb_per_in3", "_j_per_cm3"},
    {"_lb_per_in3", "_kg_per_m3"},
    {"_fps", "_mps"},
    {"_in", "_mm"},
    {"_lb", "_kg"},
};

struct UnitTexts {
  std::string_view englishSymbol, metricSymbol, englishWords, metricWords;
};

UnitTexts TextsOf(Quantity quantity) {
  switch (quantity) {
    case Quantity::kLength: return {"in", "mm", "inches", "millimetres"};
    case Quantity::kMass: return {"lb", "kg", "pounds", "kilograms"};
    case Quantity::kDensity:
      return {"lb/in3", "kg/m3", "pounds per cubic inch", "kilograms per cubic metre"};
    case Quantity::kVelocity: return {"ft/s", "m/s", "feet/second", "metres/second"};
    case Quantity::kEnergyDensity:
      return {"ft-lb/in3", "J/cm3", "foot-pounds per cubic inch", "joules per cubic centimetre"};
    case Quantity::kPlain: break;
  }
  return {};
}

}  // namespace

double ToModelUnits(Units units, Quantity quantity, double given) {
  if (units == Units::kEnglish || quantity == Quantity::kPlain) return given;
  if (quantity == Quantity::kEnergyDensity) {
    return given / kJoulesPerFootPound * kCubicCentimetresPerCubicInch;
  }
  return given / MetricPerEnglish(quantity);
}

double ToModelVelocityFps(Units units, double given) {
  if (units == Units::kEnglish) return given;
  return std::floor(ToModelUnits(units, Quantity::kVelocity, given) + 0.5);
}

// The shortest decimal that reads back as `value` (the English value as
// nbl-table writes it), read in double: 2.4f becomes 2.4 rather than
// 2.4000000953674316, so 2.4 inches convert to 60.96 mm.
double WrittenValue(float value) {
  if (!std::isfinite(value)) return value;
  std::array<char, 64> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
  double read = value;
  std::from_chars(text.data(), written.ptr, read);
  return read;
}

float FromModelUnits(Units units, Quantity quantity, float value) {
  if (units == Units::kEnglish || quantity == Quantity::kPlain) return value;
  const double english = WrittenValue(value);
  if (quantity == Quantity::kEnergyDensity) {
    return static_cast<float>(english * kJoulesPerFootPound / kCubicCentimetresPerCubicInch);
  }
  return static_cast<float>(english * MetricPerEnglish(quantity));
}

std::string UnitName(Units units, std::string_view englishName) {
  if (units == Units::kEnglish) return std::string(englishName);
  for (const SuffixPair& suffix : kSuffixes) {
    if (englishName.ends_with(suffix.english)) {
      englishName.remove_suffix(suffix.english.size());
      return std::string(englishName) + std::string(suffix.metric);
    }
  }
  return std::string(englishName);
}

std::string_view UnitSymbol(Units units, Quantity quantity) {
  const UnitTexts texts = TextsOf(quantity);
  return units == Units::kEnglish ? texts.englishSymbol : texts.metricSymbol;
}

std::string_view UnitWords(Units units, Quantity quantity) {
  const UnitTexts texts = TextsOf(quantity);
  return units == Units::kEnglish ? texts.englishWords : texts.metricWords;
}
