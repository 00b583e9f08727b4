// The calculator core: the Navy Ballistic Limit (NBL) of a steel AP shot
// with a flat nose against a plate at obliquity, computed by the same code,
// to the same last digit, as the dialogues of corvane (full flat nose) and
// tessary (tapered flat nose). It answers four questions: the limits of one
// plate, a table of plates, the single-plate report at a striking velocity
// (a plate in calibers, or in inches as the dialogue's single-plate entry
// takes it), and which plates a striking velocity perforates; and it says
// which inputs lie outside the data each model rests on. It writes
// nothing, reads nothing and needs no terminal. Needs C++17.
//
// Units are the model's: inches, pounds, pounds per cubic inch,
// feet/second, degrees, and calibers (plate thickness / diameter). Inputs
// are doubles, checked and stored in single precision exactly as the
// dialogue's entry for each value does. Results are single-precision
// values, rounded as the dialogue prints them, always finite.
//
// Checks come in this order, and the first bad input is the one named:
// the nose; diameter, weight, plate quality, plate density, shatter
// thickness and obliquity, each by its entry's rule, the diameter also by
// the nose's model range (below it the size scale factor is positive);
// then whether the shot's figures stay computable (every one finite in
// single precision, none lost to 0 by rounding), judged input by input in
// the same order with the inputs not yet judged at their defaults; then
// the plate, or FROM, TO and STEP; then the velocity; last, each report's
// figures. A bad input gives an InputError with its kind and a message
// naming the input and its real limit, and nothing is computed from it.
//
// Threads: every function and every const PreparedShot may be called from
// any number of threads at once; nothing is shared but tables built once.
// The first call of the process builds the two models' tables (a few
// microseconds). Calls allocate only what they return or keep: a Table's
// rows, DataRange's list, an error's message, and a PreparedShot's shared
// state (which the one-call questions, EvaluatePlate and the rest, make
// afresh each time; a PreparedShot's own Evaluate, EvaluateMany, Report,
// EvaluateInches and ReportInches allocate nothing unless they refuse).
// Views returned by InputName and AcceptedRange point to
// static storage and live as long as the program.
// Throws: std::bad_alloc when memory runs out, and BadResultAccess when a
// value is read from a Result that holds an error; nothing else.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// The version of this interface: the major number changes when a program
// built against an older one may no longer build or link.
#define NBL_CORE_VERSION_MAJOR 1
#define NBL_CORE_VERSION_MINOR 2
#define NBL_CORE_VERSION_PATCH 0

// What a shared build of the library exports: the names below, and no
// other (its internals are hidden).
#if defined(__GNUC__)
#define NBL_CORE_API __attribute__((visibility("default")))
#else
#define NBL_CORE_API
#endif

namespace nbl {

// The version of the library linked, "1.2.0": compare with the macros to
// see that header and library agree.
[[nodiscard]] NBL_CORE_API std::string_view Version();

// The highest NBL the dialogue shows as a number, in feet/second: above it
// the report says that no penetration is possible.
inline constexpr float kNblCeilingFps = 3500;

// The highest striking velocity a shot takes, feet/second: a velocity is a
// whole number from 1 to this.
inline constexpr float kMaximumStrikingVelocityFps = 3500;

// The highest obliquity, degrees from the plate normal: an obliquity is
// from 0 to this.
inline constexpr float kMaximumObliquityDeg = 80;

enum class Nose {
  kFullFlat,     // flat over the full width, as corvane
  kTaperedFlat,  // a flat face 0.85 caliber wide on a cone, as tessary
};

// The shot and the plate. The positive inputs have no upper limit of
// their own: the shot's figures set it (see InputError).
struct ShotAndPlate {
  // Default: full flat.
  Nose nose = Nose::kFullFlat;
  // Inches, greater than 0. Default: 3.
  double diameterIn = 3;
  // Total weight, pounds, greater than 0. Default: 13.
  double weightLb = 13;
  // QA, multiplies the STS limit; greater than 0. Default: 1.
  double plateQuality = 1;
  // Pounds per cubic inch, greater than 0. Default: 0.2833 (steel).
  double plateDensityLbPerIn3 = 0.2833;
  // The plate thickness that shatters the projectile at right angles,
  // calibers, greater than 0. Default (left empty): the nose's, 0.8 full
  // flat, 1.1073 tapered flat.
  std::optional<double> shatterNormalCal;
  // From the plate normal, degrees, 0 to 80. Default: 0.
  double obliquityDeg = 0;
};

// The dialogue's initial values for the nose: diameter 3, weight 13,
// quality 1, density 0.2833, obliquity 0, and shatter thickness 0.8
// (full flat) or 1.1073 (tapered flat), given.
[[nodiscard]] NBL_CORE_API ShotAndPlate DefaultShotAndPlate(Nose nose);

// Plates of a table: FROM to TO by STEP, the last plate exactly TO.
struct ThicknessRange {
  // Calibers, 0 to 2, rounded to 0.001. Default: 0.
  double fromCal = 0;
  // Calibers, FROM + 0.001 to 6, rounded to 0.001 before the test.
  // Default: 1.
  double toCal = 1;
  // Calibers, 0.001 to TO - FROM, rounded to 0.001. Default: 0.001.
  double stepCal = 0.001;
};

// Every checked input, by name.
enum class Input {
  kNose,
  kDiameter, kWeight, kPlateQuality, kPlateDensity, kShatterNormal, kObliquity,
  kPlateThickness,  // one plate: calibers, 0.001 to 6, rounded to 0.001
  kRangeFrom, kRangeTo, kRangeStep,
  kVelocity,        // feet/second, a whole number from 1 to 3500
  // One plate in inches: rounded to 0.001, then 0.001 to 6 calibers of
  // the diameter, as the dialogue's single-plate entry takes it.
  kPlateThicknessIn,
};

// Why an input was refused.
enum class ErrorKind {
  kNone,                     // no error: what error() of an ok Result holds
  kNotANumber,               // NaN
  kOutOfRange,               // outside the input's accepted range
  kNotWholeNumber,           // a velocity with a fraction
  kBeyondComputableRange,    // its figures overflow single precision or vanish
  kUnknownInput,             // an Input or Nose that is not one of the enum's
  // A diameter at or above which the nose's size scale factor is 0 or
  // negative, and with it every limit: full flat 1 - 0.45 ln(D / 3), from
  // about 27.68 inches; tapered flat (1 - 0.04 ln(D / 3))^0.5, from 3 e^25.
  kBeyondModelRange,
};

struct InputError {
  Input input = Input::kNose;
  ErrorKind kind = ErrorKind::kNone;
  // One line naming the input, its value and its real limit:
  //   "diameter 0 is out of range (accepted: inches, greater than 0)"
  //   "diameter 1e+09 is too large: its figures overflow (accepted: inches,
  //    at least 8.333333e-05 and at most 1.4149013e+08)" (tapered flat)
  //   "diameter 152 is beyond the model's range: the full flat nose's size
  //    scale factor is not positive there (accepted: inches, greater than 0
  //    and at most 27.683443)"
  // where a computed limit holds for the shot's other inputs. Empty for
  // kNone.
  std::string message;
  // The message's parts, for a front end that words it in other units:
  // the value given in the model's unit (NaN where it was not a number),
  // what is wrong with it ("is out of range", "is too large: its figures
  // overflow") and what the input accepts ("inches, greater than 0"). The
  // message is InputName(input), the value, the problem, and the accepted
  // range in parentheses.
  double value = 0;
  std::string problem;
  std::string accepted;
  // For kBeyondComputableRange of a shot's input: the least and the
  // greatest computable value in the model's unit, while the inputs
  // checked before it keep their values and the later ones their defaults.
  // For kBeyondModelRange: highest alone, the largest diameter in the
  // model's range (its lower limit is the entry's, greater than 0), which
  // the accepted text reads as "inches, greater than 0 and at most H".
  std::optional<double> lowest;
  std::optional<double> highest;
};

// What reading the value of a Result that holds an error throws; what()
// is the error's message.
class NBL_CORE_API BadResultAccess : public std::logic_error {
 public:
  explicit BadResultAccess(InputError error)
      : std::logic_error(error.message), error_(std::move(error)) {}
  [[nodiscard]] const InputError& error() const noexcept { return error_; }

 private:
  InputError error_;
};

// "diameter", "plate quality", "thickness FROM", ...; "unknown input" for
// a value outside the enum.
[[nodiscard]] NBL_CORE_API std::string_view InputName(Input input);
// The range an input's entry accepts alone: "inches, greater than 0",
// "degrees, 0 to 80", ...; empty for a value outside the enum. A shot's
// figures may narrow it; the error's message then says how far.
[[nodiscard]] NBL_CORE_API std::string_view AcceptedRange(Input input);

// A value, or the error of the first bad input, in the shape of
// std::expected<T, InputError>. Reading the value of an error throws
// BadResultAccess; nothing reads as a made-up value.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(InputError error) : state_(std::in_place_index<1>, std::move(error)) {}

  [[nodiscard]] bool ok() const noexcept { return state_.index() == 0; }
  [[nodiscard]] bool has_value() const noexcept { return ok(); }
  explicit operator bool() const noexcept { return ok(); }

  // The value; throws BadResultAccess when there is none.
  [[nodiscard]] const T& value() const& { return Checked(); }
  [[nodiscard]] T& value() & { return Checked(); }
  // The value moved out of a result that is no longer needed.
  [[nodiscard]] T&& value() && { return std::move(Checked()); }
  // As value(), checked too: they throw rather than read nothing.
  [[nodiscard]] const T& operator*() const& { return Checked(); }
  [[nodiscard]] T& operator*() & { return Checked(); }
  [[nodiscard]] T&& operator*() && { return std::move(Checked()); }
  [[nodiscard]] const T* operator->() const { return &Checked(); }
  [[nodiscard]] T* operator->() { return &Checked(); }

  // The value, or `otherwise` when there is none.
  template <typename U>
  [[nodiscard]] T value_or(U&& otherwise) const& {
    return ok() ? std::get<0>(state_) : static_cast<T>(std::forward<U>(otherwise));
  }

  // The error; for an ok result, an InputError of kind kNone with an
  // empty message.
  [[nodiscard]] const InputError& error() const noexcept {
    static const InputError kNoError{};
    return ok() ? kNoError : std::get<1>(state_);
  }

 private:
  const T& Checked() const {
    if (!ok()) throw BadResultAccess(std::get<1>(state_));
    return std::get<0>(state_);
  }
  T& Checked() {
    if (!ok()) throw BadResultAccess(std::get<1>(state_));
    return std::get<0>(state_);
  }

  std::variant<T, InputError> state_;
};

// One number input alone, checked as its entry checks it: the value the
// model keeps. FROM, TO and STEP are checked against the rest of `range`.
// The nose is not a number: Input::kNose, like any value outside the enum,
// gives an error of kind kUnknownInput. Whether a value keeps a whole
// shot's figures computable depends on the other inputs, and the range of
// the diameter on the nose; PrepareShot judges both.
[[nodiscard]] NBL_CORE_API Result<float> AcceptInput(Input input, double value,
                                                     const ThicknessRange& range = {});

// Whether AcceptInput(input, value, range) gives a value, without forming
// its Result: for a caller that checks many values and asks AcceptInput
// for the error only of a value refused. Allocates nothing.
[[nodiscard]] NBL_CORE_API bool Accepts(Input input, double value,
                                        const ThicknessRange& range = {});

// The limits of one plate, as a row of the dialogue's thickness table.
struct PlateLimits {
  float thicknessCal = 0;  // a multiple of 0.001
  float thicknessIn = 0;   // calibers x diameter, rounded to 0.001
  float nblActualFps = 0;  // user's quality and shatter thickness, whole
  float nblStsFps = 0;     // reference STS plate, default shatter thickness
  bool shattered = false;     // the projectile shatters: NBL(Actual) doubled
  bool stsShattered = false;  // the STS plate shattered it here or thinner
  bool aboveCeilingActual = false;  // NBL(Actual) above 3500 feet/second
  bool aboveCeilingSts = false;     // NBL(STS Default) above 3500
};

// The values of a run: the inputs as the model keeps them, and what is
// derived from them.
struct RunValues {
  float diameterIn = 0;
  float weightLb = 0;
  float plateQuality = 0;
  float plateDensityLbPerIn3 = 0;
  float shatterNormalCal = 0;
  float obliquityDeg = 0;
  float shatterThicknessCal = 0;  // at this obliquity; 0.001 (tapered 0.0001)
  float shatterThicknessIn = 0;   // to 0.001
  float weightPerDiameterCubed = 0;  // W/D^3, pounds per cubic inch
};

// The single-plate report of the dialogue at a striking velocity.
struct PlateReport {
  PlateLimits limits;
  float velocityFps = 0;
  // NBL(Actual) above 3500: "no penetration possible", nothing else follows.
  bool aboveCeiling = false;
  // Absent above the ceiling. Foot-pounds per cubic inch, whole.
  std::optional<float> energyDensityFtlbPerIn3;
  std::optional<float> energyDensityCos2FtlbPerIn3;  // times COS(OB)^2
  // The velocity reaches NBL(Actual), which is at most 3500.
  bool hole = false;
  // Only with a hole. Exit angle to 0.01 degree, plug weight to 0.001
  // pound, velocities whole feet/second along the exit angle; the
  // projectile's is negative when it rebounds.
  std::optional<float> exitAngleDeg;
  std::optional<float> plugWeightLb;
  std::optional<float> plugVelocityFps;
  std::optional<float> projectileVelocityFps;
};

struct TableRow {
  PlateLimits limits;
  // With a velocity, for every plate thicker than 0 calibers.
  std::optional<PlateReport> report;
};

// One multi-plate run of the dialogue, without its stop at 3500: every
// plate from FROM to TO. A plate of 0 calibers is not evaluated and shows
// both limits as 0, as the dialogue's table does.
struct Table {
  RunValues run;
  std::vector<TableRow> rows;
};

// Plates of the inverse's grid: 0.001 to 6 calibers by 0.001.
struct GridPlate {
  float thicknessCal = 0;
  float thicknessIn = 0;
  float nblActualFps = 0;
};

// Which grid plates a striking velocity perforates. A plate is perforated
// when the velocity reaches its NBL(Actual) and that NBL is at most 3500.
struct PerforationAnswer {
  float velocityFps = 0;
  // The thickest T such that every plate from 0.001 caliber up to T is
  // perforated; absent when even 0.001 caliber stops the shot.
  std::optional<GridPlate> thickestPerforated;
  // The next plate, the thinnest that stops the shot; absent when every
  // plate up to 6 calibers is perforated.
  std::optional<GridPlate> thinnestStopping;
  // The first plate beyond thinnestStopping that is perforated again (the
  // NBL is not monotone over every input range); absent when none is.
  std::optional<GridPlate> perforatedAgain;
};

namespace detail {
struct PreparedState;
}  // namespace detail

struct OutsideData;  // where the data end, below

// A shot checked once, for many plates: what PrepareShot checked and
// derived, so each plate costs about what the model costs. Copies share
// the same state, which never changes; a PreparedShot may be used from
// any number of threads at once.
class NBL_CORE_API PreparedShot {
 public:
  // The limits of one plate of `thicknessCal` calibers (0.001 to 6,
  // rounded to 0.001), as the first row of a table that starts at it.
  [[nodiscard]] Result<PlateLimits> Evaluate(double thicknessCal) const;

  // The limits of `count` plates at once: limits[i] as Evaluate gives it
  // for thicknessesCal[i] (calibers, 0.001 to 6, rounded to 0.001), with
  // the work that is the same for every plate done once, so a plate costs
  // what a table's plate costs. Stops at the first plate Evaluate would
  // refuse. Returns how many plates were evaluated: `count` when every
  // one is accepted, otherwise the index of the refused plate, whose
  // error Evaluate(thicknessesCal[index]) gives; limits[index] and after
  // are left as they were. Requires: both arrays hold `count` elements
  // (none when count is 0).
  [[nodiscard]] std::size_t EvaluateMany(const double* thicknessesCal, std::size_t count,
                                         PlateLimits* limits) const;

  // The single-plate report of that plate at `velocityFps` (feet/second, a
  // whole number from 1 to 3500). Checks the plate, then the velocity,
  // then the report's figures: a plate whose report would overflow, or
  // whose thickness rounds to 0 inches under a nonzero limit, is refused
  // (kBeyondComputableRange) with the plates whose reports are computable.
  [[nodiscard]] Result<PlateReport> Report(double thicknessCal, double velocityFps) const;

  // The limits and the report of one plate given in inches, exactly as the
  // dialogue's single-plate entry takes it: `thicknessIn` is rounded to
  // 0.001 inch and must then lie from 0.001 to 6 calibers of the diameter
  // (else Input::kPlateThicknessIn, kOutOfRange, with the thinnest and
  // thickest accepted plate in lowest and highest); the calibers are
  // RoundThousandth(T / D); the report reads the rounded inches, so
  // limits.thicknessIn is T itself, not calibers x diameter. Every figure
  // equals the dialogue's single-plate report for the same typed
  // thickness. The velocity and the report's figures are checked as by
  // Report.
  [[nodiscard]] Result<PlateLimits> EvaluateInches(double thicknessIn) const;
  [[nodiscard]] Result<PlateReport> ReportInches(double thicknessIn, double velocityFps) const;

  // The inputs as the model keeps them, and what is derived from them.
  [[nodiscard]] const RunValues& Run() const;

  // What DataRange gives for the shot prepared here, without checking
  // the shot again: its inputs outside the data; with a plate or a
  // table's range, those too, the plate or range checked as DataRange
  // checks it.
  [[nodiscard]] std::vector<OutsideData> OutsideOfData() const;
  [[nodiscard]] Result<std::vector<OutsideData>> OutsideOfData(double thicknessCal) const;
  [[nodiscard]] Result<std::vector<OutsideData>> OutsideOfData(const ThicknessRange& range) const;

 private:
  friend Result<PreparedShot> PrepareShot(const ShotAndPlate& shot);
  explicit PreparedShot(std::shared_ptr<const detail::PreparedState> state)
      : state_(std::move(state)) {}

  std::shared_ptr<const detail::PreparedState> state_;
};

// Checks the shot (the nose and the six inputs, then its figures) once.
// A diameter held in single precision is first judged against the nose's
// model range: at or above the first diameter whose size scale factor is
// not positive it is refused as kBeyondModelRange, with the largest
// diameter inside. A shot is computable when every figure of every plate
// from 0.001 to 6 calibers is finite in single precision and none is lost to 0 by
// rounding: each positive input and W/D^3 a normal single-precision
// number, the shatter thickness at obliquity not rounded to 0, the
// thickest plate not rounded to 0 inches, the tapered nose's size scaling
// real (diameter at most 3 e^25 inches). The first input, in the order of
// checking, that breaks this is named with kind kBeyondComputableRange and
// the range in which it keeps the figures computable, the inputs after it
// at their defaults.
[[nodiscard]] NBL_CORE_API Result<PreparedShot> PrepareShot(const ShotAndPlate& shot);

// The checks of PrepareShot alone, for a caller that asks only whether a
// shot is accepted (the shots of a list, each checked before any is
// computed): the error PrepareShot gives, the same input, kind and
// message, or nothing. It keeps nothing, and allocates only an error.
[[nodiscard]] NBL_CORE_API std::optional<InputError> CheckShot(const ShotAndPlate& shot);

// The limits of one plate of `thicknessCal` calibers, as the first row of
// a table that starts at it: PrepareShot(shot), then Evaluate.
[[nodiscard]] NBL_CORE_API Result<PlateLimits> EvaluatePlate(const ShotAndPlate& shot,
                                                           double thicknessCal);

// The table from range.fromCal to range.toCal by range.stepCal, with the
// dialogue's thickness advance; with a velocity, each plate's report too.
// A report whose figures are not computable refuses the table, naming
// FROM (a plate too thin) or TO (too thick).
[[nodiscard]] NBL_CORE_API Result<Table> ComputeTable(const ShotAndPlate& shot,
                                                      const ThicknessRange& range,
                                                      std::optional<double> velocityFps = {});

// Where the run of a table stands before one of its rows: the row's plate
// and what the plates before it carry to it. A table's plates follow one
// another by the thickness advance, and the STS plate's shatter marker,
// once set, stays set for the rest of the run, so a part of a table
// cannot start from its plate alone.
struct TablePlace {
  std::size_t row = 0;              // 0 for the table's first plate
  float thicknessCal = 0;           // the row's plate, a multiple of 0.001
  float previousThicknessCal = 0;   // the plate of the row before; 0 for row 0
  bool stsShattered = false;  // a plate before the row shattered the shot on STS
};

// The places of the rows 0, rowsApart, 2 x rowsApart, ... of
// ComputeTable(shot, range), in order, and the table's row count, found by
// one pass of the thickness advance alone (a few nanoseconds a plate) and
// one evaluation of the model per place. Checks the shot and the range as
// ComputeTable does. rowsApart 0 is taken as 1.
struct TableParts {
  std::size_t rowCount = 0;
  std::vector<TablePlace> starts;
};
[[nodiscard]] NBL_CORE_API Result<TableParts> FindTableParts(const ShotAndPlate& shot,
                                                             const ThicknessRange& range,
                                                             std::size_t rowsApart);
// The same from the parts another shot's table over the same range was
// given (the plates of a range are the same for every shot): only the
// STS marker, one evaluation of the model per place, is found again. A
// place that is no plate of the range is refused as FROM out of range.
[[nodiscard]] NBL_CORE_API Result<TableParts> FindTableParts(const ShotAndPlate& shot,
                                                             const ThicknessRange& range,
                                                             const TableParts& sameRange);

// The rows start.row to start.row + rowCount - 1 of ComputeTable(shot,
// range, velocityFps) (fewer at the table's end), each the same to the
// last bit, run from `start` as the whole table's run reaches it; `run`
// as the whole table's. A report whose figures are not computable refuses
// the part as it refuses the table. Requires: `start` one of the places
// FindTableParts gives for the same shot and range; a plate outside the
// range is refused as FROM out of range.
[[nodiscard]] NBL_CORE_API Result<Table> ComputeTablePart(const ShotAndPlate& shot,
                                                          const ThicknessRange& range,
                                                          std::optional<double> velocityFps,
                                                          const TablePlace& start,
                                                          std::size_t rowCount);

// The single-plate report for a plate of `thicknessCal` calibers:
// PrepareShot(shot), then Report.
[[nodiscard]] NBL_CORE_API Result<PlateReport> ReportPlate(const ShotAndPlate& shot,
                                                           double thicknessCal,
                                                           double velocityFps);

// The limits of one plate of `thicknessIn` inches, taken as the dialogue's
// single-plate entry takes it: PrepareShot(shot), then EvaluateInches.
[[nodiscard]] NBL_CORE_API Result<PlateLimits> EvaluatePlateInches(const ShotAndPlate& shot,
                                                                 double thicknessIn);

// The dialogue's single-plate report for a plate typed as `thicknessIn`
// inches: PrepareShot(shot), then ReportInches.
[[nodiscard]] NBL_CORE_API Result<PlateReport> ReportPlateInches(const ShotAndPlate& shot,
                                                                 double thicknessIn,
                                                                 double velocityFps);

// The inverse: which plates of the grid `velocityFps` perforates.
[[nodiscard]] NBL_CORE_API Result<PerforationAnswer> FindPerforatedPlates(
    const ShotAndPlate& shot, double velocityFps);

// The run values of `shot` alone (inputs kept and derived).
[[nodiscard]] NBL_CORE_API Result<RunValues> ComputeRunValues(const ShotAndPlate& shot);

// ------------------------------------------------ where the data end
//
// Each model rests on a few trials; outside them its numbers are
// extrapolated. These say where, without changing any number.

// A range of one input that a model's data cover, in the model's unit;
// an end left empty is not bounded by the data. lowest == highest: the
// data hold that one value.
struct DataSpan {
  std::optional<float> lowest;
  std::optional<float> highest;
};

// The data a nose's model was fitted to.
//   full flat: 20 mm (0.7874-inch) shot of 0.4343 lb on a modern steel and
//     WWII 3-inch shot of 10 to 15 lb on STS up to 60 degrees: diameter
//     0.7874 to 3 inches, W/D^3 0.37037 (10 lb on 3 inches) to 0.88962
//     (the 20 mm shot), obliquity 0 to 60; no plate bound is stated.
//   tapered flat: one 13-lb, 3-inch shot on 0.6- to 2-inch plates from 0
//     to 75 degrees: diameter 3, W/D^3 0.4814815 (13 / 27), plates 0.2 to
//     0.67 caliber, obliquity 0 to 75.
// A value outside the enum gets the full flat nose's.
struct DataBounds {
  DataSpan diameterIn;
  DataSpan weightPerDiameterCubed;  // W/D^3, pounds per cubic inch
  DataSpan obliquityDeg;
  DataSpan plateThicknessCal;
};
[[nodiscard]] NBL_CORE_API DataBounds DataBoundsOf(Nose nose);

// One input that lies outside the data of the shot's model.
struct OutsideData {
  // kDiameter, kWeight, kObliquity; kPlateThickness for a plate; kRangeFrom
  // or kRangeTo for a table whose thinnest or thickest plates lie outside.
  Input input = Input::kDiameter;
  // As the model keeps it: inches, pounds, degrees, calibers.
  float value = 0;
  // The data's range of it, in the same unit. A weight is judged by its
  // W/D^3, so its range is given in pounds at the shot's diameter.
  DataSpan data;
};

// Which inputs of `shot` lie outside its model's data, in the order of
// checking; empty when all lie inside. The shot is checked as PrepareShot
// checks it, and its error comes first. A value is inside when, as the
// model keeps it in single precision, it lies within the span, ends
// included: a tapered shot of 3 inches and 13 pounds is inside, one of
// 3.001 inches or 13.01 pounds is not.
[[nodiscard]] NBL_CORE_API Result<std::vector<OutsideData>> DataRange(const ShotAndPlate& shot);
// The same, and the plate of `thicknessCal` calibers, checked as Evaluate
// checks it. For a plate given in inches, pass the calibers of its
// report (limits.thicknessCal).
[[nodiscard]] NBL_CORE_API Result<std::vector<OutsideData>> DataRange(const ShotAndPlate& shot,
                                                                      double thicknessCal);
// The same, and the plates of a table, checked as ComputeTable checks the
// range: FROM named when it lies outside the data's plates, TO likewise.
// The plates between are inside unless both ends lie on the same side.
[[nodiscard]] NBL_CORE_API Result<std::vector<OutsideData>> DataRange(
    const ShotAndPlate& shot, const ThicknessRange& range);

}  // namespace nbl
