#include "tables/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/nose_names.h"
#include "tables/output_parts.h"
#include "tables/plain_number.h"
#include "tables/units.h"

namespace {

// The page and the plot area inside it, in SVG user units (pixels).
constexpr double kPageWidth = 920;
constexpr double kMinimumPageHeight = 560;
constexpr double kPlotLeft = 80;
constexpr double kPlotRight = 660;
constexpr double kPlotTop = 70;
constexpr double kPlotHeight = 420;
constexpr double kLegendLeft = 680;
constexpr double kLegendRowHeight = 18;
// About this many tick intervals on each axis.
constexpr double kTickIntervals = 8;
// The vertical axis reaches at most this multiple of the ceiling, so the
// interesting part of the chart keeps its height.
constexpr double kHighestShownMultipleOfCeiling = 2;

// Seventeen colours that stay apart on white; past them the lines of
// NBL(Actual) repeat the colours with a dash pattern of their own.
constexpr const char* kLineColours[] = {
    "#1f77b4", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b", "#e377c2", "#17becf", "#7f7f7f",
    "#bcbd22", "#000080", "#008080", "#800000", "#808000", "#ff00ff", "#4b0082", "#00a050",
    "#d2691e",
};
constexpr const char* kActualDashes[] = {"", "12 3 3 3", "12 3 3 3 3 3"};
constexpr const char* kVelocityColour = "#000000";
// From this many shatter marks on, their labels go into the legend.
constexpr std::size_t kShatterLabelsInPlot = 4;
constexpr const char* kCeilingColour = "#c00000";
constexpr const char* kSharedShatterColour = "#555555";
// Labels inside the plot area keep a white outline, so lines under them
// do not hide them.
constexpr std::string_view kHalo =
    " stroke=\"#ffffff\" stroke-width=\"3\" paint-order=\"stroke\"";

const char* LineColour(std::size_t tableIndex) {
  return kLineColours[tableIndex % std::size(kLineColours)];
}

// The stroke of a line of NBL(Actual): its colour, and past the colours
// a dash pattern.
std::string ActualStroke(std::size_t tableIndex) {
  const char* dashes =
      kActualDashes[(tableIndex / std::size(kLineColours)) % std::size(kActualDashes)];
  std::string stroke = std::string("stroke=\"") + LineColour(tableIndex) + '"';
  if (*dashes != '\0') stroke += std::string(" stroke-dasharray=\"") + dashes + '"';
  return stroke;
}

std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// A coordinate with two decimals.
std::string Coordinate(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// A tick step of 1, 2 or 5 times a power of ten, about span / intervals.
struct TickStep {
  double step = 1;
  int decimals = 0;  // enough to write every multiple of the step exactly
};

TickStep NiceStep(double span) {
  const double rough = span / kTickIntervals;
  const int power = static_cast<int>(std::floor(std::log10(rough)));
  const double base = std::pow(10.0, power);
  const double fraction = rough / base;
  const double multiple = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
  const int decimals = std::max(0, multiple == 10 ? -power - 1 : -power);
  return {multiple * base, decimals};
}

std::string TickLabel(double value, const TickStep& tick) {
  char buffer[64];
  // A tick at zero prints without a sign however it was reached.
  std::snprintf(buffer, sizeof buffer, "%.*f", tick.decimals, value == 0 ? 0.0 : value);
  return buffer;
}

// One axis: its data range, widened to whole ticks.
struct Axis {
  double low = 0;
  double high = 1;
  TickStep tick;
};

Axis NiceAxis(double low, double high) {
  Axis axis;
  axis.tick = NiceStep(high - low);
  axis.low = std::floor(low / axis.tick.step) * axis.tick.step;
  axis.high = std::ceil(high / axis.tick.step) * axis.tick.step;
  return axis;
}

// The tick intervals between the ends of an axis.
int TickCount(const Axis& axis) {
  return static_cast<int>(std::lround((axis.high - axis.low) / axis.tick.step));
}

// The ceiling of the limits, 3500 feet/second, in the chart's units.
float CeilingIn(Units units) {
  return FromModelUnits(units, Quantity::kVelocity, kNblCeilingFps);
}

// A limit of a row in the chart's units.
double LimitIn(Units units, const nbl::TableRow& row, float nbl::PlateLimits::* limit) {
  return FromModelUnits(units, Quantity::kVelocity, row.limits.*limit);
}

struct Chart {
  Units units = Units::kEnglish;
  Axis thickness;     // calibers, across
  Axis limit;         // the velocity unit of `units`, up
  bool cutOff = false;  // some finite value lies above the top of the chart
  // Per line: NBL(Actual) equals NBL(STS Default) at every plate, so the
  // legend names them once.
  std::vector<bool> sameLimits;

  [[nodiscard]] double X(double thicknessCal) const {
    return kPlotLeft + (thicknessCal - thickness.low) / (thickness.high - thickness.low) *
                           (kPlotRight - kPlotLeft);
  }
  [[nodiscard]] double Y(double nbl) const {
    return kPlotTop + kPlotHeight - (nbl - limit.low) / (limit.high - limit.low) * kPlotHeight;
  }
};

// The axes that hold every line, from a first pass over the tables; the
// error of a table that cannot be computed.
nbl::Result<Chart> ChartFor(const ChartLines& lines) {
  const Units units = lines.units;
  const double ceiling = CeilingIn(units);
  double thinnestCal = 0;
  double thickestCal = 0;
  double lowest = 0;
  double highest = ceiling;
  std::vector<bool> sameLimits;
  for (std::size_t index = 0; index < lines.lines.size(); ++index) {
    const nbl::Result<nbl::Table> computed = lines.table(index);
    if (!computed.ok()) return computed.error();
    const nbl::Table& table = computed.value();
    if (index == 0) thinnestCal = thickestCal = table.rows.front().limits.thicknessCal;
    bool same = true;
    for (const nbl::TableRow& row : table.rows) {
      same = same && row.limits.nblActualFps == row.limits.nblStsFps;
      thinnestCal = std::min(thinnestCal, double{row.limits.thicknessCal});
      thickestCal = std::max(thickestCal, double{row.limits.thicknessCal});
      for (const double nbl : {LimitIn(units, row, &nbl::PlateLimits::nblActualFps),
                               LimitIn(units, row, &nbl::PlateLimits::nblStsFps)}) {
        if (!std::isfinite(nbl)) continue;
        lowest = std::min(lowest, nbl);
        highest = std::max(highest, nbl);
      }
    }
    sameLimits.push_back(same);
  }
  if (lines.velocityFps) {
    highest = std::max(highest, double{FromModelUnits(units, Quantity::kVelocity, *lines.velocityFps)});
  }
  // A single plate still gets an axis a tenth of a caliber wide.
  if (thickestCal - thinnestCal < 0.01) {
    thinnestCal = std::max(0.0, thinnestCal - 0.05);
    thickestCal = thinnestCal + 0.1;
  }
  const double highestShown = kHighestShownMultipleOfCeiling * ceiling;
  Chart chart;
  chart.units = units;
  chart.cutOff = highest > highestShown;
  chart.sameLimits = std::move(sameLimits);
  chart.thickness = NiceAxis(thinnestCal, thickestCal);
  chart.limit = NiceAxis(lowest, std::min(highest, highestShown));
  // The ceiling line stays clear of the top border.
  if (chart.limit.high <= ceiling) chart.limit.high += chart.limit.tick.step;
  return chart;
}

// The line of one limit through the plates, as the d attribute of a path:
// segments between finite neighbours, cut to the vertical range of the
// chart; an isolated finite point is drawn as a dot.
std::string LinePath(const Chart& chart, const nbl::Table& table,
                     float nbl::PlateLimits::* limit) {
  std::string path;
  bool penDown = false;
  double penX = 0;
  double penY = 0;
  const auto moveOrLine = [&](double x, double y, bool connected) {
    const bool continues = connected && penDown && x == penX && y == penY;
    if (!continues) path += (path.empty() ? "M" : " M") + Coordinate(x) + " " + Coordinate(y);
    penDown = true;
    penX = x;
    penY = y;
  };
  const std::vector<nbl::TableRow>& rows = table.rows;
  const auto y = [&chart, &rows, limit](std::size_t index) {
    return LimitIn(chart.units, rows[index], limit);
  };
  const double bottom = chart.limit.low;
  const double top = chart.limit.high;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const double x = rows[index].limits.thicknessCal;
    if (!std::isfinite(y(index))) continue;
    const bool previousFinite = index > 0 && std::isfinite(y(index - 1));
    const bool nextFinite = index + 1 < rows.size() && std::isfinite(y(index + 1));
    if (!previousFinite) {
      if (!nextFinite && y(index) >= bottom && y(index) <= top) {
        moveOrLine(chart.X(x), chart.Y(y(index)), false);
        path += " h0";
      }
      continue;
    }
    // The segment from the previous plate, cut to bottom <= y <= top.
    const double x0 = rows[index - 1].limits.thicknessCal;
    const double y0 = y(index - 1);
    double enter = 0;
    double leave = 1;
    const double rise = y(index) - y0;
    if (rise == 0) {
      if (y(index) < bottom || y(index) > top) continue;
    } else {
      const double atBottom = (bottom - y0) / rise;
      const double atTop = (top - y0) / rise;
      enter = std::max(enter, std::min(atBottom, atTop));
      leave = std::min(leave, std::max(atBottom, atTop));
      if (enter > leave) continue;
    }
    moveOrLine(chart.X(x0 + enter * (x - x0)), chart.Y(y0 + enter * rise), true);
    const double endX = chart.X(x0 + leave * (x - x0));
    const double endY = chart.Y(y0 + leave * rise);
    path += " L" + Coordinate(endX) + " " + Coordinate(endY);
    penX = endX;
    penY = endY;
  }
  return path;
}

void WriteText(OutputText& out, double x, double y, std::string_view anchor,
               std::string_view text, std::string_view extra = {}) {
  out << "<text x=\"" << Coordinate(x) << "\" y=\"" << Coordinate(y) << "\" text-anchor=\""
      << anchor << '"';
  if (!extra.empty()) out << ' ' << extra;
  out << '>' << Escaped(text) << "</text>\n";
}

void WriteLine(OutputText& out, std::string_view cssClass, double x1, double y1, double x2,
               double y2, std::string_view style) {
  out << "<line class=\"" << cssClass << "\" x1=\"" << Coordinate(x1) << "\" y1=\""
      << Coordinate(y1) << "\" x2=\"" << Coordinate(x2) << "\" y2=\"" << Coordinate(y2)
      << "\" " << style << "/>\n";
}

// An input as given, in the chart's units, with its unit.
std::string EchoedText(Units units, Quantity quantity, float value) {
  return EchoedValue(units, quantity, value) + " " + std::string(UnitSymbol(units, quantity));
}

void WriteTitle(OutputText& out, const ChartLines& lines) {
  const nbl::RunValues& run = lines.lines.front().run;
  const Units units = lines.units;
  if (lines.shots) {
    WriteText(out, kPlotLeft, 28, "start",
              "Navy Ballistic Limit against plate thickness, " +
                  std::to_string(lines.lines.size()) + " shots",
              "font-size=\"16\" font-weight=\"bold\"");
    WriteText(out, kPlotLeft, 48, "start",
              "at obliquity " + TextNumber(run.obliquityDeg) + " deg; each shot's values as in "
              "its list");
    return;
  }
  const std::string nose = std::string(nbl::detail::NoseName(lines.nose)) + " nose";
  WriteText(out, kPlotLeft, 28, "start", "Navy Ballistic Limit against plate thickness, " + nose,
            "font-size=\"16\" font-weight=\"bold\"");
  WriteText(out, kPlotLeft, 48, "start",
            "diameter " + EchoedText(units, Quantity::kLength, run.diameterIn) + ", weight " +
                EchoedText(units, Quantity::kMass, run.weightLb) + ", quality " +
                TextNumber(run.plateQuality) + ", density " +
                EchoedText(units, Quantity::kDensity, run.plateDensityLbPerIn3) +
                ", shatter thickness " + TextNumber(run.shatterNormalCal) +
                " cal at right angles");
}

void WriteGridAndAxes(OutputText& out, const Chart& chart) {
  const double plotBottom = kPlotTop + kPlotHeight;
  const Axis& across = chart.thickness;
  for (int index = 0; index <= TickCount(across); ++index) {
    const double tick = across.low + index * across.tick.step;
    const double x = chart.X(tick);
    WriteLine(out, "grid", x, kPlotTop, x, plotBottom, "stroke=\"#dddddd\"");
    WriteLine(out, "tick", x, plotBottom, x, plotBottom + 5, "stroke=\"#000000\"");
    WriteText(out, x, plotBottom + 18, "middle", TickLabel(tick, across.tick));
  }
  const Axis& up = chart.limit;
  for (int index = 0; index <= TickCount(up); ++index) {
    const double tick = up.low + index * up.tick.step;
    const double y = chart.Y(tick);
    WriteLine(out, "grid", kPlotLeft, y, kPlotRight, y, "stroke=\"#dddddd\"");
    WriteLine(out, "tick", kPlotLeft - 5, y, kPlotLeft, y, "stroke=\"#000000\"");
    WriteText(out, kPlotLeft - 8, y + 4, "end", TickLabel(tick, up.tick));
  }
  WriteLine(out, "axis", kPlotLeft, plotBottom, kPlotRight, plotBottom, "stroke=\"#000000\"");
  WriteLine(out, "axis", kPlotLeft, kPlotTop, kPlotLeft, plotBottom, "stroke=\"#000000\"");
  WriteText(out, (kPlotLeft + kPlotRight) / 2, plotBottom + 42, "middle",
            "Plate thickness (calibers)");
  const double middle = kPlotTop + kPlotHeight / 2;
  const std::string velocityWords(UnitWords(chart.units, Quantity::kVelocity));
  WriteText(out, 24, middle, "middle", "NBL (" + velocityWords + ")",
            "transform=\"rotate(-90 24 " + Coordinate(middle) + ")\"");
  if (chart.cutOff) {
    WriteText(out, kPlotRight, kPlotTop - 6, "end",
              "Values above " + TickLabel(up.high, up.tick) + " " + velocityWords +
                  " are cut off");
  }
}

// "3500 feet/second", in metric followed by its feet/second.
std::string CeilingText(Units units) {
  std::string text = PlainNumber(CeilingIn(units)) + " " +
                     std::string(UnitWords(units, Quantity::kVelocity));
  if (units == Units::kMetric) text += " (" + std::string(nbl::detail::kNblCeilingText) + " feet/second)";
  return text;
}

void WriteCeiling(OutputText& out, const Chart& chart) {
  const double y = chart.Y(CeilingIn(chart.units));
  WriteLine(out, "ceiling", kPlotLeft, y, kPlotRight, y,
            std::string("stroke=\"") + kCeilingColour +
                "\" stroke-width=\"1.5\" stroke-dasharray=\"10 4\"");
  WriteText(out, kPlotLeft + 6, y - 5, "start", "NBL ceiling " + CeilingText(chart.units),
            std::string("fill=\"") + kCeilingColour + "\"" + std::string(kHalo));
}

// The striking velocity across the chart, with its value.
void WriteVelocity(OutputText& out, const Chart& chart, float velocityFps) {
  const double velocity = FromModelUnits(chart.units, Quantity::kVelocity, velocityFps);
  const double y = chart.Y(velocity);
  WriteLine(out, "velocity", kPlotLeft, y, kPlotRight, y,
            std::string("stroke=\"") + kVelocityColour + "\" stroke-width=\"1.5\"");
  WriteText(out, kPlotRight - 6, y - 5, "end",
            "striking velocity " + PlainNumber(static_cast<float>(velocity)) + " " +
                std::string(UnitSymbol(chart.units, Quantity::kVelocity)),
            std::string("fill=\"") + kVelocityColour + "\"" + std::string(kHalo));
}

// The distinct shatter thicknesses of the lines: each with the lines that
// share it, in the order of their first line.
struct ShatterMark {
  float shatterCal = 0;
  std::size_t firstLine = 0;
  int sharing = 0;
  std::string whose;  // "at 0, 30 deg", "for 2 shots", "for NAME"
};

std::vector<ShatterMark> ShatterMarks(const ChartLines& lines) {
  const std::vector<ChartLine>& all = lines.lines;
  std::vector<ShatterMark> marks;
  std::vector<bool> taken(all.size(), false);
  for (std::size_t index = 0; index < all.size(); ++index) {
    if (taken[index]) continue;
    ShatterMark mark{.shatterCal = all[index].run.shatterThicknessCal, .firstLine = index,
                     .sharing = 0, .whose = {}};
    std::string obliquities;
    for (std::size_t other = index; other < all.size(); ++other) {
      if (all[other].run.shatterThicknessCal != mark.shatterCal) continue;
      taken[other] = true;
      obliquities += (mark.sharing++ > 0 ? ", " : "");
      obliquities += PlainNumber(all[other].run.obliquityDeg);
    }
    // Shots at one obliquity: the shot, or how many share the thickness.
    mark.whose = !lines.shots ? "at " + obliquities + " deg"
                 : mark.sharing > 1 ? "for " + std::to_string(mark.sharing) + " shots"
                                    : "for " + all[index].shot;
    marks.push_back(std::move(mark));
  }
  return marks;
}

std::string ShatterColour(const ShatterMark& mark) {
  return mark.sharing > 1 ? kSharedShatterColour : LineColour(mark.firstLine);
}

// Whether the shatter marks are labelled beside their lines; past a few
// the labels would crowd, and the legend names each mark instead.
bool ShatterLabelsInPlot(const std::vector<ShatterMark>& marks) {
  return marks.size() <= kShatterLabelsInPlot;
}

// One dotted vertical line per distinct shatter thickness, in the colour
// of its obliquity, or grey when several obliquities share it.
void WriteShatterMarks(OutputText& out, const Chart& chart, const ChartLines& lines) {
  const std::vector<ShatterMark> marks = ShatterMarks(lines);
  for (const ShatterMark& mark : marks) {
    if (mark.shatterCal < chart.thickness.low || mark.shatterCal > chart.thickness.high) continue;
    const std::string colour = ShatterColour(mark);
    const double x = chart.X(mark.shatterCal);
    WriteLine(out, "shatter", x, kPlotTop, x, kPlotTop + kPlotHeight,
              "stroke=\"" + colour + "\" stroke-width=\"1.5\" stroke-dasharray=\"2 3\"");
    if (!ShatterLabelsInPlot(marks)) continue;
    const double labelY = kPlotTop + 6;
    WriteText(out, x - 4, labelY, "end",
              "shatter " + PlainNumber(mark.shatterCal) + " cal " + mark.whose,
              "fill=\"" + colour + "\" font-size=\"11\"" + std::string(kHalo) +
                  " transform=\"rotate(-90 " + Coordinate(x - 4) + " " + Coordinate(labelY) +
                  ")\"");
  }
}

// The markers of a single plate: a filled circle at NBL(Actual), an
// open one at NBL(STS Default), each where it lies inside the chart.
void WriteMarkers(OutputText& out, const Chart& chart, const nbl::TableRow& row,
                  const std::string& colour) {
  const double x = chart.X(row.limits.thicknessCal);
  const auto marker = [&](float nbl::PlateLimits::* limit, std::string_view cssClass,
                          std::string_view fill) {
    const double nbl = LimitIn(chart.units, row, limit);
    if (!std::isfinite(nbl) || nbl < chart.limit.low || nbl > chart.limit.high) return;
    out << "<circle class=\"" << cssClass << "\" cx=\"" << Coordinate(x) << "\" cy=\""
        << Coordinate(chart.Y(nbl)) << "\" r=\"5\" stroke=\"" << colour << "\" fill=\"" << fill
        << "\"/>\n";
  };
  marker(&nbl::PlateLimits::nblStsFps, "marker-sts", "#ffffff");
  marker(&nbl::PlateLimits::nblActualFps, "marker-actual", colour);
}

// The lines, from a second pass over the tables, one table at a time.
std::optional<nbl::InputError> WriteLines(OutputText& out, const Chart& chart,
                                          const ChartLines& lines) {
  for (std::size_t index = 0; index < lines.lines.size(); ++index) {
    const nbl::Result<nbl::Table> computed = lines.table(index);
    if (!computed.ok()) return computed.error();
    const nbl::Table& table = computed.value();
    const std::string obliquity =
        PlainNumber(table.run.obliquityDeg) +
        (lines.shots ? "\" data-shot=\"" + Escaped(lines.lines[index].shot) : std::string());
    out << "<path class=\"nbl-actual\" data-obliquity-deg=\"" << obliquity << "\" d=\""
        << LinePath(chart, table, &nbl::PlateLimits::nblActualFps) << "\" "
        << ActualStroke(index) << "/>\n";
    // A single plate is a point, drawn as a marker that a line would hide.
    if (table.rows.size() == 1) WriteMarkers(out, chart, table.rows.front(), LineColour(index));
    out << "<path class=\"nbl-sts\" data-obliquity-deg=\"" << obliquity << "\" d=\""
        << LinePath(chart, table, &nbl::PlateLimits::nblStsFps) << "\" stroke=\""
        << LineColour(index) << "\" stroke-dasharray=\"7 4\"/>\n";
    if (out.Failed()) break;
  }
  return std::nullopt;
}

void WriteLegendEntry(OutputText& out, double y, const std::string& style,
                      std::string_view text) {
  WriteLine(out, "legend-key", kLegendLeft, y - 4, kLegendLeft + 28, y - 4, style);
  WriteText(out, kLegendLeft + 36, y, "start", text);
}

// The legend's rows: a line or two per table (one where the two limits
// coincide), the ceiling, the velocity, and the shatter marks (one row, or
// a row per mark when the plot leaves them unlabelled).
double LegendRows(const Chart& chart, const ChartLines& lines) {
  double rows = 3;  // the title, the ceiling and the shatter marks
  for (const bool same : chart.sameLimits) rows += same ? 1 : 2;
  if (lines.velocityFps) rows += 1;
  const std::vector<ShatterMark> marks = ShatterMarks(lines);
  if (!ShatterLabelsInPlot(marks)) rows += static_cast<double>(marks.size());
  return rows;
}

void WriteLegend(OutputText& out, const Chart& chart, const ChartLines& lines) {
  double y = kPlotTop + 10;
  WriteText(out, kLegendLeft, y, "start", "Legend", "font-weight=\"bold\"");
  for (std::size_t index = 0; index < lines.lines.size(); ++index) {
    const std::string colour = LineColour(index);
    const std::string obliquity = lines.shots
                                      ? lines.lines[index].shot
                                      : PlainNumber(lines.lines[index].run.obliquityDeg) + " deg";
    y += kLegendRowHeight;
    if (chart.sameLimits[index]) {
      WriteLegendEntry(out, y, ActualStroke(index) + " stroke-width=\"2\"",
                       "NBL(Actual) = STS, " + obliquity);
      continue;
    }
    WriteLegendEntry(out, y, ActualStroke(index) + " stroke-width=\"2\"",
                     "NBL(Actual), " + obliquity);
    y += kLegendRowHeight;
    WriteLegendEntry(out, y,
                     "stroke=\"" + colour + "\" stroke-width=\"2\" stroke-dasharray=\"7 4\"",
                     "NBL(STS Default), " + obliquity);
  }
  y += kLegendRowHeight;
  WriteLegendEntry(out, y,
                   std::string("stroke=\"") + kCeilingColour +
                       "\" stroke-width=\"1.5\" stroke-dasharray=\"10 4\"",
                   "ceiling, " + PlainNumber(CeilingIn(lines.units)) + " " +
                       std::string(UnitSymbol(lines.units, Quantity::kVelocity)));
  if (lines.velocityFps) {
    y += kLegendRowHeight;
    WriteLegendEntry(out, y,
                     std::string("stroke=\"") + kVelocityColour + "\" stroke-width=\"1.5\"",
                     "striking velocity");
  }
  y += kLegendRowHeight;
  WriteLegendEntry(out, y,
                   std::string("stroke=\"") + kSharedShatterColour +
                       "\" stroke-width=\"1.5\" stroke-dasharray=\"2 3\"",
                   "shatter thickness");
  const std::vector<ShatterMark> marks = ShatterMarks(lines);
  if (ShatterLabelsInPlot(marks)) return;
  for (const ShatterMark& mark : marks) {
    y += kLegendRowHeight;
    WriteLegendEntry(out, y,
                     "stroke=\"" + ShatterColour(mark) +
                         "\" stroke-width=\"1.5\" stroke-dasharray=\"2 3\"",
                     PlainNumber(mark.shatterCal) + " cal " + mark.whose);
  }
}

}  // namespace

ChartLines ObliquityLines(const PreparedTables& tables) {
  ChartLines lines;
  lines.units = tables.Request().units;
  lines.nose = tables.Request().nose;
  if (tables.Request().velocityFps) {
    lines.velocityFps =
        KeptValue(nbl::Input::kVelocity, *tables.Request().velocityFps, tables.Request());
  }
  for (const nbl::RunValues& run : tables.Runs()) lines.lines.push_back({.run = run, .shot = {}});
  lines.table = [&tables](std::size_t index) { return tables.ComputeTable(index); };
  return lines;
}

std::optional<nbl::InputError> WriteSvgChart(OutputText& out, const ChartLines& lines) {
  const nbl::Result<Chart> axes = ChartFor(lines);
  if (!axes.ok()) return axes.error();
  const Chart& chart = axes.value();
  const double pageHeight =
      std::max(kMinimumPageHeight,
               kPlotTop + 10 + (LegendRows(chart, lines) + 1) * kLegendRowHeight);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Coordinate(kPageWidth)
      << "\" height=\"" << Coordinate(pageHeight) << "\" viewBox=\"0 0 "
      << Coordinate(kPageWidth) << " " << Coordinate(pageHeight)
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<title>Navy Ballistic Limit against plate thickness</title>\n"
      << "<rect x=\"0\" y=\"0\" width=\"" << Coordinate(kPageWidth) << "\" height=\""
      << Coordinate(pageHeight) << "\" fill=\"#ffffff\"/>\n";
  WriteTitle(out, lines);
  WriteGridAndAxes(out, chart);
  out << "<g fill=\"none\" stroke-width=\"2\" stroke-linecap=\"round\" "
         "stroke-linejoin=\"round\">\n";
  if (std::optional<nbl::InputError> error = WriteLines(out, chart, lines)) return error;
  out << "</g>\n";
  // Over the lines, so their labels stay readable.
  WriteCeiling(out, chart);
  if (lines.velocityFps) WriteVelocity(out, chart, *lines.velocityFps);
  WriteShatterMarks(out, chart, lines);
  WriteLegend(out, chart, lines);
  out << "</svg>\n";
  return std::nullopt;
}
