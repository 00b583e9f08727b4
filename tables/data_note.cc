#include "tables/data_note.h"

#include <algorithm>
#include <utility>
#include <string_view>

#include "tables/output_parts.h"
#include "tables/units.h"

namespace {

// The first rows of a list that the note names.
constexpr std::size_t kRowsNamed = 5;

// The inputs key of an input the core finds outside the data.
std::string_view KeyOf(nbl::Input input) {
  switch (input) {
    case nbl::Input::kDiameter: return "diameter_in";
    case nbl::Input::kWeight: return "weight_lb";
    case nbl::Input::kObliquity: return "obliquity_deg";
    case nbl::Input::kRangeFrom: return "thickness_from_cal";
    case nbl::Input::kRangeTo: return "thickness_to_cal";
    default: return "plate_cal";
  }
}

void AddOnce(std::vector<ExtrapolatedInput>& found, std::string_view name,
             const nbl::OutsideData& outside) {
  const bool seen = std::any_of(found.begin(), found.end(), [&](const ExtrapolatedInput& known) {
    return known.englishName == name && known.outside.value == outside.value;
  });
  if (!seen) found.push_back({.englishName = name, .outside = outside});
}

void AddAll(std::vector<ExtrapolatedInput>& found,
            const nbl::Result<std::vector<nbl::OutsideData>>& outside) {
  if (!outside.ok()) return;
  // The first inputs found are all there are for most runs: one shot at
  // one obliquity.
  if (found.empty()) found.reserve(outside.value().size());
  for (const nbl::OutsideData& one : outside.value()) AddOnce(found, KeyOf(one.input), one);
}

// The plate an answer of the inverse names, under its column's name.
void AddNamedPlate(std::vector<ExtrapolatedInput>& found, const nbl::ShotAndPlate& shot,
                   std::string_view name, const std::optional<nbl::GridPlate>& plate) {
  if (!plate) return;
  const nbl::Result<std::vector<nbl::OutsideData>> outside =
      nbl::DataRange(shot, plate->thicknessCal);
  if (!outside.ok()) return;
  for (const nbl::OutsideData& one : outside.value()) {
    if (one.input == nbl::Input::kPlateThickness) AddOnce(found, name, one);
  }
}

std::string Shown(Units units, Quantity quantity, float value) {
  const std::string number = TextNumber(FromModelUnits(units, quantity, value));
  const std::string_view symbol = UnitSymbol(units, quantity);
  return symbol.empty() ? number : number + " " + std::string(symbol);
}

std::string_view NoseWords(nbl::Nose nose) {
  return nose == nbl::Nose::kTaperedFlat ? "tapered flat nose" : "full flat nose";
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t index = 0; index < items.size(); ++index) {
    if (index > 0) text += index + 1 == items.size() ? " and " : ", ";
    text += items[index];
  }
  return text;
}

}  // namespace

std::vector<ExtrapolatedInput> ExtrapolatedInTables(const TableRequest& request) {
  const nbl::Result<PreparedTables> prepared = PreparedTables::Prepare(request);
  if (!prepared.ok()) return {};
  return ExtrapolatedInTables(prepared.value());
}

std::vector<ExtrapolatedInput> ExtrapolatedInTables(const PreparedTables& prepared) {
  const TableRequest& request = prepared.Request();
  std::vector<ExtrapolatedInput> found;
  for (const nbl::PreparedShot& shot : prepared.Shots()) {
    if (!GivesPlates(request)) {
      AddAll(found, shot.OutsideOfData(request.range));
      continue;
    }
    for (const double plateCal : request.platesCal) AddAll(found, shot.OutsideOfData(plateCal));
    // A plate in inches is judged by the calibers the core makes of it.
    for (const double plateIn : request.platesIn) {
      const nbl::Result<nbl::PlateLimits> limits = shot.EvaluateInches(plateIn);
      if (limits.ok()) AddAll(found, shot.OutsideOfData(limits.value().thicknessCal));
    }
  }
  return found;
}

std::vector<ExtrapolatedInput> ExtrapolatedInPerforation(const PerforationSet& set) {
  std::vector<ExtrapolatedInput> found;
  for (const ObliquityAnswer& answer : set.answers) {
    const nbl::ShotAndPlate shot = ShotAt(set.request, answer.run.obliquityDeg);
    AddAll(found, nbl::DataRange(shot));
    AddNamedPlate(found, shot, "thickest_perforated_cal", answer.answer.thickestPerforated);
    AddNamedPlate(found, shot, "thinnest_stopping_cal", answer.answer.thinnestStopping);
  }
  return found;
}

void WriteJsonExtrapolated(OutputText& out, Units units,
                           const std::vector<ExtrapolatedInput>& inputs) {
  out << "    " << JsonKey("extrapolated") << '[';
  for (std::size_t index = 0; index < inputs.size(); ++index) {
    const ExtrapolatedInput& input = inputs[index];
    const Quantity quantity = QuantityOf(input.outside.input);
    const auto shown = [&](std::optional<float> value) {
      return value ? JsonNumber(FromModelUnits(units, quantity, *value)) : std::string("null");
    };
    out << (index > 0 ? ", {" : "{") << JsonKey("input")
        << JsonString(UnitName(units, input.englishName)) << ", " << JsonKey("value")
        << shown(input.outside.value) << ", " << JsonKey("data_lowest")
        << shown(input.outside.data.lowest) << ", " << JsonKey("data_highest")
        << shown(input.outside.data.highest) << '}';
  }
  out << "],\n";
}

const DataNote::Crossing& DataNote::At(nbl::Nose nose, Kind kind, Side side) const {
  return crossings_[nose == nbl::Nose::kTaperedFlat ? 1 : 0][static_cast<int>(kind)]
                   [static_cast<int>(side)];
}

DataNote::Crossing& DataNote::At(nbl::Nose nose, Kind kind, Side side) {
  return const_cast<Crossing&>(std::as_const(*this).At(nose, kind, side));
}

void DataNote::Add(nbl::Nose nose, const std::vector<ExtrapolatedInput>& inputs,
                   std::optional<std::size_t> row, std::size_t shots) {
  const std::lock_guard<std::mutex> lock(mutex_);
  added_ = true;
  shots_ = shots;
  list_ = row.has_value();
  if (inputs.empty()) return;
  ++outsideShots_;
  if (row) {
    rows_.insert(std::lower_bound(rows_.begin(), rows_.end(), *row), *row);
    if (rows_.size() > kRowsNamed) rows_.pop_back();
  }
  for (const ExtrapolatedInput& input : inputs) {
    const nbl::OutsideData& outside = input.outside;
    const Side side = outside.data.lowest && outside.value < *outside.data.lowest ? Side::kBelow
                                                                                  : Side::kAbove;
    Kind kind = Kind::kPlate;
    if (outside.input == nbl::Input::kDiameter) kind = Kind::kDiameter;
    if (outside.input == nbl::Input::kWeight) kind = Kind::kWeight;
    if (outside.input == nbl::Input::kObliquity) kind = Kind::kObliquity;
    Crossing& crossing = At(nose, kind, side);
    const std::optional<float> boundLb =
        side == Side::kBelow ? outside.data.lowest : outside.data.highest;
    if (kind == Kind::kWeight && boundLb) {
      if (crossing.pounds && *crossing.pounds != *boundLb) crossing.severalPounds = true;
      crossing.pounds = boundLb;
    }
    crossing.crossed = true;
  }
}

void DataNote::Add(const DataNote& other) {
  if (&other == this) return;
  const std::scoped_lock lock(mutex_, other.mutex_);
  if (!other.added_) return;
  added_ = true;
  shots_ = other.shots_;
  list_ = other.list_;
  outsideShots_ += other.outsideShots_;
  for (const std::size_t row : other.rows_) {
    rows_.insert(std::lower_bound(rows_.begin(), rows_.end(), row), row);
    if (rows_.size() > kRowsNamed) rows_.pop_back();
  }
  for (int nose = 0; nose < 2; ++nose) {
    for (int kind = 0; kind < 4; ++kind) {
      for (int side = 0; side < 2; ++side) {
        Crossing& crossing = crossings_[nose][kind][side];
        const Crossing& added = other.crossings_[nose][kind][side];
        if (!added.crossed) continue;
        if (added.pounds) {
          if (crossing.pounds && *crossing.pounds != *added.pounds) crossing.severalPounds = true;
          crossing.pounds = added.pounds;
        }
        crossing.severalPounds = crossing.severalPounds || added.severalPounds;
        crossing.crossed = true;
      }
    }
  }
}

std::string DataNote::Line(Units units) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (outsideShots_ == 0) return {};
  std::string line = "note: ";
  if (list_) {
    std::vector<std::string> rows;
    for (const std::size_t row : rows_) rows.push_back(std::to_string(row));
    if (outsideShots_ > rows.size()) {
      rows.push_back(std::to_string(outsideShots_ - rows.size()) + " more");
    }
    line += std::to_string(outsideShots_) + " of " + std::to_string(shots_) + " shots (row" +
            (outsideShots_ > 1 ? "s " : " ") + Listed(rows) + "): ";
  }
  std::vector<std::string> noses;
  for (const nbl::Nose nose : {nbl::Nose::kFullFlat, nbl::Nose::kTaperedFlat}) {
    const nbl::DataBounds bounds = nbl::DataBoundsOf(nose);
    std::vector<std::string> clauses;
    for (const Kind kind : {Kind::kDiameter, Kind::kWeight, Kind::kPlate, Kind::kObliquity}) {
      std::vector<std::string> sides;
      for (const Side side : {Side::kBelow, Side::kAbove}) {
        const Crossing& crossing = At(nose, kind, side);
        if (!crossing.crossed) continue;
        const auto bound = [side](const nbl::DataSpan& span) {
          return side == Side::kBelow ? span.lowest.value_or(0) : span.highest.value_or(0);
        };
        std::string text;
        switch (kind) {
          case Kind::kDiameter: text += Shown(units, Quantity::kLength, bound(bounds.diameterIn));
            break;
          case Kind::kWeight: {
            // In pounds when a single shot's bound is known; W/D^3 always.
            const std::string perCube =
                "W/D3 " + Shown(units, Quantity::kDensity, bound(bounds.weightPerDiameterCubed));
            text += crossing.pounds && !crossing.severalPounds
                        ? Shown(units, Quantity::kMass, *crossing.pounds) + " (" + perCube + ")"
                        : perCube;
            break;
          }
          case Kind::kPlate:
            text += TextNumber(bound(bounds.plateThicknessCal));
            break;
          case Kind::kObliquity:
            text += TextNumber(bound(bounds.obliquityDeg));
            break;
        }
        sides.push_back(text);
      }
      if (sides.empty()) continue;
      static constexpr std::string_view kNouns[] = {"diameters", "weights", "plates",
                                                   "obliquities"};
      std::string clause(kNouns[static_cast<int>(kind)]);
      // Both sides of data that hold one value: "other than 3 in".
      if (sides.size() > 1 && sides.front() == sides.back()) {
        clause += " other than " + sides.front();
      } else if (sides.size() > 1) {
        clause += " below " + sides.front() + " or above " + sides.back();
      } else {
        clause += (At(nose, kind, Side::kBelow).crossed ? " below " : " above ") +
                  sides.front();
      }
      // Calibers and degrees after both sides: "below 0.2 or above 0.67 caliber".
      if (kind == Kind::kPlate) clause += " caliber";
      if (kind == Kind::kObliquity) clause += " deg";
      clauses.push_back(clause);
    }
    if (!clauses.empty()) noses.push_back(std::string(NoseWords(nose)) + ": " + Listed(clauses));
  }
  std::string joined;
  for (const std::string& nose : noses) joined += (joined.empty() ? "" : "; ") + nose;
  return line + joined + " are extrapolated from the model's data\n";
}
