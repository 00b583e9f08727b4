#include "python/shot.h"

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "core/nose_names.h"
#include "python/cell_columns.h"
#include "python/input_errors.h"
#include "python/number_arguments.h"
#include "python/outside_data.h"
#include "python/plate_columns.h"
#include "tables/perforation.h"
#include "tables/perforation_output.h"
#include "tables/plain_number.h"
#include "tables/table_output.h"

namespace py = pybind11;

namespace {

// ------------------------------------------------------------ the words

std::string ReadWord(const py::object& given, std::string_view name, std::string_view accepted) {
  if (!py::isinstance<py::str>(given)) {
    RaiseTypeError(name, "a str (" + std::string(accepted) + ")", given);
  }
  return given.cast<std::string>();
}

nbl::Nose ReadNose(const py::object& given) {
  constexpr std::string_view kAccepted = "full or tapered";
  const std::string word = ReadWord(given, "nose", kAccepted);
  if (const std::optional<nbl::Nose> nose = nbl::detail::NoseOfKey(word)) return *nose;
  RaiseWordError("nose", word, kAccepted);
}

Units ReadUnits(const py::object& given) {
  constexpr std::string_view kAccepted = "english or metric";
  const std::string word = ReadWord(given, "units", kAccepted);
  if (word == "english") return Units::kEnglish;
  if (word == "metric") return Units::kMetric;
  RaiseWordError("units", word, kAccepted);
}

// A shot value given in the shot's units, in the model's; empty for None.
std::optional<double> ReadShotValue(const py::object& given, std::string_view name, Units units,
                                    Quantity quantity) {
  if (given.is_none()) return std::nullopt;
  return ToModelUnits(units, quantity, ReadNumber(given, name));
}

// "nbl.Shot(name='Mk 8', nose='full', diameter=16, ...)": every value as
// the model keeps it, in the shot's units.
std::string ReprOfKept(const TableRequest& request, const std::optional<std::string>& name) {
  const nbl::RunValues run = nbl::ComputeRunValues(ShotAt(request, 0)).value();
  const Units units = request.units;
  std::string text = "nbl.Shot(";
  if (name) text += "name=" + std::string(py::repr(py::str(*name))) + ", ";
  text += std::string("nose='") + (request.nose == nbl::Nose::kTaperedFlat ? "tapered" : "full") +
          "'";
  const std::tuple<const char*, float, Quantity> values[] = {
      {"diameter", run.diameterIn, Quantity::kLength},
      {"weight", run.weightLb, Quantity::kMass},
      {"quality", run.plateQuality, Quantity::kPlain},
      {"density", run.plateDensityLbPerIn3, Quantity::kDensity},
      {"shatter", run.shatterNormalCal, Quantity::kPlain}};
  for (const auto& [key, value, quantity] : values) {
    text += ", " + std::string(key) + "=" + PlainNumber(FromModelUnits(units, quantity, value));
  }
  return text + ", units='" + (units == Units::kMetric ? "metric" : "english") + "')";
}

// The plates of limits() or report(): in calibers, or a length as the
// dialogue's single-plate entry takes it.
struct PlateArgument {
  NumberArgument numbers;
  bool length = false;  // thickness_in, or thickness_mm in metric
};

// Reads the one plate argument given; TypeError for none, for both, and
// for the length argument of the other units.
PlateArgument ReadPlates(const py::object& thickness, const py::object& thicknessIn,
                         const py::object& thicknessMm, Units units, std::string_view call) {
  const bool metric = units == Units::kMetric;
  const std::string lengthName = metric ? "thickness_mm" : "thickness_in";
  const std::string lengthWords = metric ? "millimetres" : "inches";
  const py::object& length = metric ? thicknessMm : thicknessIn;
  if (!(metric ? thicknessIn : thicknessMm).is_none()) {
    throw py::type_error(std::string(metric ? "thickness_in" : "thickness_mm") +
                         " is for a shot in " + (metric ? "english" : "metric") +
                         " units; this shot's are " + (metric ? "metric" : "english") +
                         ": give " + lengthName + " (" + lengthWords +
                         ") or thickness (calibers)");
  }
  if (thickness.is_none() == length.is_none()) {
    throw py::type_error(std::string(call) + "() takes exactly one of thickness (calibers) and " +
                         lengthName + " (" + lengthWords + ")");
  }
  if (length.is_none()) return {.numbers = ReadNumbers(thickness, "thickness"), .length = false};
  return {.numbers = ReadNumbers(length, lengthName), .length = true};
}

// --------------------------------------------------------- the columns

// A row in which every value is present, to tell flag columns from
// number columns.
const nbl::TableRow& FullRow() {
  static const nbl::TableRow row = [] {
    using nbl::PlateReport;
    PlateReport report;
    for (std::optional<float> PlateReport::* field :
         {&PlateReport::energyDensityFtlbPerIn3, &PlateReport::energyDensityCos2FtlbPerIn3,
          &PlateReport::exitAngleDeg, &PlateReport::plugWeightLb, &PlateReport::plugVelocityFps,
          &PlateReport::projectileVelocityFps}) {
      report.*field = 1.0f;
    }
    return nbl::TableRow{.limits = {}, .report = report};
  }();
  return row;
}

// The table columns of nbl-table's CSV for `request` (with the report's
// when it has a velocity), in its units.
std::vector<Column> TableColumnsOf(const TableRequest& request) {
  return TableColumns(TableSet{.request = request, .tables = {}});
}

std::vector<ColumnLayout> LayoutsOf(const std::vector<Column>& columns, Units units) {
  const nbl::Table table;
  std::vector<ColumnLayout> layouts;
  for (const Column& column : columns) {
    layouts.push_back({.name = UnitName(units, column.name),
                     .flag = CellOf(column.id, table, FullRow()).kind == Cell::Kind::kFlag});
  }
  return layouts;
}

void StoreRow(CellColumns& output, const std::vector<Column>& columns, Units units,
              std::size_t flat, const nbl::Table& table, const nbl::TableRow& row) {
  for (std::size_t column = 0; column < columns.size(); ++column) {
    output.Store(column, flat,
                 InUnits(CellOf(columns[column].id, table, row), units, columns[column].quantity));
  }
}

// ------------------------------------------------------ the obliquities

// The shot prepared at each obliquity met, kept for the next elements:
// an array's obliquities are mostly few. Needs no GIL.
class PreparedByObliquity {
 public:
  struct Entry {
    std::uint64_t bits = 0;
    nbl::Result<nbl::PreparedShot> shot;
    nbl::Table table;  // the run values, for the obliquity column
  };

  explicit PreparedByObliquity(const TableRequest& request) : request_(request) {}

  const Entry& At(double obliquityDeg) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(obliquityDeg);
    if (last_ < entries_.size() && entries_[last_].bits == bits) return entries_[last_];
    for (last_ = 0; last_ < entries_.size(); ++last_) {
      if (entries_[last_].bits == bits) return entries_[last_];
    }
    // Bounded: an array of ever new obliquities keeps only the latest.
    if (entries_.size() == kMostKept) entries_.clear();
    nbl::Result<nbl::PreparedShot> shot = nbl::PrepareShot(ShotAt(request_, obliquityDeg));
    nbl::Table table;
    if (shot.ok()) table.run = shot->Run();
    entries_.push_back({.bits = bits, .shot = std::move(shot), .table = std::move(table)});
    last_ = entries_.size() - 1;
    return entries_[last_];
  }

 private:
  static constexpr std::size_t kMostKept = 64;
  const TableRequest& request_;
  std::vector<Entry> entries_;
  std::size_t last_ = 0;
};

// The obliquities of a table or an inverse, each checked by its entry's
// rule; the element named when an array's is refused.
std::vector<double> ReadObliquities(const py::object& given) {
  const NumberArgument argument = ReadNumbers(given, "obliquity");
  std::vector<double> obliquitiesDeg = ReadNumberList(argument);
  if (obliquitiesDeg.empty()) {
    throw py::value_error("obliquity must hold at least one obliquity");
  }
  for (std::size_t index = 0; index < obliquitiesDeg.size(); ++index) {
    const nbl::Result<float> kept = nbl::AcceptInput(nbl::Input::kObliquity, obliquitiesDeg[index]);
    if (kept.ok()) continue;
    if (argument.Scalar()) RaiseInputError(kept.error(), Units::kEnglish);
    RaiseInputError(kept.error(), Units::kEnglish,
                    ElementPlace{"obliquity", {static_cast<py::ssize_t>(index)}});
  }
  return obliquitiesDeg;
}

// Raises the error of a table or an inverse over the obliquities of
// `request`: an error of the shot's figures names the obliquity at which
// they fail, when there are several.
[[noreturn]] void RaiseRequestError(const nbl::InputError& error, const TableRequest& request,
                                    bool scalarObliquity) {
  const bool ofTheShot = error.input != nbl::Input::kVelocity &&
                         OptionNameOf(error.input) != std::string_view("thickness");
  if (ofTheShot && !scalarObliquity) {
    for (std::size_t index = 0; index < request.obliquitiesDeg.size(); ++index) {
      if (!nbl::PrepareShot(ShotAt(request, request.obliquitiesDeg[index])).ok()) {
        RaiseInputError(error, request.units,
                        ElementPlace{"obliquity", {static_cast<py::ssize_t>(index)}});
      }
    }
  }
  RaiseInputError(error, request.units);
}

bool ScalarArgument(const py::object& given) { return ReadNumbers(given, "obliquity").Scalar(); }

// FROM, TO and STEP of a table, calibers.
nbl::ThicknessRange ReadRange(const py::object& given) {
  constexpr std::string_view kExpected = "(from, to, step), three numbers";
  if (py::isinstance<py::str>(given) || !PySequence_Check(given.ptr()) ||
      PySequence_Size(given.ptr()) != 3) {
    RaiseTypeError("thickness", kExpected, given);
  }
  const py::sequence values = py::reinterpret_borrow<py::sequence>(given);
  return {.fromCal = ReadNumber(values[0], "thickness"),
          .toCal = ReadNumber(values[1], "thickness"),
          .stepCal = ReadNumber(values[2], "thickness")};
}

// The plates of an array loop, gathered a block at a time and stored
// column by column.
template <typename Record>
class PlateBlocks {
 public:
  PlateBlocks(const std::vector<Column>& columns, Units units, CellColumns& output)
      : columns_(columns), units_(units), output_(output) {
    records_.reserve(kBlockPlates);
  }

  void Add(const Record& record) {
    records_.push_back(record);
    if (records_.size() == kBlockPlates) Flush();
  }

  // Plates of limits() at one obliquity: a long run is stored as it is,
  // a short one gathered with its neighbours, whose obliquities differ.
  void AddRun(const LimitsRun& run)
    requires std::same_as<Record, LimitsRecord>
  {
    if (run.limits.size() < kShortestRun) {
      for (const nbl::PlateLimits& limits : run.limits) {
        Add({.limits = limits, .obliquityDeg = run.obliquityDeg});
      }
      return;
    }
    Flush();
    for (std::size_t column = 0; column < columns_.size(); ++column) {
      FillPlateColumn(columns_[column], units_, run, output_, column, first_);
    }
    first_ += run.limits.size();
  }

  void Flush() {
    for (std::size_t column = 0; column < columns_.size(); ++column) {
      FillPlateColumn(columns_[column], units_, std::span<const Record>(records_), output_,
                      column, first_);
    }
    first_ += records_.size();
    records_.clear();
  }

 private:
  static constexpr std::size_t kBlockPlates = 2048;
  static constexpr std::size_t kShortestRun = 64;
  const std::vector<Column>& columns_;
  const Units units_;
  CellColumns& output_;
  std::vector<Record> records_;
  std::size_t first_ = 0;
};

// What went wrong at one element of an array loop.
struct ElementFault {
  std::size_t flat = 0;
  const NumberArgument* argument = nullptr;
  nbl::InputError error;
};

// The thicknesses of consecutive elements at one obliquity, waiting to
// be evaluated together by the shot prepared at it.
class PendingPlates {
 public:
  explicit PendingPlates(PlateBlocks<LimitsRecord>& plates) : plates_(plates) {
    thicknessesCal_.reserve(kMostPending);
    limits_.resize(kMostPending);
  }

  // Whether `obliquityDeg` is that of the plates waiting, or of the last
  // ones evaluated.
  [[nodiscard]] bool SameObliquity(double obliquityDeg) const {
    return entry_ != nullptr && std::bit_cast<std::uint64_t>(obliquityDeg) == bits_;
  }

  // From now on, plates at `entry`'s obliquity. Requires: none waiting,
  // entry.shot ok; `entry` lives until the next Start.
  void Start(const PreparedByObliquity::Entry& entry, double obliquityDeg) {
    entry_ = &entry;
    bits_ = std::bit_cast<std::uint64_t>(obliquityDeg);
  }

  void Add(std::size_t flat, double thicknessCal) {
    if (thicknessesCal_.empty()) firstFlat_ = flat;
    thicknessesCal_.push_back(thicknessCal);
  }

  [[nodiscard]] bool Full() const { return thicknessesCal_.size() == kMostPending; }


  // Evaluates the plates waiting and hands them on; the fault of the
  // first refused plate, an element of `thicknesses`.
  std::optional<ElementFault> Evaluate(const NumberArgument& thicknesses) {
    if (thicknessesCal_.empty()) return std::nullopt;
    std::optional<ElementFault> fault =
        EvaluateFrom(thicknessesCal_.data(), thicknessesCal_.size(), firstFlat_, thicknesses);
    thicknessesCal_.clear();
    return fault;
  }

  // Evaluates the elements `firstFlat` on of `thicknesses`, all of them at
  // the obliquity of Start, read where they lie: `count` values from
  // `given`. Requires: none waiting.
  std::optional<ElementFault> EvaluateGiven(const double* given, std::size_t count,
                                            std::size_t firstFlat,
                                            const NumberArgument& thicknesses) {
    for (std::size_t done = 0; done < count; done += kMostPending) {
      const std::size_t part = std::min(kMostPending, count - done);
      if (std::optional<ElementFault> fault =
              EvaluateFrom(given + done, part, firstFlat + done, thicknesses)) {
        return fault;
      }
    }
    return std::nullopt;
  }

 private:
  std::optional<ElementFault> EvaluateFrom(const double* given, std::size_t count,
                                           std::size_t firstFlat,
                                           const NumberArgument& thicknesses) {
    const nbl::PreparedShot& shot = entry_->shot.value();
    const std::size_t evaluated = shot.EvaluateMany(given, count, limits_.data());
    plates_.AddRun({.limits = std::span<const nbl::PlateLimits>(limits_.data(), evaluated),
                    .obliquityDeg = entry_->table.run.obliquityDeg});
    if (evaluated == count) return std::nullopt;
    return ElementFault{firstFlat + evaluated, &thicknesses,
                        shot.Evaluate(given[evaluated]).error()};
  }

  static constexpr std::size_t kMostPending = 2048;
  PlateBlocks<LimitsRecord>& plates_;
  const PreparedByObliquity::Entry* entry_ = nullptr;
  std::uint64_t bits_ = 0;
  std::size_t firstFlat_ = 0;
  std::vector<double> thicknessesCal_;
  std::vector<nbl::PlateLimits> limits_;
};

[[noreturn]] void RaiseElementFault(const ElementFault& fault, const BroadcastLoop& loop,
                                    Units units) {
  if (fault.argument->Scalar()) RaiseInputError(fault.error, units);
  RaiseInputError(fault.error, units, PlaceIn(*fault.argument, loop.Shape(), fault.flat));
}

}  // namespace

TableRequest ReadShotRequest(const py::object& nose, const py::object& diameter,
                             const py::object& weight, const py::object& quality,
                             const py::object& density, const py::object& shatter,
                             const py::object& units) {
  TableRequest request;
  request.nose = ReadNose(nose);
  request.units = ReadUnits(units);
  const Units given = request.units;
  request.diameterIn = ReadShotValue(diameter, "diameter", given, Quantity::kLength);
  request.weightLb = ReadShotValue(weight, "weight", given, Quantity::kMass);
  request.plateQuality = ReadShotValue(quality, "quality", given, Quantity::kPlain);
  request.plateDensityLbPerIn3 = ReadShotValue(density, "density", given, Quantity::kDensity);
  request.shatterNormalCal = ReadShotValue(shatter, "shatter", given, Quantity::kPlain);
  return request;
}

Shot::Shot(const py::object& nose, const py::object& diameter, const py::object& weight,
           const py::object& quality, const py::object& density, const py::object& shatter,
           const py::object& units, const py::object& name)
    : request_(ReadShotRequest(nose, diameter, weight, quality, density, shatter, units)) {
  if (!name.is_none()) name_ = ReadWord(name, "name", "any text");
  const nbl::Result<nbl::PreparedShot> prepared = nbl::PrepareShot(ShotAt(request_, 0));
  if (!prepared.ok()) RaiseInputError(prepared.error(), request_.units);

  repr_ = "nbl.Shot(";
  if (name_) repr_ += "name=" + std::string(py::repr(name)) + ", ";
  repr_ += "nose=" + std::string(py::repr(nose));
  const std::pair<const char*, const py::object*> values[] = {
      {"diameter", &diameter}, {"weight", &weight}, {"quality", &quality},
      {"density", &density}, {"shatter", &shatter}};
  for (const auto& [key, value] : values) {
    if (!value->is_none()) repr_ += ", " + std::string(key) + "=" + std::string(py::repr(*value));
  }
  repr_ += ", units=" + std::string(py::repr(units)) + ")";
}

Shot::Shot(TableRequest request, std::optional<std::string> name)
    : request_(std::move(request)), name_(std::move(name)), repr_(ReprOfKept(request_, name_)) {}

std::string Shot::Repr() const { return repr_; }

py::dict Shot::Table(const py::object& thickness, const py::object& obliquity,
                     const py::object& velocity) const {
  TableRequest request = request_;
  request.obliquitiesDeg = ReadObliquities(obliquity);
  request.range = ReadRange(thickness);
  if (!velocity.is_none()) {
    request.velocityFps = ToModelVelocityFps(request.units, ReadNumber(velocity, "velocity"));
  }
  std::optional<nbl::Result<TableSet>> set;
  {
    const py::gil_scoped_release released;
    set.emplace(ComputeTables(request));
  }
  if (!set->ok()) RaiseRequestError(set->error(), request, ScalarArgument(obliquity));
  OutsideDataNote note;
  for (const double obliquityDeg : request.obliquitiesDeg) {
    note.Add(nbl::DataRange(ShotAt(request, obliquityDeg), request.range), request.units);
  }

  const std::vector<Column> columns = TableColumns(set->value());
  std::size_t rows = 0;
  for (const nbl::Table& table : set->value().tables) rows += table.rows.size();
  CellColumns output(LayoutsOf(columns, request.units), {static_cast<py::ssize_t>(rows)});
  {
    const py::gil_scoped_release released;
    std::size_t flat = 0;
    for (const nbl::Table& table : set->value().tables) {
      for (const nbl::TableRow& row : table.rows) {
        StoreRow(output, columns, request.units, flat++, table, row);
      }
    }
  }
  note.Warn(request.nose);
  return output.Finish(false);
}

// Adds what lies outside the data for plates and obliquities between
// the given ends: each input is judged alone, so the two corners say it.
void AddEnds(OutsideDataNote& note, const TableRequest& request, Extremes obliquitiesDeg,
             Extremes platesCal) {
  note.Add(nbl::DataRange(ShotAt(request, obliquitiesDeg.lowest), platesCal.lowest),
           request.units);
  note.Add(nbl::DataRange(ShotAt(request, obliquitiesDeg.highest), platesCal.highest),
           request.units);
}

// The calibers of the thinnest and thickest plates of an accepted plate
// argument, as the core keeps them: a length's are its report's.
// A nose whose data bound no plate needs no pass over them: any plate
// stands for all.
Extremes PlateEnds(const PlateArgument& plates, const nbl::PreparedShot& shot, Units units,
                   nbl::Nose nose) {
  const nbl::DataSpan bounds = nbl::DataBoundsOf(nose).plateThicknessCal;
  const double* values = plates.numbers.values.data();
  const Extremes given =
      bounds.lowest || bounds.highest
          ? ExtremesOf(values, static_cast<std::size_t>(plates.numbers.values.size()))
          : Extremes{.lowest = values[0], .highest = values[0]};
  if (!plates.length) return given;
  const auto calibers = [&](double length) {
    return static_cast<double>(
        shot.EvaluateInches(ToModelUnits(units, Quantity::kLength, length))->thicknessCal);
  };
  return {.lowest = calibers(given.lowest), .highest = calibers(given.highest)};
}

// The inputs of a call of limits() or report() that lie outside the
// data, judged once per call by the ends of its arguments. Requires:
// every element accepted, and at least one.
OutsideDataNote NoteOfPlates(const TableRequest& request, const PlateArgument& plates,
                             const NumberArgument& obliquities) {
  const Extremes obliquitiesDeg = ExtremesOf(obliquities.values.data(),
                                             static_cast<std::size_t>(obliquities.values.size()));
  const nbl::PreparedShot shot = nbl::PrepareShot(ShotAt(request, 0)).value();
  OutsideDataNote note;
  AddEnds(note, request, obliquitiesDeg,
          PlateEnds(plates, shot, request.units, request.nose));
  return note;
}

py::dict Shot::Limits(const py::object& thickness, const py::object& obliquity,
                      const py::object& thicknessIn, const py::object& thicknessMm) const {
  const Units units = request_.units;
  const PlateArgument plates = ReadPlates(thickness, thicknessIn, thicknessMm, units, "limits");
  const NumberArgument& thicknesses = plates.numbers;
  const NumberArgument obliquities = ReadNumbers(obliquity, "obliquity");
  const BroadcastLoop loop({&thicknesses, &obliquities});
  const std::vector<Column> columns = TableColumnsOf(request_);
  CellColumns output(LayoutsOf(columns, units), loop.Shape());
  std::optional<ElementFault> fault;
  std::optional<OutsideDataNote> note;
  {
    const py::gil_scoped_release released;
    PreparedByObliquity prepared(request_);
    PlateBlocks<LimitsRecord> records(columns, units, output);
    if (plates.length) {
      // Each plate in inches as the single-plate entry takes it.
      loop.Run([&](std::size_t flat, const auto& values) {
        const PreparedByObliquity::Entry& entry = prepared.At(values[1]);
        if (!entry.shot.ok()) {
          fault = ElementFault{flat, &obliquities, entry.shot.error()};
          return false;
        }
        const nbl::Result<nbl::PlateLimits> limits =
            entry.shot->EvaluateInches(ToModelUnits(units, Quantity::kLength, values[0]));
        if (!limits.ok()) {
          fault = ElementFault{flat, &thicknesses, limits.error()};
          return false;
        }
        records.Add({.limits = limits.value(), .obliquityDeg = entry.table.run.obliquityDeg});
        return true;
      });
    } else {
      PendingPlates pending(records);
      const double* given = loop.ContiguousValues(0);
      if (given != nullptr && obliquities.Scalar() && loop.Size() > 0) {
        // One obliquity for plates that lie one after another: read where
        // they are, a block at a time.
        const double obliquityDeg = *obliquities.values.data();
        const PreparedByObliquity::Entry& entry = prepared.At(obliquityDeg);
        if (!entry.shot.ok()) {
          fault = ElementFault{0, &obliquities, entry.shot.error()};
        } else {
          pending.Start(entry, obliquityDeg);
          fault = pending.EvaluateGiven(given, loop.Size(), 0, thicknesses);
        }
      } else {
        loop.Run([&](std::size_t flat, const auto& values) {
          // The plates met at one obliquity go to the core together; those
          // waiting are evaluated before another obliquity is prepared.
          if (!pending.SameObliquity(values[1])) {
            fault = pending.Evaluate(thicknesses);
            if (fault) return false;
            const PreparedByObliquity::Entry& entry = prepared.At(values[1]);
            if (!entry.shot.ok()) {
              fault = ElementFault{flat, &obliquities, entry.shot.error()};
              return false;
            }
            pending.Start(entry, values[1]);
          }
          pending.Add(flat, values[0]);
          if (pending.Full()) fault = pending.Evaluate(thicknesses);
          return !fault;
        });
      }
      if (!fault) fault = pending.Evaluate(thicknesses);
    }
    records.Flush();
    if (!fault && loop.Size() > 0) note = NoteOfPlates(request_, plates, obliquities);
  }
  if (fault) RaiseElementFault(*fault, loop, units);
  if (note) note->Warn(request_.nose);
  return output.Finish(loop.Scalar());
}

py::dict Shot::Report(const py::object& thickness, const py::object& velocity,
                      const py::object& obliquity, const py::object& thicknessIn,
                      const py::object& thicknessMm) const {
  const Units units = request_.units;
  const PlateArgument plates = ReadPlates(thickness, thicknessIn, thicknessMm, units, "report");
  if (velocity.is_none()) throw py::type_error("report() needs a velocity");
  const NumberArgument& thicknesses = plates.numbers;
  const NumberArgument velocities = ReadNumbers(velocity, "velocity");
  const NumberArgument obliquities = ReadNumbers(obliquity, "obliquity");
  const BroadcastLoop loop({&thicknesses, &velocities, &obliquities});
  TableRequest withVelocity = request_;
  withVelocity.velocityFps = 0;  // any: the report's columns follow
  const std::vector<Column> columns = TableColumnsOf(withVelocity);
  CellColumns output(LayoutsOf(columns, units), loop.Shape());
  std::optional<ElementFault> fault;
  std::optional<OutsideDataNote> note;
  {
    const py::gil_scoped_release released;
    PreparedByObliquity prepared(request_);
    PlateBlocks<ReportRecord> records(columns, units, output);
    loop.Run([&](std::size_t flat, const auto& values) {
      const PreparedByObliquity::Entry& entry = prepared.At(values[2]);
      if (!entry.shot.ok()) {
        fault = ElementFault{flat, &obliquities, entry.shot.error()};
        return false;
      }
      const double velocityFps = ToModelVelocityFps(units, values[1]);
      const nbl::Result<nbl::PlateReport> report =
          plates.length ? entry.shot->ReportInches(
                              ToModelUnits(units, Quantity::kLength, values[0]), velocityFps)
                        : entry.shot->Report(values[0], velocityFps);
      if (!report.ok()) {
        const bool ofVelocity = report.error().input == nbl::Input::kVelocity;
        fault = ElementFault{flat, ofVelocity ? &velocities : &thicknesses, report.error()};
        return false;
      }
      records.Add({.report = report.value(), .obliquityDeg = entry.table.run.obliquityDeg});
      return true;
    });
    records.Flush();
    if (!fault && loop.Size() > 0) note = NoteOfPlates(request_, plates, obliquities);
  }
  if (fault) RaiseElementFault(*fault, loop, units);
  if (note) note->Warn(request_.nose);
  return output.Finish(loop.Scalar());
}

py::dict Shot::PerforatedBy(const py::object& velocity, const py::object& obliquity) const {
  TableRequest request = request_;
  request.perforatedByFps = ToModelVelocityFps(request.units, ReadNumber(velocity, "velocity"));
  request.obliquitiesDeg = ReadObliquities(obliquity);
  std::optional<nbl::Result<PerforationSet>> set;
  {
    const py::gil_scoped_release released;
    set.emplace(ComputePerforation(request));
  }
  const bool scalar = ScalarArgument(obliquity);
  if (!set->ok()) RaiseRequestError(set->error(), request, scalar);

  // An answer in which every plate is present, to tell flags from numbers.
  const nbl::GridPlate plate;
  const ObliquityAnswer full{.run = {},
                             .answer = {.velocityFps = 0,
                                        .thickestPerforated = plate,
                                        .thinnestStopping = plate,
                                        .perforatedAgain = plate}};
  const std::vector<PerforationColumn> columns = PerforationColumns();
  std::vector<ColumnLayout> layouts;
  for (const PerforationColumn& column : columns) {
    layouts.push_back({.name = UnitName(request.units, column.name),
                     .flag = column.value(full).kind == Cell::Kind::kFlag});
  }
  const std::vector<ObliquityAnswer>& answers = set->value().answers;
  // The answer's numbers are those of its plates: judge them.
  OutsideDataNote note;
  for (std::size_t index = 0; index < answers.size(); ++index) {
    const nbl::ShotAndPlate shot = ShotAt(request, request.obliquitiesDeg[index]);
    note.Add(nbl::DataRange(shot), request.units);
    for (const std::optional<nbl::GridPlate>& answerPlate :
         {answers[index].answer.thickestPerforated, answers[index].answer.thinnestStopping}) {
      if (answerPlate) note.Add(nbl::DataRange(shot, answerPlate->thicknessCal), request.units);
    }
  }
  CellColumns output(std::move(layouts),
                     scalar ? std::vector<py::ssize_t>{}
                            : std::vector<py::ssize_t>{static_cast<py::ssize_t>(answers.size())});
  for (std::size_t row = 0; row < answers.size(); ++row) {
    for (std::size_t column = 0; column < columns.size(); ++column) {
      output.Store(column, row,
                   InUnits(columns[column].value(answers[row]), request.units,
                           columns[column].quantity));
    }
  }
  note.Warn(request.nose);
  return output.Finish(scalar);
}
