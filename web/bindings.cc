// The module's face to the page's script (embind): one Calculator object
// the page keeps, fed the fields' texts by their address keys, answering
// with plain JavaScript values. Numbers for drawing come as typed arrays
// of single-precision values in the units shown; every number the page
// prints comes as text made here by nbl-table's rules. No arithmetic of
// the model, and no unit conversion, happens in the script; none happens
// here either: this file only translates.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "core/material_presets.h"
#include "core/nose_names.h"
#include "tables/output_parts.h"
#include "tables/units.h"
#include "web/page_calculation.h"
#include "web/page_fields.h"

namespace {

using emscripten::val;

val StringArray(const std::vector<std::string>& texts) {
  val array = val::array();
  for (const std::string& text : texts) array.call<void>("push", text);
  return array;
}

val RowsObject(const CellRows& cells) {
  val object = val::object();
  object.set("header", StringArray(cells.header));
  object.set("keys", StringArray(cells.englishHeader));
  val rows = val::array();
  for (const std::vector<std::string>& row : cells.rows) rows.call<void>("push", StringArray(row));
  object.set("rows", rows);
  return object;
}

PageFields FieldsOf(const val& object) {
  PageFields fields;
  for (std::size_t index = 0; index < kPageFieldCount; ++index) {
    const val text = object[std::string(FieldKey(static_cast<PageField>(index)))];
    fields.texts[index] = text.isString() ? text.as<std::string>() : std::string();
  }
  const val plateUnit = object["plateunit"];
  fields.plateAsLength = plateUnit.isString() && plateUnit.as<std::string>() == "length";
  return fields;
}

val FieldsObject(const PageFields& fields) {
  val object = val::object();
  for (std::size_t index = 0; index < kPageFieldCount; ++index) {
    object.set(std::string(FieldKey(static_cast<PageField>(index))), fields.texts[index]);
  }
  object.set("plateunit", std::string(fields.plateAsLength ? "length" : "cal"));
  return object;
}

val Float32Copy(const std::vector<float>& values) {
  return val::global("Float32Array")
      .new_(emscripten::typed_memory_view(values.size(), values.data()));
}

Units UnitsOrEnglish(const std::string& key) { return UnitsOf(key).value_or(Units::kEnglish); }

nbl::Nose NoseOf(const std::string& key) {
  return nbl::detail::NoseOfKey(key).value_or(nbl::Nose::kFullFlat);
}

// The quantities with a unit, by the key of their unit texts.
constexpr struct {
  const char* key;
  Quantity quantity;
} kUnitQuantities[] = {{"length", Quantity::kLength},       {"mass", Quantity::kMass},
                       {"density", Quantity::kDensity},     {"velocity", Quantity::kVelocity},
                       {"energyDensity", Quantity::kEnergyDensity}};

// The unit texts of the page in `units`: symbols ("mm") and words
// ("millimetres") by quantity.
val UnitTexts(Units units) {
  val texts = val::object();
  for (const auto& entry : kUnitQuantities) {
    val unit = val::object();
    unit.set("symbol", std::string(UnitSymbol(units, entry.quantity)));
    unit.set("words", std::string(UnitWords(units, entry.quantity)));
    texts.set(entry.key, unit);
  }
  return texts;
}

class Calculator {
 public:
  // {messages: [{field, kind, message}], computed, and when computed: units,
  //  unitTexts, tables, rowCount, header, keys, reports, inverse,
  //  ceiling, command}
  val Update(const val& fieldsObject) {
    calculation_.Update(FieldsOf(fieldsObject));
    return Result();
  }

  // Update in steps: begin(fields), then step(plates) until it answers
  // true, then result(); the page draws and takes keys between the steps.
  void Begin(const val& fieldsObject) { calculation_.Begin(FieldsOf(fieldsObject)); }
  bool Step(double plates) {
    return calculation_.Step(plates >= 1 ? static_cast<std::size_t>(plates) : 1);
  }

  // What update answers, for the fields of the last begin once its steps are done.
  val Result() const {
    val result = val::object();
    val messages = val::array();
    for (const FieldMessage& message : calculation_.Messages()) {
      val entry = val::object();
      entry.set("field", std::string(FieldKey(message.field)));
      entry.set("kind", std::string(MessageKindKey(message.kind)));
      entry.set("message", message.message);
      messages.call<void>("push", entry);
    }
    result.set("messages", messages);
    result.set("computed", calculation_.Computed());
    if (!calculation_.Computed()) return result;
    const Units units = calculation_.ShownUnits();
    result.set("units", std::string(UnitsKey(units)));
    result.set("unitTexts", UnitTexts(units));
    result.set("tables", TablesSummary());
    result.set("rowCount", calculation_.RowCount());
    const CellRows header = calculation_.TableRows(0, 0);
    result.set("header", StringArray(header.header));
    result.set("keys", StringArray(header.englishHeader));
    result.set("reports", Reports());
    val inverse = RowsObject(calculation_.InverseRows());
    inverse.set("shown", Shown(calculation_.ShownInverseRows()));
    result.set("inverse", inverse);
    const float ceiling = calculation_.Shown(Quantity::kVelocity, kNblCeilingFps);
    result.set("ceiling", ShownCell(NumberCell(kNblCeilingFps), units, Quantity::kVelocity));
    result.set("ceilingAt", ceiling);
    if (const std::optional<double> velocityFps = calculation_.VelocityFps()) {
      result.set("velocity", ShownCell(NumberCell(static_cast<float>(*velocityFps)), units,
                                       Quantity::kVelocity));
    }
    result.set("command", StringArray(calculation_.CommandArguments("csv")));
    result.set("outsideData", StringArray(calculation_.DataNotes()));
    return result;
  }

  // Thickness (calibers) and both limits (in the units shown) of table
  // `index`, for the chart.
  val Series(std::size_t index) const {
    std::vector<float> thicknessCal, nblActual, nblSts;
    if (!calculation_.Computed() || index >= calculation_.Tables().size()) index = SIZE_MAX;
    static const nbl::Table kNone;
    const nbl::Table& table = index == SIZE_MAX ? kNone : calculation_.Tables()[index];
    for (const nbl::TableRow& row : table.rows) {
      thicknessCal.push_back(row.limits.thicknessCal);
      nblActual.push_back(calculation_.Shown(Quantity::kVelocity, row.limits.nblActualFps));
      nblSts.push_back(calculation_.Shown(Quantity::kVelocity, row.limits.nblStsFps));
    }
    val series = val::object();
    series.set("thicknessCal", Float32Copy(thicknessCal));
    series.set("nblActual", Float32Copy(nblActual));
    series.set("nblSts", Float32Copy(nblSts));
    return series;
  }

  // The cells of rows first .. first + count - 1 (those that exist).
  val Rows(std::size_t first, std::size_t count) const {
    return RowsObject(calculation_.TableRows(first, count))["rows"];
  }

  // Rows first .. first + count - 1 of table `index` as the page shows
  // them: yes/no, metric figures to the English figures' places.
  val ShownRows(std::size_t index, std::size_t first, std::size_t count) const {
    val rows = val::array();
    for (const std::vector<std::string>& row : calculation_.ShownRows(index, first, count)) {
      rows.call<void>("push", StringArray(row));
    }
    return rows;
  }

  std::string Download(const std::string& format) const { return calculation_.Download(format); }

  // nbl-table's --plot SVG for the same fields.
  std::string Chart() const { return calculation_.Chart(); }

 private:
  static val Shown(const std::vector<std::vector<std::string>>& rows) {
    val shown = val::array();
    for (const std::vector<std::string>& row : rows) shown.call<void>("push", StringArray(row));
    return shown;
  }

  val TablesSummary() const {
    val tables = val::array();
    for (const nbl::Table& table : calculation_.Tables()) {
      val summary = val::object();
      summary.set("obliquityDeg", CsvCell(NumberCell(table.run.obliquityDeg)));
      summary.set("shatterThicknessCal", CsvCell(NumberCell(table.run.shatterThicknessCal)));
      summary.set("shatterThickness", ShownCell(NumberCell(table.run.shatterThicknessIn),
                                                calculation_.ShownUnits(), Quantity::kLength));
      summary.set("shatterAt", table.run.shatterThicknessCal);
      summary.set("rowCount", table.rows.size());
      tables.call<void>("push", summary);
    }
    return tables;
  }

  val Reports() const {
    val reports = RowsObject(calculation_.ReportRows());
    val verdicts = val::array();
    for (const nbl::Table& table : calculation_.ReportTables()) {
      const std::optional<nbl::PlateReport>& report = table.rows.front().report;
      val verdict = val::object();
      verdict.set("aboveCeiling", report && report->aboveCeiling);
      verdict.set("hole", report && report->hole);
      verdicts.call<void>("push", verdict);
    }
    reports.set("verdicts", verdicts);
    reports.set("shown", Shown(calculation_.ShownReportRows()));
    return reports;
  }

  PageCalculation calculation_;
};

val DefaultFields(const std::string& nose, const std::string& units) {
  return FieldsObject(DefaultPageFields(NoseOf(nose), UnitsOrEnglish(units)));
}

std::string DefaultShatter(const std::string& nose) { return DefaultShatterText(NoseOf(nose)); }

val FieldsIn(const val& fieldsObject, const std::string& units) {
  return FieldsObject(FieldsInUnits(FieldsOf(fieldsObject), UnitsOrEnglish(units)));
}

// [{name, density}] with the density's text in `units`.
val Materials(const std::string& units) {
  val materials = val::array();
  for (const nbl::detail::MaterialPreset& material : nbl::detail::kMaterialPresets) {
    val entry = val::object();
    entry.set("key", std::string(material.key));
    entry.set("name", std::string(material.name));
    entry.set("density", DensityText(material.densityLbPerIn3, UnitsOrEnglish(units)));
    materials.call<void>("push", entry);
  }
  return materials;
}

val UnitTextsOf(const std::string& units) { return UnitTexts(UnitsOrEnglish(units)); }

// [{key, name}]: every nose the module computes, in the order offered,
// by the word that selects it ("full") and its name ("full flat").
val Noses() {
  val noses = val::array();
  for (const nbl::Nose nose : nbl::detail::kNoses) {
    val entry = val::object();
    entry.set("key", std::string(nbl::detail::NoseKey(nose)));
    entry.set("name", std::string(nbl::detail::NoseName(nose)));
    noses.call<void>("push", entry);
  }
  return noses;
}

// [{column, label, unit}]: the rows of the single-plate report, each by
// its English column name, with its label and its unit: the key of its
// unit texts ("velocity"), or a plain number's own symbol ("°").
val ReportRowsOf() {
  val rows = val::array();
  for (const ReportLine& line : ReportLines()) {
    std::string unit(line.plainUnit);
    for (const auto& entry : kUnitQuantities) {
      if (entry.quantity == line.quantity) unit = entry.key;
    }
    val row = val::object();
    row.set("column", std::string(line.column));
    row.set("label", std::string(line.label));
    row.set("unit", unit);
    rows.call<void>("push", row);
  }
  return rows;
}

// {shots: [{name, fields}], faults: [sentence]}: a pasted list of shots
// read by nbl-table's reader, each shot the given fields with the list's
// values in their place.
val ReadShots(const std::string& list, const val& fieldsObject) {
  const PastedShots pasted = ReadPastedShots(list, FieldsOf(fieldsObject));
  val shots = val::array();
  for (const PastedShot& shot : pasted.shots) {
    val entry = val::object();
    entry.set("name", shot.name);
    entry.set("fields", FieldsObject(shot.fields));
    shots.call<void>("push", entry);
  }
  val result = val::object();
  result.set("shots", shots);
  result.set("faults", StringArray(pasted.faults));
  return result;
}

// Hands each piece written to it to a JavaScript function as a
// Uint8Array that views the module's memory for the call only.
class ChunkBuffer : public std::streambuf {
 public:
  explicit ChunkBuffer(val sink) : sink_(std::move(sink)) {}

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    sink_(val(emscripten::typed_memory_view(static_cast<std::size_t>(count),
                                            reinterpret_cast<const unsigned char*>(text))));
    return count;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char single = traits_type::to_char_type(c);
    xsputn(&single, 1);
    return c;
  }

 private:
  val sink_;
};

// nbl-table's output for the fields in `format`, handed to `sink(chunk)`
// block by block as it is made; false when a field is bad.
bool WriteDownloadTo(const val& fieldsObject, const std::string& format, val sink) {
  ChunkBuffer buffer(std::move(sink));
  std::ostream out(&buffer);
  return WriteDownload(FieldsOf(fieldsObject), format, out);
}

}  // namespace

EMSCRIPTEN_BINDINGS(nbl_web) {
  emscripten::class_<Calculator>("Calculator")
      .constructor<>()
      .function("update", &Calculator::Update)
      .function("begin", &Calculator::Begin)
      .function("step", &Calculator::Step)
      .function("result", &Calculator::Result)
      .function("series", &Calculator::Series)
      .function("rows", &Calculator::Rows)
      .function("shownRows", &Calculator::ShownRows)
      .function("download", &Calculator::Download)
      .function("chart", &Calculator::Chart);
  emscripten::function("defaultFields", &DefaultFields);
  emscripten::function("defaultShatter", &DefaultShatter);
  emscripten::function("fieldsIn", &FieldsIn);
  emscripten::function("materials", &Materials);
  emscripten::function("unitTexts", &UnitTextsOf);
  emscripten::function("noses", &Noses);
  emscripten::function("reportRows", &ReportRowsOf);
  emscripten::function("readShots", &ReadShots);
  emscripten::function("writeDownload", &WriteDownloadTo);
}
