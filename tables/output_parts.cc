#include "tables/output_parts.h"

#include <algorithm>
#include <cmath>

#include "core/nose_names.h"
#include "tables/plain_number.h"

namespace {

// A value of `quantity` in text: its number in the request's units, then
// the unit, kept on one line.
std::string TextValue(Units units, Quantity quantity, float value) {
  return TextNumber(FromModelUnits(units, quantity, value)) + kTextGlue +
         std::string(UnitSymbol(units, quantity));
}

// An input as given, in the request's units, then the unit.
std::string EchoedText(Units units, Quantity quantity, float value) {
  return EchoedValue(units, quantity, value) + kTextGlue + std::string(UnitSymbol(units, quantity));
}

// One member of the inputs object, with the separator after it.
void WriteJsonMember(OutputText& out, Units units, std::string_view englishName,
                     Quantity quantity, float value) {
  out << "    " << JsonKey(UnitName(units, englishName)) << EchoedValue(units, quantity, value)
      << ",\n";
}

}  // namespace

std::string TextNumber(float value) {
  return std::isfinite(value) ? PlainNumber(value) : "overflow";
}

std::string JsonNumber(float value) { return std::isfinite(value) ? PlainNumber(value) : "null"; }

std::string TextCell(const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::kNumber: return TextNumber(cell.number);
    case Cell::Kind::kFlag: return cell.flag ? "yes" : "no";
    case Cell::Kind::kNone: return "-";
  }
  return "-";
}

std::string CsvCell(const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::kNumber: return std::isfinite(cell.number) ? PlainNumber(cell.number) : "";
    case Cell::Kind::kFlag: return cell.flag ? "true" : "false";
    case Cell::Kind::kNone: return "";
  }
  return "";
}

std::string JsonCell(const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::kNumber: return JsonNumber(cell.number);
    case Cell::Kind::kFlag: return cell.flag ? "true" : "false";
    case Cell::Kind::kNone: return "null";
  }
  return "null";
}

namespace {

// CsvField's text written at `out`, which has room for 2 * size + 2
// characters; returns the end.
char* WriteCsvField(std::string_view text, char* out) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return nbl_tables_detail::WriteWord(text, out);
  }
  *out++ = '"';
  for (const char c : text) {
    if (c == '"') *out++ = '"';
    *out++ = c;
  }
  *out++ = '"';
  return out;
}

}  // namespace

std::string CsvField(std::string_view text) {
  std::string field(2 * text.size() + 2, '\0');
  field.resize(static_cast<std::size_t>(WriteCsvField(text, field.data()) - field.data()));
  return field;
}

std::string JsonKey(std::string_view key) { return "\"" + std::string(key) + "\": "; }

std::string_view NoseName(nbl::Nose nose) {
  return nbl::detail::NoseKey(nose);
}

void WriteWrapped(OutputText& out, std::string_view text, std::size_t indent,
                  std::size_t hanging) {
  std::string line(indent, ' ');
  bool lineHasWord = false;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(' '), text.size());
    std::string word(text.substr(0, end));
    std::replace(word.begin(), word.end(), kTextGlue, ' ');
    text.remove_prefix(std::min(end + 1, text.size()));
    if (word.empty()) continue;
    if (lineHasWord && line.size() + 1 + word.size() > kTextColumns) {
      out << line << '\n';
      line.assign(hanging, ' ');
      lineHasWord = false;
    }
    if (lineHasWord) line += ' ';
    line += word;
    lineHasWord = true;
  }
  out << line << '\n';
}

void WriteInputsLine(OutputText& out, const TableRequest& request, const nbl::RunValues& run,
                     std::optional<float> velocityFps) {
  const Units units = request.units;
  OutputText line(nullptr);
  std::string noseName(nbl::detail::NoseName(request.nose));
  noseName[0] = static_cast<char>(noseName[0] - 'a' + 'A');
  line << noseName << " nose"
       << ": diameter " << EchoedText(units, Quantity::kLength, run.diameterIn) << ", weight "
       << EchoedText(units, Quantity::kMass, run.weightLb) << ", quality "
       << TextNumber(run.plateQuality) << ", density "
       << EchoedText(units, Quantity::kDensity, run.plateDensityLbPerIn3)
       << ", shatter thickness at right angles " << TextNumber(run.shatterNormalCal) << kTextGlue
       << "cal";
  if (velocityFps) {
    line << ", striking velocity " << TextValue(units, Quantity::kVelocity, *velocityFps);
    // The model takes whole feet/second: a metric velocity was rounded.
    if (units == Units::kMetric) {
      line << kTextGlue << "(" << TextValue(Units::kEnglish, Quantity::kVelocity, *velocityFps)
           << ")";
    }
  }
  WriteWrapped(out, line.Text());
}

void WriteObliquityHeading(OutputText& out, Units units, const nbl::RunValues& run) {
  out << '\n';
  WriteWrapped(out, "Obliquity " + TextNumber(run.obliquityDeg) + kTextGlue +
                        "deg: shatter thickness " + TextNumber(run.shatterThicknessCal) +
                        kTextGlue + "cal = " +
                        TextValue(units, Quantity::kLength, run.shatterThicknessIn));
}

void WriteJsonInputsStart(OutputText& out, const TableRequest& request,
                          const std::vector<nbl::RunValues>& runs, const ShotLabel* shot) {
  const Units units = request.units;
  const nbl::RunValues& run = runs.front();
  out << "  " << JsonKey("inputs") << "{\n";
  if (shot != nullptr && shot->named) {
    out << "    " << JsonKey("name") << JsonString(shot->name) << ",\n";
  }
  out << "    " << JsonKey("nose") << '"' << NoseName(request.nose) << "\",\n";
  WriteJsonMember(out, units, "diameter_in", Quantity::kLength, run.diameterIn);
  WriteJsonMember(out, units, "weight_lb", Quantity::kMass, run.weightLb);
  WriteJsonMember(out, units, "quality", Quantity::kPlain, run.plateQuality);
  WriteJsonMember(out, units, "density_lb_per_in3", Quantity::kDensity,
                  run.plateDensityLbPerIn3);
  WriteJsonMember(out, units, "shatter_normal_cal", Quantity::kPlain, run.shatterNormalCal);
  out << "    " << JsonKey("obliquity_deg") << '[';
  for (std::size_t index = 0; index < runs.size(); ++index) {
    out << (index > 0 ? ", " : "") << JsonNumber(runs[index].obliquityDeg);
  }
  out << "],\n";
}

void WriteJsonVelocity(OutputText& out, Units units, std::string_view name,
                       std::optional<float> velocityFps) {
  const auto value = [&velocityFps](Units shownIn) {
    return velocityFps ? JsonNumber(FromModelUnits(shownIn, Quantity::kVelocity, *velocityFps))
                       : std::string("null");
  };
  if (units == Units::kMetric) {
    out << "    " << JsonKey(UnitName(units, name)) << value(units) << ",\n";
  }
  out << "    " << JsonKey(name) << value(Units::kEnglish) << "\n";
}

void WriteJsonDerived(OutputText& out, Units units, const std::vector<nbl::RunValues>& runs) {
  out << "  " << JsonKey("derived") << "[";
  for (std::size_t index = 0; index < runs.size(); ++index) {
    const nbl::RunValues& run = runs[index];
    out << (index > 0 ? ",\n    {" : "\n    {") << JsonKey("obliquity_deg")
        << JsonNumber(run.obliquityDeg) << ", " << JsonKey("shatter_thickness_cal")
        << JsonNumber(run.shatterThicknessCal) << ", "
        << JsonKey(UnitName(units, "shatter_thickness_in"))
        << JsonNumber(FromModelUnits(units, Quantity::kLength, run.shatterThicknessIn)) << ", "
        << JsonKey(UnitName(units, "weight_per_diameter_cubed_lb_per_in3"))
        << JsonNumber(FromModelUnits(units, Quantity::kDensity, run.weightPerDiameterCubed))
        << "}";
  }
  out << "\n  ],\n";
}

namespace {

// The shot's columns: English name, what it measures, its value in a run.
struct ShotColumn {
  std::string_view englishName;
  Quantity quantity;
  float nbl::RunValues::* value;
};
constexpr ShotColumn kShotColumns[] = {
    {"diameter_in", Quantity::kLength, &nbl::RunValues::diameterIn},
    {"weight_lb", Quantity::kMass, &nbl::RunValues::weightLb},
    {"quality", Quantity::kPlain, &nbl::RunValues::plateQuality},
    {"density_lb_per_in3", Quantity::kDensity, &nbl::RunValues::plateDensityLbPerIn3},
    {"shatter_normal_cal", Quantity::kPlain, &nbl::RunValues::shatterNormalCal},
};

}  // namespace

std::string ShotCsvHeader(Units units, bool named) {
  std::string header = named ? "name,nose," : "nose,";
  for (const ShotColumn& column : kShotColumns) {
    header += CsvField(UnitName(units, column.englishName)) + ",";
  }
  return header;
}

std::string ShotCsvCells(Units units, const ShotLabel& shot, nbl::Nose nose,
                         const nbl::RunValues& run) {
  std::string cells;
  AppendShotCsvCells(cells, units, shot, nose, run);
  return cells;
}

std::size_t ShotCsvCellsRoom(const ShotLabel& shot) {
  // A name quoted with every character doubled; the longest nose name;
  // each number and its comma.
  constexpr std::size_t kNoseRoom = 8;
  return 2 * shot.name.size() + 3 + kNoseRoom + std::size(kShotColumns) * (kPlainNumberRoom + 1);
}

char* WriteEnglishShotCsvCells(const ShotLabel& shot, nbl::Nose nose, const nbl::RunValues& run,
                               char* out) {
  using nbl_tables_detail::WriteWord;
  if (shot.named) {
    out = WriteCsvField(shot.name, out);
    *out++ = ',';
  }
  out = WriteWord(NoseName(nose), out);
  *out++ = ',';
  for (const ShotColumn& column : kShotColumns) {
    out = WritePlainNumber(run.*column.value, out);
    *out++ = ',';
  }
  return out;
}

void AppendShotCsvCells(std::string& cells, Units units, const ShotLabel& shot, nbl::Nose nose,
                        const nbl::RunValues& run) {
  if (units == Units::kEnglish) {
    const std::size_t start = cells.size();
    cells.resize(start + ShotCsvCellsRoom(shot));
    char* const end = WriteEnglishShotCsvCells(shot, nose, run, cells.data() + start);
    cells.resize(static_cast<std::size_t>(end - cells.data()));
    return;
  }
  if (shot.named) {
    cells += CsvField(shot.name);
    cells += ',';
  }
  cells += NoseName(nose);
  cells += ',';
  for (const ShotColumn& column : kShotColumns) {
    // Where EchoedValue gives the plain number itself, it is written
    // without a string of its own.
    const float value = run.*column.value;
    if (column.quantity == Quantity::kPlain || value == 0) {
      AppendPlainNumber(cells, value);
    } else {
      cells += EchoedValue(units, column.quantity, value);
    }
    cells += ',';
  }
}

void WriteShotHeading(OutputText& out, const ShotLabel& shot) {
  if (!shot.first) out << '\n';
  const std::string row = std::to_string(shot.row);
  if (shot.name.empty()) {
    out << "Shot at row " << row << '\n';
  } else {
    WriteWrapped(out, "Shot " + std::string(shot.name) + " (row" + kTextGlue + row + ")");
  }
}

std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (code < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      quoted += "\\u00";
      quoted += kHex[code >> 4];
      quoted += kHex[code & 15];
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}
