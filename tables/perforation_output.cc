#include "tables/perforation_output.h"

#include <optional>
#include <string>

#include "tables/data_note.h"

namespace {

using nbl::GridPlate;
using nbl::PerforationAnswer;

// A value of the grid plate `field` points to, where there is such a plate.
Cell PlateValue(const std::optional<GridPlate>& plate, float GridPlate::* field) {
  return plate ? NumberCell((*plate).*field) : kNoValue;
}

Cell ObliquityCell(const ObliquityAnswer& answer) { return NumberCell(answer.run.obliquityDeg); }
Cell VelocityCell(const ObliquityAnswer& answer) {
  return NumberCell(answer.answer.velocityFps);
}
Cell ThickestCalCell(const ObliquityAnswer& answer) {
  return PlateValue(answer.answer.thickestPerforated, &GridPlate::thicknessCal);
}
Cell ThickestInCell(const ObliquityAnswer& answer) {
  return PlateValue(answer.answer.thickestPerforated, &GridPlate::thicknessIn);
}
Cell ThickestNblCell(const ObliquityAnswer& answer) {
  return PlateValue(answer.answer.thickestPerforated, &GridPlate::nblActualFps);
}
Cell StoppingCalCell(const ObliquityAnswer& answer) {
  return PlateValue(answer.answer.thinnestStopping, &GridPlate::thicknessCal);
}
Cell StoppingInCell(const ObliquityAnswer& answer) {
  return PlateValue(answer.answer.thinnestStopping, &GridPlate::thicknessIn);
}
Cell StoppingNblCell(const ObliquityAnswer& answer) {
  return PlateValue(answer.answer.thinnestStopping, &GridPlate::nblActualFps);
}
Cell PerforatedAgainCell(const ObliquityAnswer& answer) {
  return FlagCell(answer.answer.perforatedAgain.has_value());
}
// No plate of the grid stops the shot: all up to 6 calibers are perforated.
Cell BeyondGridCell(const ObliquityAnswer& answer) {
  return FlagCell(!answer.answer.thinnestStopping.has_value());
}

constexpr PerforationColumn kColumns[] = {
    {"obliquity_deg", Quantity::kPlain, ObliquityCell},
    {"velocity_fps", Quantity::kVelocity, VelocityCell},
    {"thickest_perforated_cal", Quantity::kPlain, ThickestCalCell},
    {"thickest_perforated_in", Quantity::kLength, ThickestInCell},
    {"nbl_at_thickest_fps", Quantity::kVelocity, ThickestNblCell},
    {"thinnest_stopping_cal", Quantity::kPlain, StoppingCalCell},
    {"thinnest_stopping_in", Quantity::kLength, StoppingInCell},
    {"nbl_at_thinnest_stopping_fps", Quantity::kVelocity, StoppingNblCell},
    {"perforated_again", Quantity::kPlain, PerforatedAgainCell},
    {"beyond_6_calibers", Quantity::kPlain, BeyondGridCell},
};

Cell ShownCell(const PerforationSet& set, const PerforationColumn& column,
               const ObliquityAnswer& answer) {
  return InUnits(column.value(answer), set.request.units, column.quantity);
}

std::vector<nbl::RunValues> RunsOf(const PerforationSet& set) {
  std::vector<nbl::RunValues> runs;
  for (const ObliquityAnswer& answer : set.answers) runs.push_back(answer.run);
  return runs;
}

// ------------------------------------------------------------------ text

// A value of `quantity` with its unit, kept on one line.
std::string Value(Units units, Quantity quantity, float value) {
  return TextNumber(FromModelUnits(units, quantity, value)) + kTextGlue +
         std::string(UnitSymbol(units, quantity));
}

// "0.711 cal = 2.133 in (NBL 1003 ft/s)", with the ceiling named when the
// plate's NBL is above it.
std::string PlateText(Units units, const GridPlate& plate) {
  std::string text = TextNumber(plate.thicknessCal) + kTextGlue + "cal = " +
                     Value(units, Quantity::kLength, plate.thicknessIn) + " (NBL " +
                     Value(units, Quantity::kVelocity, plate.nblActualFps);
  if (plate.nblActualFps > kNblCeilingFps) {
    text += ", above the " + Value(units, Quantity::kVelocity, kNblCeilingFps) + " ceiling";
  }
  return text + ")";
}

// A sentence of the answer, indented under its obliquity.
void WriteSentence(OutputText& out, const std::string& sentence) {
  WriteWrapped(out, sentence, 2, 4);
}

void WriteAnswerText(OutputText& out, Units units, const ObliquityAnswer& obliquity) {
  WriteObliquityHeading(out, units, obliquity.run);
  const PerforationAnswer& answer = obliquity.answer;
  if (answer.thickestPerforated) {
    WriteSentence(out, "Every plate up to " + PlateText(units, *answer.thickestPerforated) +
                           " is perforated.");
  }
  if (!answer.thinnestStopping) {
    WriteSentence(out, "No plate up to 6 cal stops the shot.");
    return;
  }
  if (answer.thickestPerforated) {
    WriteSentence(out, "The next, " + PlateText(units, *answer.thinnestStopping) +
                           ", stops the shot.");
  } else {
    WriteSentence(out, "Even the thinnest plate, " + PlateText(units, *answer.thinnestStopping) +
                           ", stops the shot.");
  }
  if (answer.perforatedAgain) {
    WriteSentence(out, "A thicker plate is perforated again, the first at " +
                           PlateText(units, *answer.perforatedAgain) + ".");
  } else {
    WriteSentence(out, "No thicker plate up to 6 cal is perforated again.");
  }
}

void WriteRunText(OutputText& out, const PerforationSet& set, const ShotLabel* shot,
                  bool first) {
  const Units units = set.request.units;
  if (shot != nullptr) WriteShotHeading(out, *shot);
  else if (!first) out << '\n';
  WriteInputsLine(out, set.request, set.answers.front().run,
                  set.answers.front().answer.velocityFps);
  WriteWrapped(out,
               "Plates from 0.001 to 6 cal by 0.001 cal; a plate is perforated when the "
               "striking velocity reaches its NBL(Actual), at most " +
                   Value(units, Quantity::kVelocity, kNblCeilingFps) + ".");
  for (const ObliquityAnswer& answer : set.answers) WriteAnswerText(out, units, answer);
}

void WriteRunCsv(OutputText& out, const PerforationSet& set, const ShotLabel* shot) {
  const std::string prefix =
      shot != nullptr
          ? ShotCsvCells(set.request.units, *shot, set.request.nose, set.answers.front().run)
          : std::string();
  for (const ObliquityAnswer& answer : set.answers) {
    out << prefix;
    for (std::size_t column = 0; column < std::size(kColumns); ++column) {
      out << (column > 0 ? "," : "") << CsvField(CsvCell(ShownCell(set, kColumns[column], answer)));
    }
    out << kCsvLineEnd;
  }
}

// The object without the line end after it.
void WriteRunJson(OutputText& out, const PerforationSet& set, const ShotLabel* shot,
                  bool first) {
  const std::vector<nbl::RunValues> runs = RunsOf(set);
  if (shot != nullptr ? !shot->first : !first) out << ",\n";
  out << "{\n  " << JsonKey("program") << "\"nbl-table\",\n";
  WriteJsonInputsStart(out, set.request, runs, shot);
  WriteJsonExtrapolated(out, set.request.units, ExtrapolatedInPerforation(set));
  WriteJsonVelocity(out, set.request.units, "perforated_by_fps",
                    set.answers.front().answer.velocityFps);
  out << "  },\n";
  WriteJsonDerived(out, set.request.units, runs);
  out << "  " << JsonKey("rows") << "[";
  for (std::size_t index = 0; index < set.answers.size(); ++index) {
    out << (index > 0 ? ",\n    {" : "\n    {");
    for (std::size_t column = 0; column < std::size(kColumns); ++column) {
      out << (column > 0 ? ", " : "") << JsonKey(UnitName(set.request.units, kColumns[column].name))
          << JsonCell(ShownCell(set, kColumns[column], set.answers[index]));
    }
    out << "}";
  }
  out << "\n  ]\n}";
}

}  // namespace

std::vector<PerforationColumn> PerforationColumns() {
  return {std::begin(kColumns), std::end(kColumns)};
}

void PerforationWriter::Start(OutputText& out) const {
  if (format_ == OutputFormat::kJson && (shots_ || velocities_)) out << "[\n";
  if (format_ != OutputFormat::kCsv) return;
  if (shots_) out << ShotCsvHeader(units_, named_);
  for (std::size_t column = 0; column < std::size(kColumns); ++column) {
    out << (column > 0 ? "," : "") << CsvField(UnitName(units_, kColumns[column].name));
  }
  out << kCsvLineEnd;
}

void PerforationWriter::Run(const PerforationSet& set, const ShotLabel* shot, OutputText& out,
                            bool first) const {
  switch (format_) {
    case OutputFormat::kText: WriteRunText(out, set, shot, first); return;
    case OutputFormat::kCsv: WriteRunCsv(out, set, shot); return;
    case OutputFormat::kJson: WriteRunJson(out, set, shot, first); return;
  }
}

void PerforationWriter::End(OutputText& out) const {
  if (format_ == OutputFormat::kJson) out << (shots_ || velocities_ ? "\n]\n" : "\n");
}

void WritePerforation(OutputText& out, const PerforationSet& set, OutputFormat format) {
  const PerforationWriter writer(format, set.request.units);
  writer.Start(out);
  writer.Run(set, nullptr, out);
  writer.End(out);
}
