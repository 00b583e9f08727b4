// The chart of nbl-table, read back as XML: well formed, one path per line,
// the ceiling and the shatter thickness where the axes put them, and the
// lines through the computed values.
#include "tables/svg_chart.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tables/command_line.h"
#include "tests/tables/test_support.h"

namespace {

using nbl_table_test::ReadXml;
using nbl_table_test::XmlElement;

double Number(const std::string& text) { return std::stod(text); }

// The chart the program writes for these arguments, read back.
class Chart : public ::testing::Test {
 protected:
  void Draw(std::vector<std::string> arguments) {
    // One file per test: CTest runs the tests in parallel processes.
    const std::string testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / ("nbl_table_" + testName + ".svg");
    arguments.insert(arguments.end(), {"--plot", path.string(), "--format", "csv"});
    const nbl_table_test::TableRun run = nbl_table_test::RunTable(arguments);
    ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << run.err;
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    svg_ = content.str();
    elements_ = ReadXml(svg_);
    set_ = nbl_table_test::ComputedTables(arguments);
  }

  std::vector<const XmlElement*> All(std::string_view name, std::string_view cssClass = {}) const {
    std::vector<const XmlElement*> found;
    for (const XmlElement& element : elements_) {
      if (element.name != name) continue;
      const auto at = element.attributes.find("class");
      if (!cssClass.empty() && (at == element.attributes.end() || at->second != cssClass)) continue;
      found.push_back(&element);
    }
    return found;
  }

  // An axis read from its tick labels: value = a + b * position.
  struct Scale {
    double offset = 0;
    double slope = 1;
    [[nodiscard]] double At(double position) const { return offset + slope * position; }
  };

  // The labels under the horizontal axis are centred, those of the
  // vertical axis right-aligned; those of the axis in inches (millimetres)
  // over the plot are centred too, and have a class.
  Scale ReadScale(std::string_view anchor, const char* coordinate,
                  std::string_view cssClass = {}) const {
    std::vector<std::pair<double, double>> ticks;  // position, value
    for (const XmlElement* text : All("text")) {
      if (text->attributes.at("text-anchor") != anchor || text->attributes.count("transform")) {
        continue;
      }
      const auto at = text->attributes.find("class");
      if ((at == text->attributes.end() ? "" : at->second) != cssClass) continue;
      char* end = nullptr;
      const double value = std::strtod(text->text.c_str(), &end);
      if (text->text.empty() || *end != '\0') continue;
      ticks.emplace_back(Number(text->attributes.at(coordinate)), value);
    }
    EXPECT_GE(ticks.size(), 3U) << anchor;
    const auto [firstPosition, firstValue] = ticks.front();
    const auto [lastPosition, lastValue] = ticks.back();
    Scale scale;
    scale.slope = (lastValue - firstValue) / (lastPosition - firstPosition);
    scale.offset = firstValue - scale.slope * firstPosition;
    return scale;
  }
  Scale Across() const { return ReadScale("middle", "x"); }
  Scale AcrossInLength() const { return ReadScale("middle", "x", "axis-length"); }
  // The vertical labels sit 4 units below their tick.
  Scale Up() const {
    Scale scale = ReadScale("end", "y");
    scale.offset += 4 * scale.slope;
    return scale;
  }

  // The points of a path's d attribute, in subpaths.
  static std::vector<std::vector<std::pair<double, double>>> Points(const std::string& d) {
    std::vector<std::vector<std::pair<double, double>>> subpaths;
    std::istringstream stream(d);
    std::string command;
    while (stream >> command) {
      if (command == "h0") continue;
      if (command[0] == 'M') subpaths.emplace_back();
      const double x = std::stod(command.substr(1));
      double y = 0;
      stream >> y;
      subpaths.back().emplace_back(x, y);
    }
    return subpaths;
  }

  std::string svg_;
  std::vector<XmlElement> elements_;
  TableSet set_;
};

TEST_F(Chart, IsOneWellFormedSvgWithOnePathPerLine) {
  Draw({"--thickness", "0.1:2:0.1", "--obliquity", "0,30,60"});
  ASSERT_FALSE(elements_.empty());
  EXPECT_EQ(elements_.front().name, "svg");
  EXPECT_EQ(elements_.front().attributes.at("xmlns"), "http://www.w3.org/2000/svg");
  EXPECT_EQ(All("path").size(), 6U);
  for (const char* obliquity : {"0", "30", "60"}) {
    for (const char* line : {"nbl-actual", "nbl-sts"}) {
      int count = 0;
      for (const XmlElement* path : All("path", line)) {
        count += path->attributes.at("data-obliquity-deg") == obliquity;
      }
      EXPECT_EQ(count, 1) << line << " at " << obliquity;
    }
  }
  // At quality 1 the two limits coincide: one legend entry for both.
  int legendEntries = 0;
  for (const XmlElement* text : All("text")) {
    legendEntries += text->text.starts_with("NBL(Actual) = STS, ") ? 1 : 0;
    EXPECT_FALSE(text->text.starts_with("NBL(STS Default), ")) << text->text;
  }
  EXPECT_EQ(legendEntries, 3);
  for (const char* title : {"Plate thickness (calibers)", "NBL (feet/second)"}) {
    EXPECT_NE(svg_.find(title), std::string::npos) << title;
  }
}

// Where the limits differ, each has its entry; a single plate has a
// marker per limit; the striking velocity is drawn across.
TEST_F(Chart, NamesDifferingLimitsApartMarksAPlateAndDrawsTheVelocity) {
  Draw({"--quality", "0.9", "--thickness", "0.1:2:0.1", "--obliquity", "0,30"});
  int actual = 0, sts = 0;
  for (const XmlElement* text : All("text")) {
    actual += text->text.starts_with("NBL(Actual), ") ? 1 : 0;
    sts += text->text.starts_with("NBL(STS Default), ") ? 1 : 0;
  }
  EXPECT_EQ(actual, 2);
  EXPECT_EQ(sts, 2);
  EXPECT_TRUE(All("circle").empty());
  EXPECT_TRUE(All("line", "velocity").empty());
  Draw({"--quality", "0.9", "--plate", "0.55", "--velocity", "1000", "--obliquity", "0,20"});
  EXPECT_EQ(All("circle", "marker-actual").size(), 2U);
  EXPECT_EQ(All("circle", "marker-sts").size(), 2U);
  const std::vector<const XmlElement*> velocity = All("line", "velocity");
  ASSERT_EQ(velocity.size(), 1U);
  EXPECT_EQ(velocity.front()->attributes.at("y1"), velocity.front()->attributes.at("y2"));
  EXPECT_NE(svg_.find(">striking velocity 1000 ft/s<"), std::string::npos);
}

// Seventeen obliquities get seventeen colours; the next repeat a colour
// with a dash pattern. From five shatter marks on, the legend names them.
TEST_F(Chart, KeepsManyLinesApartAndGathersShatterLabels) {
  std::string obliquities;
  for (int degrees = 0; degrees <= 80; degrees += 4) {
    obliquities += (obliquities.empty() ? "" : ",") + std::to_string(degrees);
  }
  Draw({"--thickness", "0.1:2:0.1", "--obliquity", obliquities});
  std::set<std::string> strokes;
  const std::vector<const XmlElement*> actual = All("path", "nbl-actual");
  ASSERT_EQ(actual.size(), 21U);
  for (std::size_t index = 0; index < actual.size(); ++index) {
    const auto& attributes = actual[index]->attributes;
    const std::string dashes =
        attributes.contains("stroke-dasharray") ? attributes.at("stroke-dasharray") : "";
    EXPECT_EQ(dashes.empty(), index < 17) << index;
    strokes.insert(attributes.at("stroke") + " " + dashes);
  }
  EXPECT_EQ(strokes.size(), 21U);
  for (const XmlElement* text : All("text")) {
    EXPECT_FALSE(text->text.starts_with("shatter 0")) << text->text;
  }
  EXPECT_NE(svg_.find(">0.8 cal at 0 deg<"), std::string::npos);
  Draw({"--thickness", "0.1:2:0.1", "--obliquity", "0,30,60,80"});
  EXPECT_NE(svg_.find(">shatter 0.8 cal at 0 deg<"), std::string::npos);
}

TEST_F(Chart, CeilingAndShatterThicknessStandWhereTheAxesSay) {
  Draw({"--thickness", "0.1:2:0.1", "--obliquity", "0,30,60,80"});
  const Scale across = Across();
  const Scale up = Up();
  const std::vector<const XmlElement*> ceiling = All("line", "ceiling");
  ASSERT_EQ(ceiling.size(), 1U);
  EXPECT_EQ(ceiling[0]->attributes.at("y1"), ceiling[0]->attributes.at("y2"));
  EXPECT_NEAR(up.At(Number(ceiling[0]->attributes.at("y1"))), 3500, 1);
  EXPECT_NE(svg_.find("3500 feet/second"), std::string::npos);
  // corvane's shatter thickness: .8 at 0 degrees, .7 at 30, .6 at 60 and
  // 80 (one line for both).
  std::vector<double> shatterCal;
  for (const XmlElement* line : All("line", "shatter")) {
    EXPECT_EQ(line->attributes.at("x1"), line->attributes.at("x2"));
    shatterCal.push_back(across.At(Number(line->attributes.at("x1"))));
  }
  ASSERT_EQ(shatterCal.size(), 3U);
  EXPECT_NEAR(shatterCal[0], 0.8, 0.001);
  EXPECT_NEAR(shatterCal[1], 0.7, 0.001);
  EXPECT_NEAR(shatterCal[2], 0.6, 0.001);
  EXPECT_NE(svg_.find("shatter 0.6 cal at 60, 80 deg"), std::string::npos);
}

// Through the plates in thickness order, whatever order the list gives
// them in (the table keeps it).
TEST_F(Chart, LinesPassThroughTheComputedLimitsFromThinToThick) {
  const std::vector<std::vector<std::string>> cases = {
      {"--nose", "tapered", "--thickness", "0.05:0.85:0.05", "--obliquity", "0,45"},
      {"--plate", "0.5,0.2,0.8,0.65", "--obliquity", "0,45"},
      {"--diameter", "16", "--weight", "2700", "--plate-in", "13, 9, 11"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(arguments[1]);
    Draw(arguments);
    const Scale across = Across();
    const Scale up = Up();
    const std::vector<const XmlElement*> actual = All("path", "nbl-actual");
    ASSERT_EQ(actual.size(), set_.tables.size());
    for (std::size_t index = 0; index < actual.size(); ++index) {
      const auto subpaths = Points(actual[index]->attributes.at("d"));
      ASSERT_EQ(subpaths.size(), 1U);
      std::vector<nbl::TableRow> rows = set_.tables[index].rows;
      std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.limits.thicknessCal < b.limits.thicknessCal;
      });
      ASSERT_EQ(subpaths[0].size(), rows.size());
      for (std::size_t row = 0; row < rows.size(); ++row) {
        EXPECT_NEAR(across.At(subpaths[0][row].first), rows[row].limits.thicknessCal, 0.001);
        EXPECT_NEAR(up.At(subpaths[0][row].second), rows[row].limits.nblActualFps, 1);
      }
    }
  }
}

// The chart ends one tick above the ceiling, whatever lies beyond, and
// the thickness axis ends where the last line leaves the top; notes say
// what is left out.
TEST_F(Chart, LinesStopAboveTheCeilingAndTheAxisEndsWhereTheyLeave) {
  Draw({"--thickness", "0.1:6:0.1", "--obliquity", "0,45"});
  const Scale across = Across();
  const Scale up = Up();
  double top = 0;
  double right = 0;
  for (const XmlElement* line : All("line", "axis")) {
    if (line->attributes.at("x1") == line->attributes.at("x2")) {
      top = Number(line->attributes.at("y1"));
    } else {
      right = std::max(right, Number(line->attributes.at("x2")));
    }
  }
  EXPECT_NEAR(up.At(top), 4000, 1);
  // The line at 0 degrees reaches 4000 feet/second between two plates
  // under the end of the axis, 1.8 calibers; thicker plates are left out.
  EXPECT_NEAR(across.At(right), 1.8, 0.001);
  const std::vector<nbl::TableRow>& rows = set_.tables.front().rows;
  std::size_t leaves = 0;
  while (rows[leaves].limits.nblActualFps <= 4000) ++leaves;
  double rightmost = 0;
  for (const XmlElement* path : All("path")) {
    for (const auto& subpath : Points(path->attributes.at("d"))) {
      for (const auto& point : subpath) {
        EXPECT_GE(point.second, top - 0.01);
        rightmost = std::max(rightmost, across.At(point.first));
      }
    }
  }
  EXPECT_GT(rightmost, rows[leaves - 1].limits.thicknessCal);
  EXPECT_LT(rightmost, rows[leaves].limits.thicknessCal);
  for (const char* note : {"Lines stop at 4000 ft/s, above the NBL ceiling.",
                           "Plates thicker than 1.8 cal, up to 6 cal, are left out"}) {
    EXPECT_NE(svg_.find(note), std::string::npos) << note;
  }
  EXPECT_EQ(svg_.find("Not drawn"), std::string::npos);

  // Every limit at 45 degrees above the top: the note names the line.
  Draw({"--nose", "tapered", "--diameter", "2", "--weight", "4", "--quality", "1.5",
        "--thickness", "1:6:0.25", "--obliquity", "0,45"});
  EXPECT_NE(svg_.find("Not drawn, every limit above 4000 ft/s: the lines at 45 deg."),
            std::string::npos);
  EXPECT_EQ(Points(All("path", "nbl-actual")[1]->attributes.at("d")).size(), 0U);
  // All below the top: no note.
  Draw({"--thickness", "0.1:1:0.1"});
  EXPECT_TRUE(All("text", "note").empty());
}

// inches = calibers x diameter along the top, in metric millimetres; a
// list of shots of different diameters has no single such scale.
TEST_F(Chart, SecondAxisGivesThePlatesInInchesOrMillimetres) {
  struct Case {
    std::vector<std::string> arguments;
    double diameter;
    const char* title;
  };
  const Case cases[] = {
      {{"--thickness", "0.1:2:0.1"}, 3, "Plate thickness (inches)"},
      {{"--diameter", "16", "--weight", "2700", "--thickness", "0.1:1.5:0.1"}, 16,
       "Plate thickness (inches)"},
      {{"--units", "metric", "--diameter", "152.4", "--weight", "47.6", "--thickness",
        "0.1:2:0.1"},
       152.4, "Plate thickness (millimetres)"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.title + std::to_string(test.diameter));
    Draw(test.arguments);
    const Scale calibers = Across();
    const Scale length = AcrossInLength();
    for (const double position : {80.0, 370.0, 660.0}) {
      EXPECT_NEAR(length.At(position), calibers.At(position) * test.diameter,
                  1e-4 * test.diameter);
    }
    EXPECT_NE(svg_.find(test.title), std::string::npos);
  }
  const std::filesystem::path shots =
      std::filesystem::path(::testing::TempDir()) / "nbl_table_chart_shots.csv";
  std::ofstream(shots) << "name,diameter,weight\nsmall,3,13\nlarge,6,105\n";
  Draw({"--shots", shots.string(), "--thickness", "0.1:2:0.1"});
  std::filesystem::remove(shots);
  EXPECT_TRUE(All("text", "axis-length").empty());
  EXPECT_NE(svg_.find(">No axis in inches: the shots differ in diameter<"), std::string::npos);
}

// A long legend entry wraps inside the page, and the page is tall enough
// for the legend; the chart describes itself for screen readers.
TEST_F(Chart, LegendStaysOnThePageAndTheChartIsDescribed) {
  Draw({"--thickness", "0.1:2:0.1", "--obliquity", "0:80:4"});
  const double width = Number(elements_.front().attributes.at("width"));
  const double height = Number(elements_.front().attributes.at("height"));
  std::string legend;
  for (const XmlElement* text : All("text")) {
    const double x = Number(text->attributes.at("x"));
    if (x < 700) continue;
    // No character of the font is wider than 7 units at size 12.
    EXPECT_LE(x + 7 * static_cast<double>(text->text.size()), width) << text->text;
    EXPECT_LE(Number(text->attributes.at("y")), height - 4) << text->text;
    legend += text->text + "\n";
  }
  EXPECT_NE(legend.find("\n0.6 cal at 60, 64, 68, 72,\n76, 80 deg\n"), std::string::npos)
      << legend;
  const std::vector<const XmlElement*> desc = All("desc");
  ASSERT_EQ(desc.size(), 1U);
  for (const char* part : {"from 0 to 4000", "from 0 to 1.8 calibers (0 to 5.4 inches)",
                           "0 deg; 4 deg", "80 deg.", "3500 feet/second",
                           "Plates thicker than 1.8 cal"}) {
    EXPECT_NE(desc.front()->text.find(part), std::string::npos) << part << "\n"
                                                                << desc.front()->text;
  }
}

// In metric the vertical axis is in metres/second: the ceiling at 3500 x
// 0.3048 = 1066.8, the lines through the limits converted alike.
TEST_F(Chart, MetricChartIsInMetresPerSecond) {
  Draw({"--units", "metric", "--nose", "tapered", "--thickness", "0.05:1.1:0.05"});
  const Scale up = Up();
  const std::vector<const XmlElement*> ceiling = All("line", "ceiling");
  ASSERT_EQ(ceiling.size(), 1U);
  EXPECT_NEAR(up.At(Number(ceiling[0]->attributes.at("y1"))), 1066.8, 0.5);
  for (const char* text : {"NBL (metres/second)", "NBL ceiling 1066.8 metres/second",
                           "ceiling, 1066.8 m/s", "diameter 76.2 mm, weight 5.896701 kg"}) {
    EXPECT_NE(svg_.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(svg_.find("feet/second are cut off"), std::string::npos);
  const auto subpaths = Points(All("path", "nbl-actual").front()->attributes.at("d"));
  const std::vector<nbl::TableRow>& rows = set_.tables.front().rows;
  ASSERT_EQ(subpaths.size(), 1U);
  ASSERT_EQ(subpaths[0].size(), rows.size());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    EXPECT_NEAR(up.At(subpaths[0][row].second), rows[row].limits.nblActualFps * 0.3048, 0.5);
  }
}

TEST_F(Chart, ASinglePlateIsADot) {
  Draw({"--plate", "0.55", "--obliquity", "0"});
  const Scale across = Across();
  const Scale up = Up();
  ASSERT_EQ(set_.tables.size(), 1U);
  ASSERT_EQ(set_.tables[0].rows.size(), 1U);
  const nbl::TableRow& plate = set_.tables[0].rows[0];
  struct Dot {
    const char* line;
    float nbl;
  };
  const Dot dots[] = {{"nbl-actual", plate.limits.nblActualFps},
                      {"nbl-sts", plate.limits.nblStsFps}};
  EXPECT_EQ(All("path").size(), std::size(dots));
  for (const Dot& dot : dots) {
    const std::vector<const XmlElement*> paths = All("path", dot.line);
    ASSERT_EQ(paths.size(), 1U) << dot.line;
    const std::string& d = paths[0]->attributes.at("d");
    const auto subpaths = Points(d);
    ASSERT_EQ(subpaths.size(), 1U) << dot.line << ": " << d;
    ASSERT_EQ(subpaths[0].size(), 1U) << dot.line << ": " << d;
    EXPECT_NE(d.find("h0"), std::string::npos) << dot.line << ": " << d;
    EXPECT_NEAR(across.At(subpaths[0][0].first), plate.limits.thicknessCal, 0.001) << dot.line;
    EXPECT_NEAR(up.At(subpaths[0][0].second), dot.nbl, 1) << dot.line;
  }
}

TEST(ChartFile, ThatCannotBeWrittenIsReportedAndNoTableWritten) {
  const nbl_table_test::TableRun run = nbl_table_test::RunTable(
      {"--plate", "0.5", "--plot", "/nonexistent-directory/chart.svg"});
  EXPECT_EQ(run.outcome, TableRunOutcome::kCannotWrite);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with(
      "nbl-table: cannot write the chart to '/nonexistent-directory/chart.svg'"))
      << run.err;
}

}  // namespace
