// Metric units in nbl-table: the conversion at the edge (exact factors,
// the velocity rounded to whole feet/second), the column names, every
// output of a metric run against the English run of the same shot
// converted with the factors, and the messages for bad values in both
// unit systems.
#include "tables/units.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tables/table_output.h"
#include "tests/tables/test_support.h"

namespace {

using nbl_table_test::CsvTable;
using nbl_table_test::JsonValue;
using nbl_table_test::ReadCsv;
using nbl_table_test::ReadFloat;
using nbl_table_test::ReadJson;
using nbl_table_test::RunTable;

// Worked by hand: the product of the value and its factor, then the
// nearest single-precision value, written shortest.
TEST(Units, ConvertsWrittenValuesWithTheExactFactors) {
  const struct {
    Quantity quantity;
    float english;
    float metric;
  } kCases[] = {
      {Quantity::kLength, 2.4f, 60.96f},  // not 60.960003: 2.4, not 2.4000001
      {Quantity::kLength, 1.65f, 41.91f},
      {Quantity::kMass, 13, 5.896701f},       // 5.89670081
      {Quantity::kVelocity, 718, 218.8464f},
      {Quantity::kDensity, 0.2833f, 7841.717f},  // 7841.71740...
      {Quantity::kEnergyDensity, 8926, 738.5112f},  // 8926 x 1.35581.../16.387064
      {Quantity::kPlain, 0.55f, 0.55f},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FromModelUnits(Units::kMetric, c.quantity, c.english), c.metric) << c.english;
    EXPECT_EQ(FromModelUnits(Units::kEnglish, c.quantity, c.english), c.english) << c.english;
  }
  EXPECT_TRUE(std::isinf(FromModelUnits(Units::kMetric, Quantity::kLength, 3e38f)))
      << "beyond single precision in millimetres";
  EXPECT_DOUBLE_EQ(ToModelUnits(Units::kMetric, Quantity::kLength, 76.2), 3);
  EXPECT_DOUBLE_EQ(ToModelUnits(Units::kMetric, Quantity::kMass, 0.45359237), 1);
  EXPECT_DOUBLE_EQ(ToModelUnits(Units::kMetric, Quantity::kDensity, 27679.9047102), 1);
  EXPECT_EQ(ToModelUnits(Units::kEnglish, Quantity::kLength, 76.2), 76.2);
}

TEST(Units, MetricVelocityIsRoundedToWholeFeetPerSecond) {
  const std::pair<double, double> kCases[] = {
      {304.8, 1000},      // 1000.0000000000001
      {305, 1001},        // 1000.656
      {304.9, 1000},      // 1000.328
      {0.1524, 1},        // exactly 0.5: a half rounds up
      {0.1523, 0},        // 0.4997
      {1066.9523, 3500},  // 3500.4997
      {1066.9525, 3501},  // 3500.5003
      {-1, -3},           // -3.28
  };
  for (const auto& [metresPerSecond, feetPerSecond] : kCases) {
    EXPECT_EQ(ToModelVelocityFps(Units::kMetric, metresPerSecond), feetPerSecond)
        << metresPerSecond;
  }
  EXPECT_EQ(ToModelVelocityFps(Units::kEnglish, 1000.5), 1000.5) << "checked by the core";
}

TEST(Units, NamesReplaceTheUnitSuffix) {
  const std::pair<const char*, const char*> kNames[] = {
      {"thickness_in", "thickness_mm"},
      {"nbl_actual_fps", "nbl_actual_mps"},
      {"plug_weight_lb", "plug_weight_kg"},
      {"density_lb_per_in3", "density_kg_per_m3"},
      {"weight_per_diameter_cubed_lb_per_in3", "weight_per_diameter_cubed_kg_per_m3"},
      {"energy_density_ftlb_per_in3", "energy_density_j_per_cm3"},
      {"energy_density_cos2_ftlb_per_in3", "energy_density_cos2_j_per_cm3"},
      {"thickness_cal", "thickness_cal"},
      {"obliquity_deg", "obliquity_deg"},
      {"hole", "hole"},
  };
  for (const auto& [english, metric] : kNames) {
    EXPECT_EQ(UnitName(Units::kMetric, english), metric);
    EXPECT_EQ(UnitName(Units::kEnglish, english), english);
  }
}

// ------------------------------------------- metric runs against English

// The factor of an English name's unit, by its suffix, and the metric
// name; names without a unit have factor 0.
struct UnitOfName {
  double factor = 0;
  std::string metricName;
};

UnitOfName UnitOf(const std::string& name) {
  const struct {
    const char* english;
    const char* metric;
    double factor;
  } kSuffixes[] = {
      {"_ftlb_per_in3", "_j_per_cm3", 1.3558179483314004 / 16.387064},
      {"_lb_per_in3", "_kg_per_m3", 27679.9047102},
      {"_fps", "_mps", 0.3048},
      {"_in", "_mm", 25.4},
      {"_lb", "_kg", 0.45359237},
  };
  for (const auto& suffix : kSuffixes) {
    const std::string english = suffix.english;
    if (name.size() > english.size() && name.ends_with(english)) {
      return {suffix.factor, name.substr(0, name.size() - english.size()) + suffix.metric};
    }
  }
  return {0, name};
}

// A metric field must be the English one converted: the English decimal
// read in double, multiplied by the factor, rounded to single precision.
// Fields without a unit, flags and empty fields are the same.
void ExpectConverted(const std::string& english, const std::string& metric, double factor,
                     const std::string& where) {
  if (factor == 0 || english.empty() || english == "true" || english == "false") {
    EXPECT_EQ(metric, english) << where;
    return;
  }
  const float expected = static_cast<float>(std::stod(english) * factor);
  ASSERT_TRUE(std::isfinite(expected)) << where;
  EXPECT_EQ(ReadFloat(metric), expected) << where << ": English " << english;
}

struct MetricCase {
  const char* name;
  std::vector<std::string> english;  // arguments in English units
  std::vector<std::string> metric;   // the same values in metric units
};

// The metric values convert to the very English values (checked below
// through the inputs the JSON reports).
const MetricCase kMetricCases[] = {
    {"defaults_range", {"--thickness", "0:2:0.1", "--obliquity", "0,45,80"},
     {"--thickness", "0:2:0.1", "--obliquity", "0,45,80"}},
    {"report_columns",
     {"--thickness", "0.2:3:0.2", "--obliquity", "0,30", "--velocity", "1500"},
     {"--thickness", "0.2:3:0.2", "--obliquity", "0,30", "--velocity", "457.2"}},
    {"tapered_large_shell",
     {"--nose", "tapered", "--diameter", "7.37", "--weight", "260", "--density", "0.3",
      "--plate", "0.9", "--velocity", "2000", "--obliquity", "0,20,45,60,80"},
     {"--nose", "tapered", "--diameter", "187.198", "--weight", "117.9340162", "--density",
      "8303.97141306", "--plate", "0.9", "--velocity", "609.6", "--obliquity",
      "0,20,45,60,80"}},
    {"full_rebound",
     {"--weight", "10", "--plate", "2", "--velocity", "3500", "--obliquity", "0,10"},
     {"--weight", "4.5359237", "--plate", "2", "--velocity", "1066.8", "--obliquity", "0,10"}},
    {"inverse_tapered",
     {"--nose", "tapered", "--perforated-by", "1200", "--obliquity", "0,45,60,80"},
     {"--nose", "tapered", "--perforated-by", "365.76", "--obliquity", "0,45,60,80"}},
    {"inverse_beyond_6_calibers", {"--weight", "1000", "--perforated-by", "500"},
     {"--weight", "453.59237", "--perforated-by", "152.4"}},
    {"inverse_stopped_by_thinnest", {"--perforated-by", "100"}, {"--perforated-by", "30.48"}},
};

std::vector<std::string> With(std::vector<std::string> arguments,
                              std::vector<std::string> more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

TEST(MetricOutput, IsTheEnglishOutputConvertedWithTheFactors) {
  for (const MetricCase& c : kMetricCases) {
    const auto englishCsv = RunTable(With(c.english, {"--format", "csv"}));
    const auto metricCsv = RunTable(With(c.metric, {"--format", "csv", "--units", "metric"}));
    ASSERT_EQ(englishCsv.outcome, TableRunOutcome::kWritten) << c.name << englishCsv.err;
    ASSERT_EQ(metricCsv.outcome, TableRunOutcome::kWritten) << c.name << metricCsv.err;
    const CsvTable english = ReadCsv(englishCsv.out);
    const CsvTable metric = ReadCsv(metricCsv.out);
    ASSERT_EQ(metric.records.size(), english.records.size()) << c.name;
    ASSERT_EQ(metric.header.size(), english.header.size()) << c.name;
    for (std::size_t column = 0; column < english.header.size(); ++column) {
      EXPECT_EQ(metric.header[column], UnitOf(english.header[column]).metricName) << c.name;
    }
    for (std::size_t record = 0; record < english.records.size(); ++record) {
      for (const std::string& name : english.header) {
        const UnitOfName unit = UnitOf(name);
        ExpectConverted(english.records[record].at(name),
                        metric.records[record].at(unit.metricName), unit.factor,
                        std::string(c.name) + " row " + std::to_string(record + 1) + " " + name);
      }
    }
  }
}

// A metric input as echoed: given in metric, it converts to the very
// value the English run kept.
void ExpectEchoed(const std::string& english, const std::string& metric, double factor,
                  const std::string& where) {
  if (factor == 0) {
    EXPECT_EQ(metric, english) << where;
    return;
  }
  EXPECT_EQ(static_cast<float>(std::stod(metric) / factor), ReadFloat(english))
      << where << ": English " << english << ", metric " << metric;
}

// The inputs (echoed) and derived values (converted) of the JSON form,
// member by member.
void ExpectConvertedObject(const JsonValue& english, const JsonValue& metric,
                           const std::string& where, bool echoes = false) {
  const auto check = echoes ? ExpectEchoed : ExpectConverted;
  for (const auto& [name, value] : english.members) {
    const UnitOfName unit = UnitOf(name);
    if (unit.factor != 0 && name.ends_with("_fps")) {
      // A velocity is shown in both units: metres/second, then the whole
      // feet/second the model used under the English name.
      EXPECT_EQ(metric[name].text, value.text) << where << " " << name;
      if (value.type == JsonValue::Type::kNumber) {
        ExpectConverted(value.text, metric[unit.metricName].text, unit.factor,
                        where + " " + name);
        continue;
      }
    }
    const JsonValue& converted = metric[unit.metricName];
    if (value.type == JsonValue::Type::kArray) {
      ASSERT_EQ(converted.items.size(), value.items.size()) << where << " " << name;
      for (std::size_t index = 0; index < value.items.size(); ++index) {
        check(value.items[index].text, converted.items[index].text, unit.factor,
              where + " " + name);
      }
    } else if (value.type == JsonValue::Type::kNumber) {
      check(value.text, converted.text, unit.factor, where + " " + name);
    } else {
      EXPECT_EQ(converted.type, value.type) << where << " " << name;
      EXPECT_EQ(converted.text, value.text) << where << " " << name;
    }
  }
}

TEST(MetricOutput, JsonInputsAndDerivedValuesAreConvertedToo) {
  for (const MetricCase& c : kMetricCases) {
    const JsonValue english = ReadJson(RunTable(With(c.english, {"--format", "json"})).out);
    const JsonValue metric =
        ReadJson(RunTable(With(c.metric, {"--format", "json", "--units", "metric"})).out);
    ExpectConvertedObject(english["inputs"], metric["inputs"], std::string(c.name) + " inputs",
                          true);
    const JsonValue& derived = english["derived"];
    ASSERT_EQ(metric["derived"].items.size(), derived.items.size()) << c.name;
    for (std::size_t index = 0; index < derived.items.size(); ++index) {
      ExpectConvertedObject(derived.items[index], metric["derived"].items[index],
                            std::string(c.name) + " derived");
    }
    ASSERT_EQ(metric["rows"].items.size(), english["rows"].items.size()) << c.name;
  }
}

TEST(MetricOutput, TextNamesTheUnitsAndTheVelocityUsedInBoth) {
  const auto run = RunTable({"--units", "metric", "--plate", "0.55", "--velocity", "305"});
  ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << run.err;
  // 305 m/s is 1000.66 ft/s; the model takes 1001 ft/s = 305.1048 m/s.
  EXPECT_TRUE(run.out.starts_with(
      "Full flat nose: diameter 76.2 mm, weight 5.896701 kg, quality 1, density\n"
      "  7841.717 kg/m3, shatter thickness at right angles 0.8 cal, striking velocity\n"
      "  305.1048 m/s (1001 ft/s)\n\nObliquity 0 deg: shatter thickness 0.8 cal = 60.96 mm\n"))
      << run.out;
  const JsonValue inputs =
      ReadJson(RunTable({"--units", "metric", "--plate", "0.55", "--velocity", "305",
                         "--format", "json"})
                   .out)["inputs"];
  EXPECT_EQ(inputs["velocity_mps"].text, "305.1048");
  EXPECT_EQ(inputs["velocity_fps"].text, "1001");
}

// A computed value converted to millimetres that would leave single
// precision is written as any other overflow: a run value put in by
// hand, since the core keeps every accepted diameter far below it.
TEST(MetricOutput, AConvertedValueBeyondSinglePrecisionIsAnOverflow) {
  TableSet set = nbl_table_test::ComputedTables({"--units", "metric", "--plate", "0.5"});
  set.tables.front().run.shatterThicknessIn = 2.76e38f;  // 7e39 mm
  const std::string text = nbl_table_test::Written(set, OutputFormat::kText);
  EXPECT_NE(text.find("shatter thickness 0.8 cal = overflow mm\n"), std::string::npos) << text;
  const std::string json = nbl_table_test::Written(set, OutputFormat::kJson);
  EXPECT_EQ(ReadJson(json)["derived"].items.front()["shatter_thickness_mm"].type,
            JsonValue::Type::kNull);
}

// ------------------------------------------------------ metric echoes

// The significant digits of a plain decimal.
std::size_t SignificantDigits(std::string text) {
  std::erase(text, '.');
  std::erase(text, '-');
  const std::size_t first = text.find_first_not_of('0');
  const std::size_t last = text.find_last_not_of('0');
  return first == std::string::npos ? 0 : last - first + 1;
}

// Over a stride of typed metric values of each unit: the echo, given
// again, is kept as the same single-precision value, and it is never
// longer than what was typed (so it is what was typed, or shorter where
// a shorter decimal converts to the same value).
TEST(MetricEchoes, AreTheShortestDecimalKeptAsTheSameValue) {
  const struct {
    Quantity quantity;
    double first, step;
    int decimals;
  } kStrides[] = {
      {Quantity::kLength, 0.1, 0.1, 1},      // 0.1 to 2000 mm
      {Quantity::kLength, 100, 0.37, 2},
      {Quantity::kMass, 0.001, 0.013, 3},    // grams to hundreds of kg
      {Quantity::kMass, 1, 1, 0},
      {Quantity::kDensity, 1000, 0.7, 1},    // kg/m3
  };
  for (const auto& stride : kStrides) {
    for (int index = 0; index < 20000; ++index) {
      char typed[48];
      std::snprintf(typed, sizeof typed, "%.*f", stride.decimals,
                    stride.first + index * stride.step);
      const auto kept =
          static_cast<float>(ToModelUnits(Units::kMetric, stride.quantity, std::stod(typed)));
      const std::string echo = EchoedValue(Units::kMetric, stride.quantity, kept);
      ASSERT_EQ(static_cast<float>(ToModelUnits(Units::kMetric, stride.quantity, std::stod(echo))),
                kept)
          << typed << " echoed as " << echo;
      ASSERT_LE(SignificantDigits(echo), SignificantDigits(typed)) << typed << " echoed as " << echo;
      ASSERT_EQ(echo.find_first_of("eE"), std::string::npos) << echo;
    }
  }
}

TEST(MetricEchoes, ReadAsTypedWhereTheFactorLeavesNoise) {
  const struct {
    Quantity quantity;
    const char* typed;
    const char* echo;
  } kCases[] = {
      {Quantity::kMass, "1", "1"},              // 0.99999994 converted back
      {Quantity::kMass, "47.6", "47.6"},        // 47.600002
      {Quantity::kMass, "117.9340162", "117.93402"},  // the shortest keeping 260 lb
      {Quantity::kLength, "152.4", "152.4"},
      {Quantity::kLength, "0.0254", "0.0254"},
      {Quantity::kDensity, "7841.717", "7841.717"},
      {Quantity::kLength, "1e30", "1000000000000000000000000000000"},
      {Quantity::kMass, "3e-30", "0.000000000000000000000000000003"},
  };
  for (const auto& c : kCases) {
    const auto kept = static_cast<float>(ToModelUnits(Units::kMetric, c.quantity, std::stod(c.typed)));
    EXPECT_EQ(EchoedValue(Units::kMetric, c.quantity, kept), c.echo) << c.typed;
  }
  EXPECT_EQ(EchoedValue(Units::kEnglish, Quantity::kMass, 13), "13");
  EXPECT_EQ(EchoedValue(Units::kMetric, Quantity::kPlain, 0.8f), "0.8");
  // Every place a metric input is echoed.
  const std::vector<std::string> given = {"--units", "metric", "--weight", "47.6", "--diameter",
                                          "152.4", "--plate", "0.5"};
  EXPECT_TRUE(RunTable(given).out.starts_with(
      "Full flat nose: diameter 152.4 mm, weight 47.6 kg,")) << RunTable(given).out;
  EXPECT_EQ(ReadJson(RunTable(With(given, {"--format", "json"})).out)["inputs"]["weight_kg"].text,
            "47.6");
}

// --------------------------------------------------------- bad values

struct InputUnderTest {
  const char* option;
  const char* before;  // the value is written between these
  const char* after;
  const char* which;   // "FROM ", "TO ", "STEP " or empty
  const char* acceptedEnglish;
  const char* acceptedMetric;
  const char* aboveEnglish;  // above the limit, or beyond single precision
  const char* aboveMetric;
  bool zeroAccepted;
};

const InputUnderTest kInputs[] = {
    {"--diameter", "", "", "", "inches, greater than 0", "millimetres, greater than 0",
     "1e39", "1e41", false},
    {"--weight", "", "", "", "pounds, greater than 0", "kilograms, greater than 0", "1e39",
     "1e39", false},
    {"--quality", "", "", "", "greater than 0", "greater than 0", "1e39", "1e39", false},
    {"--density", "", "", "", "pounds per cubic inch, greater than 0",
     "kilograms per cubic metre, greater than 0", "1e39", "1e44", false},
    {"--shatter", "", "", "", "calibers, greater than 0", "calibers, greater than 0", "1e39",
     "1e39", false},
    {"--obliquity", "30,", "", "",
     "degrees, 0 to 80, one or more separated by commas",
     "degrees, 0 to 80, one or more separated by commas", "80.5", "80.5", true},
    {"--thickness", "", ":1:0.1", "FROM ", "calibers, 0 to 2", "calibers, 0 to 2", "2.1",
     "2.1", true},
    {"--thickness", "0.5:", ":0.1", "TO ",
     "calibers, FROM + 0.001 to 6, after rounding to 0.001",
     "calibers, FROM + 0.001 to 6, after rounding to 0.001", "7", "7", false},
    {"--thickness", "0.5:1:", "", "STEP ", "calibers, 0.001 to TO - FROM",
     "calibers, 0.001 to TO - FROM", "0.6", "0.6", false},
    {"--plate", "", "", "", "calibers, 0.001 to 6, rounded to 0.001",
     "calibers, 0.001 to 6, rounded to 0.001", "6.001", "6.001", false},
    {"--velocity", "", "", "", "feet/second, a whole number from 1 to 3500",
     "metres/second, at least 0.1524 and below 1066.9524, rounded to the nearest whole "
     "feet/second, 1 to 3500",
     "3501", "1067", false},
    {"--perforated-by", "", "", "", "feet/second, a whole number from 1 to 3500",
     "metres/second, at least 0.1524 and below 1066.9524, rounded to the nearest whole "
     "feet/second, 1 to 3500",
     "3501", "1067", false},
};

struct BadValue {
  const char* value;  // empty: the input's value above its limit
  const char* problem;
};

const BadValue kBadValues[] = {
    {"0", "is out of range"},      {"-1", "is out of range"},
    {"", "is out of range"},       {"1e999", "is out of range"},
    {"nan", "is not a number"},    {"NaN", "is not a number"},
    {"inf", "is not a number"},    {"-inf", "is not a number"},
    {"Infinity", "is not a number"}, {"3abc", "is not a number"},
    {"0x10", "is not a number"},   {"1,5e", "is not a number"},
};

TEST(BadValues, EveryInputNamesItsErrorInBothUnitSystems) {
  for (const Units units : {Units::kEnglish, Units::kMetric}) {
    const bool metric = units == Units::kMetric;
    for (const InputUnderTest& input : kInputs) {
      for (const BadValue& bad : kBadValues) {
        std::string value = bad.value;
        if (value.empty()) value = metric ? input.aboveMetric : input.aboveEnglish;
        if (value == "0" && input.zeroAccepted) continue;
        // A comma separates the values of a list: "1,5e" is two of them,
        // and the second is named.
        const std::string listed = input.option;
        const bool list = listed == "--obliquity" || listed == "--plate" ||
                          listed == "--velocity" || listed == "--perforated-by";
        const std::string shown = list && value == "1,5e" ? "5e" : value;
        std::vector<std::string> arguments = {"--units", metric ? "metric" : "english",
                                              input.option,
                                              input.before + value + input.after};
        const std::string option = input.option;
        if (option != "--plate" && option != "--thickness" && option != "--perforated-by") {
          arguments.insert(arguments.end(), {"--plate", "0.5"});
        }
        const std::string where = arguments[1] + " " + arguments[2] + " " + arguments[3];
        const auto run = RunTable(arguments);
        EXPECT_EQ(run.outcome, TableRunOutcome::kBadArguments) << where;
        EXPECT_EQ(run.out, "") << where;
        const std::string accepted = metric ? input.acceptedMetric : input.acceptedEnglish;
        const std::string firstLine = run.err.substr(0, run.err.find('\n') + 1);
        const std::size_t bound = accepted.find("greater than 0");
        if (bad.value[0] == '\0' && bound != std::string::npos && option != "--obliquity") {
          // Beyond single precision, a value is left to the core's check of
          // the whole shot, which names the range where its figures stay
          // finite, in the same units.
          EXPECT_NE(firstLine.find(" is too large: its figures overflow (accepted: " +
                                   accepted.substr(0, bound) + "at least "),
                    std::string::npos)
              << where << ": " << firstLine;
          continue;
        }
        const std::string expected = "nbl-table: " + option + ": " + input.which + "'" + shown +
                                     "' " + bad.problem + " (accepted: " + accepted + ")\n";
        EXPECT_EQ(firstLine, expected) << where;
      }
    }
  }
}

// The core's refusal of a whole shot reads in the user's units: the value
// as typed and the computable range in millimetres (8.333333e-05 and
// 1.4149013e+08 inches, times 25.4), or the model's range (27.683443
// inches).
TEST(BadValues, TheCoresRefusalIsInMetricUnits) {
  const auto computable = RunTable(
      {"--units", "metric", "--nose", "tapered", "--diameter", "1e10", "--plate", "0.5"});
  EXPECT_EQ(computable.outcome, TableRunOutcome::kBadArguments);
  EXPECT_EQ(computable.err,
            "nbl-table: diameter 1e+10 is too large: its figures overflow (accepted: "
            "millimetres, at least 0.0021166666 and at most 3.5938493e+09)\n");
  const auto model = RunTable({"--units", "metric", "--diameter", "1000", "--plate", "0.5"});
  EXPECT_EQ(model.outcome, TableRunOutcome::kBadArguments);
  EXPECT_EQ(model.err,
            "nbl-table: diameter 1000 is beyond the model's range: the full flat nose's size "
            "scale factor is not positive there (accepted: millimetres, greater than 0 and at "
            "most 703.1594)\n");
  EXPECT_EQ(RunTable({"--units", "metric", "--diameter", "703.1595", "--plate", "0.5"}).outcome,
            TableRunOutcome::kBadArguments);
}

// A plate in inches refused by the core reads in millimetres with the
// plates the diameter accepts.
TEST(BadValues, APlateInInchesReadsInMillimetres) {
  nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nbl::Nose::kFullFlat);
  shot.diameterIn = 16;
  shot.weightLb = 2700;
  const nbl::InputError error = nbl::EvaluatePlateInches(shot, 96.001).error();
  EXPECT_EQ(ErrorInUnits(error, Units::kMetric),
            "plate thickness 2438.4254 is out of range (accepted: millimetres, at least 0.4064 "
            "and at most 2438.4)");
  EXPECT_EQ(ErrorInUnits(error, Units::kEnglish), error.message);
}

// The values at the edges of the metric limits are accepted.
TEST(BadValues, MetricEdgesAreAccepted) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--velocity", "0.1524"}, {"--velocity", "1066.9523"},
        {"--diameter", "703.1594"}, {"--density", "9e42"}}) {
    std::vector<std::string> run = {"--units", "metric", "--plate", "0.5", "--format", "csv"};
    run.insert(run.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(RunTable(run).outcome, TableRunOutcome::kWritten) << arguments[0] << " " << arguments[1];
  }
}

TEST(BadValues, UnitsAreAWordAndNamedInMessagesForMissingValues) {
  const auto run = RunTable({"--units", "imperial", "--plate", "0.5"});
  EXPECT_EQ(run.outcome, TableRunOutcome::kBadArguments);
  EXPECT_TRUE(run.err.starts_with(
      "nbl-table: --units: 'imperial' is not accepted (accepted: english or metric)\n"))
      << run.err;
  const auto missing = RunTable({"--plate", "0.5", "--units=metric", "--weight"});
  EXPECT_TRUE(missing.err.starts_with(
      "nbl-table: --weight needs a value KG (accepted: kilograms, greater than 0)\n"))
      << missing.err;
}

}  // namespace
