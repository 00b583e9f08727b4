#include "tables/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "core/nose_names.h"
#include "tables/output_parts.h"
#include "tables/plain_number.h"
#include "tables/units.h"

namespace {

// The page and the plot area inside it, in SVG user units (pixels).
constexpr double kPageWidth = 920;
constexpr double kPlotLeft = 80;
constexpr double kPlotRight = 660;
// Room above the plot for the titles and the axis in inches.
constexpr double kPlotTop = 100;
constexpr double kPlotHeight = 420;
constexpr double kPlotBottom = kPlotTop + kPlotHeight;
// The caliber axis's labels and title, then the notes, below the plot.
constexpr double kMinimumPageHeight = kPlotBottom + 60;
constexpr double kNoteRowHeight = 16;
// The notes wrap at the width of the plot (font size 11).
constexpr std::size_t kNoteLineCharacters =
    static_cast<std::size_t>((kPlotRight - kPlotLeft) / 5.8);
constexpr double kLegendLeft = 680;
constexpr double kLegendRowHeight = 18;
// The legend's text starts here and wraps before the page's edge; its
// characters are taken at most this wide (font size 12).
constexpr double kLegendTextLeft = kLegendLeft + 36;
constexpr double kLegendCharacterWidth = 7;
constexpr std::size_t kLegendLineCharacters =
    static_cast<std::size_t>((kPageWidth - 6 - kLegendTextLeft) / kLegendCharacterWidth);
// About this many tick intervals on each axis.
constexpr double kTickIntervals = 8;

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

// The plates of a table from thin to thick, so that a list given out of
// order still draws one line; the table itself keeps the given order.
std::vector<std::size_t> ThicknessOrder(const nbl::Table& table) {
  std::vector<std::size_t> order(table.rows.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&table](std::size_t a, std::size_t b) {
    return table.rows[a].limits.thicknessCal < table.rows[b].limits.thicknessCal;
  });
  return order;
}

// A rectangle in the chart's values: calibers across, velocity up. Its
// sides may lie at infinity.
struct Window {
  double left = -HUGE_VAL;
  double right = HUGE_VAL;
  double bottom = -HUGE_VAL;
  double top = HUGE_VAL;

  [[nodiscard]] bool Holds(double x, double y) const {
    return x >= left && x <= right && y >= bottom && y <= top;
  }
};

// A visible part of a line, in the chart's values: a segment, or a dot
// where a finite value has no finite neighbour.
struct Piece {
  double x0 = 0;
  double y0 = 0;
  double x1 = 0;
  double y1 = 0;
  bool dot = false;
};

// Cuts the segment to the window (Liang-Barsky); false when nothing of it
// is inside.
bool CutToWindow(Piece& piece, const Window& window) {
  const double dx = piece.x1 - piece.x0;
  const double dy = piece.y1 - piece.y0;
  double enter = 0;
  double leave = 1;
  // The part of the segment where p * t <= q.
  const auto within = [&enter, &leave](double p, double q) {
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) enter = std::max(enter, t);
    else leave = std::min(leave, t);
    return enter <= leave;
  };
  if (!within(-dx, piece.x0 - window.left) || !within(dx, window.right - piece.x0) ||
      !within(-dy, piece.y0 - window.bottom) || !within(dy, window.top - piece.y0)) {
    return false;
  }
  const Piece whole = piece;
  if (leave < 1) {
    piece.x1 = whole.x0 + leave * dx;
    piece.y1 = whole.y0 + leave * dy;
  }
  if (enter > 0) {
    piece.x0 = whole.x0 + enter * dx;
    piece.y0 = whole.y0 + enter * dy;
  }
  return true;
}

// The visible parts of one limit's line through the plates of `table`,
// in thickness order (`order`), each passed to `take`: segments between
// finite neighbours, cut to the window, and isolated finite values inside
// it.
template <typename Take>
void VisibleParts(Units units, const nbl::Table& table, const std::vector<std::size_t>& order,
                  float nbl::PlateLimits::* limit, const Window& window, Take&& take) {
  const auto x = [&](std::size_t at) { return double{table.rows[order[at]].limits.thicknessCal}; };
  const auto y = [&](std::size_t at) { return LimitIn(units, table.rows[order[at]], limit); };
  const auto finite = [&](std::size_t at) { return at < order.size() && std::isfinite(y(at)); };
  for (std::size_t at = 0; at < order.size(); ++at) {
    if (!finite(at)) continue;
    const bool previousFinite = at > 0 && finite(at - 1);
    if (!previousFinite) {
      if (!finite(at + 1) && window.Holds(x(at), y(at))) {
        take(Piece{.x0 = x(at), .y0 = y(at), .x1 = x(at), .y1 = y(at), .dot = true});
      }
      continue;
    }
    Piece piece{.x0 = x(at - 1), .y0 = y(at - 1), .x1 = x(at), .y1 = y(at), .dot = false};
    if (CutToWindow(piece, window)) take(piece);
  }
}

struct Chart {
  Units units = Units::kEnglish;
  Axis thickness;     // calibers, across
  Axis limit;         // the velocity unit of `units`, up
  bool cutOff = false;  // some finite value lies above the top of the chart
  // Plates outside the thickness axis, every limit there above the top:
  // from the thinnest, up to the thickest.
  std::optional<double> thinnestLeftOutCal;
  std::optional<double> thickestLeftOutCal;
  // The diameter of every line in the chart's length unit, for the axis
  // of plate thickness in inches or millimetres; none when lines differ.
  std::optional<double> diameter;
  // Per line: NBL(Actual) equals NBL(STS Default) at every plate, so the
  // legend names them once.
  std::vector<bool> sameLimits;
  // Per line: some part of it is below the top.
  std::vector<bool> shown;

  [[nodiscard]] double X(double thicknessCal) const {
    return kPlotLeft + (thicknessCal - thickness.low) / (thickness.high - thickness.low) *
                           (kPlotRight - kPlotLeft);
  }
  [[nodiscard]] double Y(double nbl) const {
    return kPlotBottom - (nbl - limit.low) / (limit.high - limit.low) * kPlotHeight;
  }
  [[nodiscard]] Window Shown() const {
    return {.left = thickness.low, .right = thickness.high, .bottom = limit.low,
            .top = limit.high};
  }
};

// The top of the vertical axis: the first tick above the ceiling and the
// striking velocity. Above the ceiling no penetration is possible, so the
// chart spends its height below it.
Axis VelocityAxis(const ChartLines& lines) {
  const Units units = lines.units;
  double highest = CeilingIn(units);
  if (lines.velocityFps) {
    highest = std::max(highest, double{FromModelUnits(units, Quantity::kVelocity, *lines.velocityFps)});
  }
  Axis axis = NiceAxis(0, highest);
  if (axis.high <= highest) axis.high += axis.tick.step;
  return axis;
}

// The axes, from a first pass over the tables: the vertical one up to
// just above the ceiling, the thickness one over the plates where some
// line is inside it; the error of a table that cannot be computed.
nbl::Result<Chart> ChartFor(const ChartLines& lines) {
  const Units units = lines.units;
  const Axis up = VelocityAxis(lines);
  const Window belowTop{.top = up.high};
  double thinnestCal = HUGE_VAL;
  double thickestCal = -HUGE_VAL;
  double shownThinnestCal = HUGE_VAL;
  double shownThickestCal = -HUGE_VAL;
  double lowest = 0;
  double highest = -HUGE_VAL;
  std::vector<bool> sameLimits;
  std::vector<bool> shown;
  for (std::size_t index = 0; index < lines.lines.size(); ++index) {
    const nbl::Result<nbl::Table> computed = lines.table(index);
    if (!computed.ok()) return computed.error();
    const nbl::Table& table = computed.value();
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
    const std::vector<std::size_t> order = ThicknessOrder(table);
    shown.push_back(false);
    for (float nbl::PlateLimits::* limit :
         {&nbl::PlateLimits::nblActualFps, &nbl::PlateLimits::nblStsFps}) {
      VisibleParts(units, table, order, limit, belowTop, [&](const Piece& piece) {
        shown.back() = true;
        shownThinnestCal = std::min({shownThinnestCal, piece.x0, piece.x1});
        shownThickestCal = std::max({shownThickestCal, piece.x0, piece.x1});
      });
    }
    sameLimits.push_back(same);
  }
  // With no line below the top, the axis holds every plate.
  if (shownThinnestCal > shownThickestCal) {
    shownThinnestCal = thinnestCal;
    shownThickestCal = thickestCal;
  }
  // A single plate still gets an axis a tenth of a caliber wide.
  if (shownThickestCal - shownThinnestCal < 0.01) {
    shownThinnestCal = std::max(0.0, shownThinnestCal - 0.05);
    shownThickestCal = shownThinnestCal + 0.1;
  }
  Chart chart;
  chart.units = units;
  chart.sameLimits = std::move(sameLimits);
  chart.shown = std::move(shown);
  chart.thickness = NiceAxis(shownThinnestCal, shownThickestCal);
  if (thinnestCal < chart.thickness.low) chart.thinnestLeftOutCal = thinnestCal;
  if (thickestCal > chart.thickness.high) chart.thickestLeftOutCal = thickestCal;
  // Limits below zero take the axis down, by ticks of their own span.
  chart.limit = lowest < 0 ? NiceAxis(lowest, up.high) : up;
  chart.cutOff = highest > chart.limit.high;
  const float diameterIn = lines.lines.front().run.diameterIn;
  if (std::all_of(lines.lines.begin(), lines.lines.end(), [diameterIn](const ChartLine& line) {
        return line.run.diameterIn == diameterIn;
      })) {
    chart.diameter = FromModelUnits(units, Quantity::kLength, diameterIn);
  }
  return chart;
}

// The line of one limit through the plates, as the d attribute of a path:
// segments between finite neighbours, cut to the chart; an isolated
// finite point is drawn as a dot.
std::string LinePath(const Chart& chart, const nbl::Table& table,
                     float nbl::PlateLimits::* limit) {
  std::string path;
  bool penDown = false;
  double penX = 0;
  double penY = 0;
  VisibleParts(chart.units, table, ThicknessOrder(table), limit, chart.Shown(),
               [&](const Piece& piece) {
                 const double x0 = chart.X(piece.x0);
                 const double y0 = chart.Y(piece.y0);
                 if (piece.dot || !penDown || x0 != penX || y0 != penY) {
                   path += (path.empty() ? "M" : " M") + Coordinate(x0) + " " + Coordinate(y0);
                 }
                 penDown = true;
                 if (piece.dot) {
                   path += " h0";
                   penX = x0;
                   penY = y0;
                   return;
                 }
                 penX = chart.X(piece.x1);
                 penY = chart.Y(piece.y1);
                 path += " L" + Coordinate(penX) + " " + Coordinate(penY);
               });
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

// The axis of plate thickness in the chart's length unit, along the top:
// inches (millimetres) = calibers x diameter, with ticks of its own
// inside the range of the caliber axis.
void WriteLengthAxis(OutputText& out, const Chart& chart, double diameter) {
  const double low = chart.thickness.low * diameter;
  const double high = chart.thickness.high * diameter;
  const TickStep tick = NiceStep(high - low);
  // A tick a millionth of a step outside the range is taken as on its end.
  const double slack = tick.step * 1e-6;
  for (double index = std::ceil((low - slack) / tick.step);
       index * tick.step <= high + slack; ++index) {
    const double value = index * tick.step;
    const double x = chart.X(value / diameter);
    WriteLine(out, "tick-length", x, kPlotTop - 5, x, kPlotTop, "stroke=\"#000000\"");
    WriteText(out, x, kPlotTop - 9, "middle", TickLabel(value, tick), "class=\"axis-length\"");
  }
  WriteLine(out, "axis", kPlotLeft, kPlotTop, kPlotRight, kPlotTop, "stroke=\"#000000\"");
  WriteText(out, (kPlotLeft + kPlotRight) / 2, kPlotTop - 28, "middle",
            "Plate thickness (" + std::string(UnitWords(chart.units, Quantity::kLength)) + ")");
}

void WriteGridAndAxes(OutputText& out, const Chart& chart) {
  const Axis& across = chart.thickness;
  for (int index = 0; index <= TickCount(across); ++index) {
    const double tick = across.low + index * across.tick.step;
    const double x = chart.X(tick);
    WriteLine(out, "grid", x, kPlotTop, x, kPlotBottom, "stroke=\"#dddddd\"");
    WriteLine(out, "tick", x, kPlotBottom, x, kPlotBottom + 5, "stroke=\"#000000\"");
    WriteText(out, x, kPlotBottom + 18, "middle", TickLabel(tick, across.tick));
  }
  const Axis& up = chart.limit;
  for (int index = 0; index <= TickCount(up); ++index) {
    const double tick = up.low + index * up.tick.step;
    const double y = chart.Y(tick);
    WriteLine(out, "grid", kPlotLeft, y, kPlotRight, y, "stroke=\"#dddddd\"");
    WriteLine(out, "tick", kPlotLeft - 5, y, kPlotLeft, y, "stroke=\"#000000\"");
    WriteText(out, kPlotLeft - 8, y + 4, "end", TickLabel(tick, up.tick));
  }
  WriteLine(out, "axis", kPlotLeft, kPlotBottom, kPlotRight, kPlotBottom, "stroke=\"#000000\"");
  WriteLine(out, "axis", kPlotLeft, kPlotTop, kPlotLeft, kPlotBottom, "stroke=\"#000000\"");
  WriteText(out, (kPlotLeft + kPlotRight) / 2, kPlotBottom + 42, "middle",
            "Plate thickness (calibers)");
  if (chart.diameter) {
    WriteLengthAxis(out, chart, *chart.diameter);
  } else {
    WriteText(out, (kPlotLeft + kPlotRight) / 2, kPlotTop - 9, "middle",
              "No axis in " + std::string(UnitWords(chart.units, Quantity::kLength)) +
                  ": the shots differ in diameter",
              "class=\"note\" font-size=\"11\"");
  }
  const double middle = kPlotTop + kPlotHeight / 2;
  const std::string velocityWords(UnitWords(chart.units, Quantity::kVelocity));
  WriteText(out, 24, middle, "middle", "NBL (" + velocityWords + ")",
            "transform=\"rotate(-90 24 " + Coordinate(middle) + ")\"");
}

// A text in lines of at most `width` characters: broken at a space where
// one is near enough, otherwise within a word.
std::vector<std::string> WrappedLines(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  while (text.size() > width) {
    std::size_t end = text.rfind(' ', width);
    std::size_t next = end + 1;
    if (end == std::string_view::npos || end < width / 2) end = next = width;
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(next);
  }
  lines.emplace_back(text);
  return lines;
}

// What the chart leaves out: limits above its top, and plates where
// every limit is above it.
std::vector<std::string> ChartNotes(const Chart& chart, const ChartLines& lines) {
  const std::string top = TickLabel(chart.limit.high, chart.limit.tick) + " " +
                          std::string(UnitSymbol(chart.units, Quantity::kVelocity));
  std::vector<std::string> notes;
  if (chart.cutOff) {
    notes.push_back("Lines stop at " + top + ", above the NBL ceiling.");
  }
  const auto cal = [](double value) { return PlainNumber(static_cast<float>(value)) + " cal"; };
  if (chart.thinnestLeftOutCal) {
    notes.push_back("Plates thinner than " + cal(chart.thickness.low) +
                    ", from " + cal(*chart.thinnestLeftOutCal) +
                    ", are left out: all their limits are above " + top + ".");
  }
  if (chart.thickestLeftOutCal) {
    notes.push_back("Plates thicker than " + cal(chart.thickness.high) +
                    ", up to " + cal(*chart.thickestLeftOutCal) +
                    ", are left out: all their limits are above " + top + ".");
  }
  std::string hidden;
  int hiddenCount = 0;
  for (std::size_t index = 0; index < lines.lines.size(); ++index) {
    if (chart.shown[index]) continue;
    hidden += (hiddenCount++ > 0 ? ", " : "");
    hidden += lines.shots ? lines.lines[index].shot
                          : PlainNumber(lines.lines[index].run.obliquityDeg);
  }
  if (hiddenCount > 0) {
    notes.push_back("Not drawn, every limit above " + top + ": " +
                    (lines.shots ? "the line" + std::string(hiddenCount > 1 ? "s" : "") +
                                       " of " + hidden
                                 : "the lines at " + hidden + " deg") +
                    ".");
  }
  return notes;
}

// The notes in lines under the plot.
std::vector<std::string> NoteLines(const std::vector<std::string>& notes) {
  std::vector<std::string> lines;
  for (const std::string& note : notes) {
    for (std::string& line : WrappedLines(note, kNoteLineCharacters)) {
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

void WriteNotes(OutputText& out, const std::vector<std::string>& noteLines) {
  double y = kPlotBottom + 42;
  for (const std::string& line : noteLines) {
    y += kNoteRowHeight;
    WriteText(out, kPlotLeft, y, "start", line, "class=\"note\" font-size=\"11\"");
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
    WriteLine(out, "shatter", x, kPlotTop, x, kPlotBottom,
              "stroke=\"" + colour + "\" stroke-width=\"1.5\" stroke-dasharray=\"2 3\"");
    if (!ShatterLabelsInPlot(marks)) continue;
    // Below the ceiling, clear of its label.
    const double labelY = chart.Y(CeilingIn(chart.units)) + 6;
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
    if (!std::isfinite(nbl) || !chart.Shown().Holds(row.limits.thicknessCal, nbl)) return;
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

struct LegendEntry {
  std::string style;  // of its key
  std::string text;
};

// The legend's entries: a line or two per table (one where the two limits
// coincide), the ceiling, the velocity, and the shatter marks (one entry,
// or an entry per mark when the plot leaves them unlabelled).
std::vector<LegendEntry> LegendEntries(const Chart& chart, const ChartLines& lines) {
  std::vector<LegendEntry> entries;
  for (std::size_t index = 0; index < lines.lines.size(); ++index) {
    const std::string colour = LineColour(index);
    const std::string obliquity = lines.shots
                                      ? lines.lines[index].shot
                                      : PlainNumber(lines.lines[index].run.obliquityDeg) + " deg";
    if (chart.sameLimits[index]) {
      entries.push_back({ActualStroke(index) + " stroke-width=\"2\"",
                         "NBL(Actual) = STS, " + obliquity});
      continue;
    }
    entries.push_back({ActualStroke(index) + " stroke-width=\"2\"", "NBL(Actual), " + obliquity});
    entries.push_back({"stroke=\"" + colour + "\" stroke-width=\"2\" stroke-dasharray=\"7 4\"",
                       "NBL(STS Default), " + obliquity});
  }
  entries.push_back({std::string("stroke=\"") + kCeilingColour +
                         "\" stroke-width=\"1.5\" stroke-dasharray=\"10 4\"",
                     "ceiling, " + PlainNumber(CeilingIn(lines.units)) + " " +
                         std::string(UnitSymbol(lines.units, Quantity::kVelocity))});
  if (lines.velocityFps) {
    entries.push_back({std::string("stroke=\"") + kVelocityColour + "\" stroke-width=\"1.5\"",
                       "striking velocity"});
  }
  entries.push_back({std::string("stroke=\"") + kSharedShatterColour +
                         "\" stroke-width=\"1.5\" stroke-dasharray=\"2 3\"",
                     "shatter thickness"});
  const std::vector<ShatterMark> marks = ShatterMarks(lines);
  if (ShatterLabelsInPlot(marks)) return entries;
  for (const ShatterMark& mark : marks) {
    entries.push_back({"stroke=\"" + ShatterColour(mark) +
                           "\" stroke-width=\"1.5\" stroke-dasharray=\"2 3\"",
                       PlainNumber(mark.shatterCal) + " cal " + mark.whose});
  }
  return entries;
}

// The legend's rows: its title, and each entry's lines.
double LegendRows(const std::vector<LegendEntry>& entries) {
  double rows = 1;
  for (const LegendEntry& entry : entries) {
    rows += static_cast<double>(WrappedLines(entry.text, kLegendLineCharacters).size());
  }
  return rows;
}

void WriteLegend(OutputText& out, const std::vector<LegendEntry>& entries) {
  double y = kPlotTop + 10;
  WriteText(out, kLegendLeft, y, "start", "Legend", "font-weight=\"bold\"");
  for (const LegendEntry& entry : entries) {
    y += kLegendRowHeight;
    WriteLine(out, "legend-key", kLegendLeft, y - 4, kLegendLeft + 28, y - 4, entry.style);
    const std::vector<std::string> textLines = WrappedLines(entry.text, kLegendLineCharacters);
    for (std::size_t line = 0; line < textLines.size(); ++line) {
      if (line > 0) y += kLegendRowHeight;
      WriteText(out, kLegendTextLeft, y, "start", textLines[line]);
    }
  }
}

// A short account of the chart for readers that cannot see it.
std::string Description(const Chart& chart, const ChartLines& lines,
                        const std::vector<std::string>& notes) {
  const std::string velocityWords(UnitWords(chart.units, Quantity::kVelocity));
  const auto number = [](double value) { return PlainNumber(static_cast<float>(value)); };
  std::string text = "Line chart of NBL(Actual), solid, and NBL(STS Default), dashed, in " +
                     velocityWords + " from " + number(chart.limit.low) + " to " +
                     number(chart.limit.high) + ", against plate thickness from " +
                     number(chart.thickness.low) + " to " + number(chart.thickness.high) +
                     " calibers";
  if (chart.diameter) {
    text += " (" + number(chart.thickness.low * *chart.diameter) + " to " +
            number(chart.thickness.high * *chart.diameter) + " " +
            std::string(UnitWords(chart.units, Quantity::kLength)) + ")";
  }
  text += lines.shots ? ", one colour per shot: " : ", one colour per obliquity: ";
  for (std::size_t index = 0; index < lines.lines.size(); ++index) {
    if (index > 0) text += "; ";
    text += lines.shots ? lines.lines[index].shot
                        : PlainNumber(lines.lines[index].run.obliquityDeg) + " deg";
  }
  text += ". A dashed red line marks the ceiling, " + CeilingText(chart.units) +
          "; dotted lines mark the shatter thicknesses.";
  if (lines.velocityFps) text += " A black line marks the striking velocity.";
  if (!chart.diameter) {
    text += " The shots differ in diameter, so the chart has no axis in " +
            std::string(UnitWords(chart.units, Quantity::kLength)) + ".";
  }
  for (const std::string& note : notes) text += " " + note;
  return text;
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
  const std::vector<LegendEntry> legend = LegendEntries(chart, lines);
  const std::vector<std::string> notes = ChartNotes(chart, lines);
  const std::vector<std::string> noteLines = NoteLines(notes);
  const double pageHeight =
      std::max({kMinimumPageHeight + static_cast<double>(noteLines.size()) * kNoteRowHeight,
                kPlotTop + 10 + (LegendRows(legend) + 1) * kLegendRowHeight});
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Coordinate(kPageWidth)
      << "\" height=\"" << Coordinate(pageHeight) << "\" viewBox=\"0 0 "
      << Coordinate(kPageWidth) << " " << Coordinate(pageHeight)
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<title>Navy Ballistic Limit against plate thickness</title>\n"
      << "<desc>" << Escaped(Description(chart, lines, notes)) << "</desc>\n"
      << "<rect x=\"0\" y=\"0\" width=\"" << Coordinate(kPageWidth) << "\" height=\""
      << Coordinate(pageHeight) << "\" fill=\"#ffffff\"/>\n";
  WriteTitle(out, lines);
  WriteGridAndAxes(out, chart);
  WriteNotes(out, noteLines);
  out << "<g fill=\"none\" stroke-width=\"2\" stroke-linecap=\"round\" "
         "stroke-linejoin=\"round\">\n";
  if (std::optional<nbl::InputError> error = WriteLines(out, chart, lines)) return error;
  out << "</g>\n";
  // Over the lines, so their labels stay readable.
  WriteCeiling(out, chart);
  if (lines.velocityFps) WriteVelocity(out, chart, *lines.velocityFps);
  WriteShatterMarks(out, chart, lines);
  WriteLegend(out, legend);
  out << "</svg>\n";
  return std::nullopt;
}
