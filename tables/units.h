// The two unit systems of nbl-table's values, and the conversion between
// them at the program's edge: the model computes in English units
// (inches, pounds, pounds per cubic inch, feet/second, foot-pounds per
// cubic inch) only. A metric value given is converted to English in double
// with the exact factors below, then checked and kept by the core as an
// English value is. A value shown in metric is the kept single-precision
// English value as nbl-table writes it (its shortest decimal), converted in
// double and rounded to single precision: 2.4 inches are 60.96 mm.
// Calibers, degrees and plain factors are the same in both. No I/O; the
// web page uses this file as the command line does.
#pragma once

#include <string>
#include <string_view>

#include "core/limit_texts.h"
#include "core/nbl_core.h"

enum class Units { kEnglish, kMetric };

// What a value measures, which decides its unit in each system.
enum class Quantity {
  kPlain,          // calibers, degrees, the plate quality, flags
  kLength,         // inches; millimetres
  kMass,           // pounds; kilograms
  kDensity,        // pounds per cubic inch; kilograms per cubic metre
  kVelocity,       // feet/second; metres/second
  kEnergyDensity,  // foot-pounds per cubic inch; joules per cubic centimetre
};

// Exact factors: the metric value of one English unit.
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kKilogramsPerPound = 0.45359237;
inline constexpr double kMetresPerSecondPerFootPerSecond = 0.3048;
inline constexpr double kKilogramsPerCubicMetrePerPoundPerCubicInch = 27679.9047102;
inline constexpr double kJoulesPerFootPound = 1.3558179483314004;
inline constexpr double kCubicCentimetresPerCubicInch = 16.387064;

// A value given in `units` as the English value of the model, in double:
// a metric value divided by its factor; an English one unchanged. An
// energy density is divided by J per ft-lb and multiplied by cm3 per in3.
[[nodiscard]] double ToModelUnits(Units units, Quantity quantity, double given);

// A velocity given in `units` as the model takes it, a whole number of
// feet/second: a metric one is converted and rounded to the nearest whole
// foot/second, a half up; an English one is returned as given, for the
// core to check that it is whole.
[[nodiscard]] double ToModelVelocityFps(Units units, double given);

// A kept English value as shown in `units`: in metric, its shortest
// decimal multiplied by its factor in double (an energy density by J per
// ft-lb, then divided by cm3 per in3) and rounded to single precision,
// which may overflow to an infinity that the caller shows as it shows any
// other. A non-finite value stays as it is.
[[nodiscard]] float FromModelUnits(Units units, Quantity quantity, float value);

// An input the core keeps as `kept` (English), echoed in `units` as the
// user would type it: in metric the shortest plain decimal that, given in
// metric, converts to the same single-precision value (1 kg reads 1, never
// 0.99999994); in English, or for a plain quantity, PlainNumber(kept).
// For the inputs the core keeps as the nearest single-precision value of
// what was given, not for a velocity (rounded to whole feet/second) nor a
// computed value. Requires: a finite value.
[[nodiscard]] std::string EchoedValue(Units units, Quantity quantity, float kept);

// A column or key name in `units`: in metric the English name with its
// unit suffix replaced (_in by _mm, _fps by _mps, _lb by _kg, _lb_per_in3
// by _kg_per_m3, _ftlb_per_in3 by _j_per_cm3); other names unchanged.
[[nodiscard]] std::string UnitName(Units units, std::string_view englishName);

// The unit in texts: "in" or "mm", "lb" or "kg", "lb/in3" or "kg/m3",
// "ft/s" or "m/s", "ft-lb/in3" or "J/cm3"; empty for kPlain.
[[nodiscard]] std::string_view UnitSymbol(Units units, Quantity quantity);

// The unit in words, for messages and the help: "inches" or
// "millimetres", "pounds" or "kilograms", "pounds per cubic inch" or
// "kilograms per cubic metre", "feet/second" or "metres/second",
// "foot-pounds per cubic inch" or "joules per cubic centimetre"; empty for
// kPlain.
[[nodiscard]] std::string_view UnitWords(Units units, Quantity quantity);

// A metric velocity is rounded to whole feet/second: the least accepted
// is 0.5 x 0.3048 metres/second, the first not accepted the highest
// striking velocity + 0.5, times 0.3048. In ten-thousandths of a
// metre/second those are exact: 1524 for each half foot/second.
inline constexpr long long kHalfFootPerSecondInTenThousandthMetres = 1524;
static_assert(kHalfFootPerSecondInTenThousandthMetres * 2 ==
              static_cast<long long>(kMetresPerSecondPerFootPerSecond * 10000 + 0.5));
// "0.1524" and "1066.9524".
inline constexpr nbl::detail::FormedText kLeastMetricVelocityText =
    nbl::detail::DecimalText(kHalfFootPerSecondInTenThousandthMetres);
inline constexpr nbl::detail::FormedText kFirstRefusedMetricVelocityText = nbl::detail::DecimalText(
    (2 * static_cast<long long>(nbl::kMaximumStrikingVelocityFps) + 1) *
    kHalfFootPerSecondInTenThousandthMetres);

// What a metric velocity accepts. The option reader and the core's errors
// in metric both say it.
inline constexpr nbl::detail::FormedText kMetricVelocityAcceptedText =
    nbl::detail::FormedText("metres/second, at least ") + kLeastMetricVelocityText + " and below " +
    kFirstRefusedMetricVelocityText + ", rounded to the nearest whole feet/second, 1 to " +
    nbl::detail::kMaximumStrikingVelocityText;
inline constexpr std::string_view kMetricVelocityAccepted = kMetricVelocityAcceptedText;

// What an input of the core measures: a length for the diameter, a mass
// for the weight, a density, a velocity; kPlain for the rest.
[[nodiscard]] Quantity QuantityOf(nbl::Input input);

// The core's error in `units`: in English its message as it stands; in
// metric the same sentence with the value and the accepted range
// converted, so a user reads back the value typed ("diameter 1e+14 is too
// large: its figures overflow (accepted: millimetres, at least 0.0021166666
// and at most 1.0082534e+13)", "diameter 762 is beyond the model's range:
// ... (accepted: millimetres, greater than 0 and at most 703.15945)"). An
// error of a plain input is unchanged.
[[nodiscard]] std::string ErrorInUnits(const nbl::InputError& error, Units units);
