// The module's face to the page's script (embind): one Calculator object
// the page keeps, fed the fields' texts by their address keys, answering
// with plain JavaScript values. Numbers for drawing come as typed arrays
// of the core's single-precision values; every number the page prints
// comes as text made here. No arithmetic of the model happens in the
// script, and none here either: this file only translates.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "web/page_calculation.h"
#include "web/page_fields.h"

namespace {

using emscripten::val;

val StringArray(const std::vector<std::string>& texts) {
  val array = val::array();
  for (const std::string& text : texts) array.call<void>("push", text);
  return array;
}

PageFields FieldsOf(const val& object) {
  PageFields fields;
  for (std::size_t index = 0; index < kPageFieldCount; ++index) {
    const val text = object[std::string(FieldKey(static_cast<PageField>(index)))];
    fields.texts[index] = text.isString() ? text.as<std::string>() : std::string();
  }
  return fields;
}

val FieldsObject(const PageFields& fields) {
  val object = val::object();
  for (std::size_t index = 0; index < kPageFieldCount; ++index) {
    object.set(std::string(FieldKey(static_cast<PageField>(index))), fields.texts[index]);
  }
  return object;
}

val Float32Copy(const std::vector<float>& values) {
  return val::global("Float32Array")
      .new_(emscripten::typed_memory_view(values.size(), values.data()));
}

val GridPlateObject(const std::optional<nbl::GridPlate>& plate) {
  if (!plate) return val::null();
  val object = val::object();
  object.set("thicknessCal", CellText(plate->thicknessCal));
  object.set("thicknessIn", CellText(plate->thicknessIn));
  object.set("nblActualFps", CellText(plate->nblActualFps));
  return object;
}

class Calculator {
 public:
  // {messages: [{field, message}], computed, tables: [...], reports: [...],
  //  inverse: [...], rowCount, header, command}
  val Update(const val& fieldsObject) {
    calculation_.Update(FieldsOf(fieldsObject));
    val result = val::object();
    val messages = val::array();
    for (const FieldMessage& message : calculation_.Messages()) {
      val entry = val::object();
      entry.set("field", std::string(FieldKey(message.field)));
      entry.set("message", message.message);
      messages.call<void>("push", entry);
    }
    result.set("messages", messages);
    result.set("computed", calculation_.Computed());
    if (!calculation_.Computed()) return result;
    result.set("tables", TablesSummary());
    result.set("rowCount", calculation_.RowCount());
    result.set("header", StringArray(calculation_.Header()));
    result.set("reports", Reports());
    result.set("inverse", Inverse());
    result.set("command", StringArray(calculation_.CommandArguments("csv")));
    return result;
  }

  // Thickness (calibers) and both limits of table `index`, for the chart.
  val Series(std::size_t index) const {
    const nbl::Table& table = calculation_.Tables().at(index);
    std::vector<float> thicknessCal, nblActual, nblSts;
    for (const nbl::TableRow& row : table.rows) {
      thicknessCal.push_back(row.limits.thicknessCal);
      nblActual.push_back(row.limits.nblActualFps);
      nblSts.push_back(row.limits.nblStsFps);
    }
    val series = val::object();
    series.set("thicknessCal", Float32Copy(thicknessCal));
    series.set("nblActualFps", Float32Copy(nblActual));
    series.set("nblStsFps", Float32Copy(nblSts));
    return series;
  }

  // The cells of rows first .. first + count - 1 (those that exist).
  val Rows(std::size_t first, std::size_t count) const {
    val rows = val::array();
    const std::size_t end = std::min(calculation_.RowCount(), first + count);
    for (std::size_t index = first; index < end; ++index) {
      rows.call<void>("push", StringArray(calculation_.RowCells(index)));
    }
    return rows;
  }

  std::string Download(const std::string& format) const { return calculation_.Download(format); }

 private:
  val TablesSummary() const {
    val tables = val::array();
    for (const nbl::Table& table : calculation_.Tables()) {
      val summary = val::object();
      summary.set("obliquityDeg", CellText(table.run.obliquityDeg));
      summary.set("shatterThicknessCal", CellText(table.run.shatterThicknessCal));
      summary.set("shatterThicknessIn", CellText(table.run.shatterThicknessIn));
      summary.set("shatterAt", table.run.shatterThicknessCal);
      summary.set("rowCount", table.rows.size());
      tables.call<void>("push", summary);
    }
    return tables;
  }

  val Reports() const {
    val reports = val::array();
    for (std::size_t index = 0; index < calculation_.Reports().size(); ++index) {
      const nbl::TableRow& row = calculation_.Reports()[index];
      val report = val::object();
      report.set("cells", StringArray(calculation_.ReportCells(index)));
      report.set("aboveCeiling", row.report->aboveCeiling);
      report.set("hole", row.report->hole);
      reports.call<void>("push", report);
    }
    return reports;
  }

  val Inverse() const {
    val answers = val::array();
    for (const InverseAnswer& inverse : calculation_.Inverse()) {
      val answer = val::object();
      answer.set("obliquityDeg", CellText(inverse.obliquityDeg));
      answer.set("velocityFps", CellText(inverse.answer.velocityFps));
      answer.set("thickestPerforated", GridPlateObject(inverse.answer.thickestPerforated));
      answer.set("thinnestStopping", GridPlateObject(inverse.answer.thinnestStopping));
      answer.set("perforatedAgain", GridPlateObject(inverse.answer.perforatedAgain));
      answers.call<void>("push", answer);
    }
    return answers;
  }

  PageCalculation calculation_;
};

val DefaultFields(const std::string& nose) {
  return FieldsObject(
      DefaultPageFields(nose == "tapered" ? nbl::Nose::kTaperedFlat : nbl::Nose::kFullFlat));
}

std::string DefaultShatter(const std::string& nose) {
  return DefaultShatterText(nose == "tapered" ? nbl::Nose::kTaperedFlat : nbl::Nose::kFullFlat);
}

}  // namespace

EMSCRIPTEN_BINDINGS(nbl_web) {
  emscripten::class_<Calculator>("Calculator")
      .constructor<>()
      .function("update", &Calculator::Update)
      .function("series", &Calculator::Series)
      .function("rows", &Calculator::Rows)
      .function("download", &Calculator::Download);
  emscripten::function("defaultFields", &DefaultFields);
  emscripten::function("defaultShatter", &DefaultShatter);
}
