#include "tables/units.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tables/plain_number.h"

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

namespace {

// The plain decimal of a number written as %e writes it ("-4.76e+01"):
// no exponent, a zero before the point, no trailing zeros.
std::string PlainFromScientific(std::string_view scientific) {
  std::string text;
  if (scientific.front() == '-') {
    text += '-';
    scientific.remove_prefix(1);
  }
  const std::size_t exponentAt = scientific.find('e');
  const int exponent = std::atoi(std::string(scientific.substr(exponentAt + 1)).c_str());
  std::string digits;
  for (const char c : scientific.substr(0, exponentAt)) {
    if (c != '.') digits += c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // The point goes after `whole` digits; a zero pads either side.
  const int whole = exponent + 1;
  if (whole <= 0) return text + "0." + std::string(static_cast<std::size_t>(-whole), '0') + digits;
  const auto wholeDigits = static_cast<std::size_t>(whole);
  if (digits.size() <= wholeDigits) return text + digits + std::string(wholeDigits - digits.size(), '0');
  return text + digits.substr(0, wholeDigits) + "." + digits.substr(wholeDigits);
}

}  // namespace

std::string EchoedValue(Units units, Quantity quantity, float kept) {
  if (units == Units::kEnglish || quantity == Quantity::kPlain || kept == 0) {
    return PlainNumber(kept);
  }
  if (quantity == Quantity::kVelocity || quantity == Quantity::kEnergyDensity) {
    const float shown = FromModelUnits(units, quantity, kept);
    return std::isfinite(shown) ? PlainNumber(shown) : PlainNumber(kept);
  }
  const double metric = static_cast<double>(kept) * MetricPerEnglish(quantity);
  // Single precision needs at most 9 significant digits; the conversion
  // may need one or two more to land on the same value.
  char text[48];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, metric);
    const double given = std::strtod(text, nullptr);
    if (static_cast<float>(ToModelUnits(units, quantity, given)) == kept) break;
  }
  return PlainFromScientific(text);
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

Quantity QuantityOf(nbl::Input input) {
  switch (input) {
    case nbl::Input::kDiameter:
    case nbl::Input::kPlateThicknessIn: return Quantity::kLength;
    case nbl::Input::kWeight: return Quantity::kMass;
    case nbl::Input::kPlateDensity: return Quantity::kDensity;
    case nbl::Input::kVelocity: return Quantity::kVelocity;
    case nbl::Input::kNose:
    case nbl::Input::kPlateQuality:
    case nbl::Input::kShatterNormal:
    case nbl::Input::kObliquity:
    case nbl::Input::kPlateThickness:
    case nbl::Input::kRangeFrom:
    case nbl::Input::kRangeTo:
    case nbl::Input::kRangeStep: break;
  }
  return Quantity::kPlain;
}

namespace {

// A value in a message: the fewest digits of %g that read back as the
// single-precision value, or 9 digits of a value beyond it.
std::string MessageNumber(double value) {
  char text[32];
  const float single = static_cast<float>(value);
  if (!std::isfinite(single) || static_cast<double>(single) != value) {
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
  }
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtof(text, nullptr) == single) break;
  }
  return text;
}

// An English value of the core in metric, as a message shows it: a kept
// value converted as the outputs convert it, one beyond single precision
// in double.
std::string MetricNumber(Quantity quantity, double englishValue) {
  const float single = static_cast<float>(englishValue);
  if (std::isfinite(single) && static_cast<double>(single) == englishValue) {
    const float metric = FromModelUnits(Units::kMetric, quantity, single);
    if (std::isfinite(metric)) return MessageNumber(metric);
  }
  return MessageNumber(englishValue * MetricPerEnglish(quantity));
}

}  // namespace

std::string ErrorInUnits(const nbl::InputError& error, Units units) {
  const Quantity quantity = QuantityOf(error.input);
  if (units == Units::kEnglish || quantity == Quantity::kPlain || error.problem.empty()) {
    return error.message;
  }
  const std::string_view englishWords = UnitWords(Units::kEnglish, quantity);
  std::string accepted(UnitWords(Units::kMetric, quantity));
  if (quantity == Quantity::kVelocity && !error.lowest) {
    // A metric velocity is rounded to whole feet/second before the check.
    accepted = kMetricVelocityAccepted;
  } else if (error.lowest && error.highest) {
    accepted += ", at least " + MetricNumber(quantity, *error.lowest) + " and at most " +
                MetricNumber(quantity, *error.highest);
  } else if (error.kind == nbl::ErrorKind::kBeyondModelRange && error.highest) {
    accepted += ", greater than 0 and at most " + MetricNumber(quantity, *error.highest);
  } else if (error.accepted.rfind(englishWords, 0) == 0) {
    accepted += error.accepted.substr(englishWords.size());
  } else {
    return error.message;
  }
  const std::string value =
      std::isnan(error.value) ? "NaN" : MetricNumber(quantity, error.value);
  return std::string(nbl::InputName(error.input)) + " " + value + " " + error.problem +
         " (accepted: " + accepted + ")";
}
