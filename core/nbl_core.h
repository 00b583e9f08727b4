// The calculator core: the Navy Ballistic Limit (NBL) of a steel AP shot
// with a flat nose against a plate at obliquity, computed by the same code,
// to the same last digit, as the dialogues of corvane (full flat nose) and
// tessary (tapered flat nose). It answers four questions: the limits of one
// plate, a table of plates, the single-plate report at a striking velocity,
// and which plates a striking velocity perforates. It writes nothing, reads
// nothing, needs no terminal and throws nothing.
//
// Units are the model's: inches, pounds, pounds per cubic inch,
// feet/second, degrees, and calibers (plate thickness / diameter). Inputs
// are doubles, checked and stored in single precision exactly as the
// dialogue's entry for each value does; a bad input gives an InputError
// naming it and its accepted range, and nothing is computed from it.
// Results are single-precision values, rounded as the dialogue prints them.
// They are finite except at absurd accepted inputs (a diameter or weight
// near the single-precision limit), where a value may be an infinity;
// never NaN.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nbl {

// The highest NBL the dialogue shows as a number, in feet/second: above it
// the report says that no penetration is possible.
inline constexpr float kNblCeilingFps = 3500;

enum class Nose {
  kFullFlat,     // flat over the full width, as corvane
  kTaperedFlat,  // a flat face 0.85 caliber wide on a cone, as tessary
};

// The shot and the plate.
struct ShotAndPlate {
  Nose nose = Nose::kFullFlat;
  double diameterIn = 3;                 // greater than 0
  double weightLb = 13;                  // total weight, greater than 0
  double plateQuality = 1;               // QA, multiplies the STS limit; greater than 0
  double plateDensityLbPerIn3 = 0.2833;  // greater than 0
  double shatterNormalCal = 0.8;         // right-angles shatter thickness, greater than 0
  double obliquityDeg = 0;               // from the plate normal, 0 to 80
};

// The dialogue's initial values for the nose: diameter 3, weight 13,
// quality 1, density 0.2833, obliquity 0, and shatter thickness 0.8
// (full flat) or 1.1073 (tapered flat).
[[nodiscard]] ShotAndPlate DefaultShotAndPlate(Nose nose);

// Plates of a table: FROM to TO by STEP, the last plate exactly TO.
struct ThicknessRange {
  double fromCal = 0;      // 0 to 2, rounded to 0.001
  double toCal = 1;        // FROM + 0.001 to 6, rounded to 0.001 before the test
  double stepCal = 0.001;  // 0.001 to TO - FROM, rounded to 0.001
};

// Every checked input, by name.
enum class Input {
  kNose,
  kDiameter, kWeight, kPlateQuality, kPlateDensity, kShatterNormal, kObliquity,
  kPlateThickness,  // one plate: calibers, 0.001 to 6, rounded to 0.001
  kRangeFrom, kRangeTo, kRangeStep,
  kVelocity,        // feet/second, a whole number from 1 to 3500
};

struct InputError {
  Input input = Input::kDiameter;
  // One line: "diameter 0 is out of range (accepted: inches, greater than 0)".
  std::string message;
};

// "diameter", "plate quality", "thickness FROM", ...
[[nodiscard]] std::string_view InputName(Input input);
// "inches, greater than 0", "degrees, 0 to 80", ...
[[nodiscard]] std::string_view AcceptedRange(Input input);

// A value, or the error of the first bad input. value() of an error is a
// value-initialised T, never garbage.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(InputError error) : error_(std::move(error)) {}

  [[nodiscard]] bool ok() const { return !error_; }
  [[nodiscard]] const T& value() const& { return value_; }
  // The value moved out of a result that is no longer needed.
  [[nodiscard]] T&& value() && { return std::move(value_); }
  // Requires: !ok().
  [[nodiscard]] const InputError& error() const { return *error_; }

 private:
  T value_{};
  std::optional<InputError> error_;
};

// One input alone, checked as its entry checks it: the value the model
// keeps. FROM, TO and STEP are checked against the rest of `range`.
[[nodiscard]] Result<float> AcceptInput(Input input, double value,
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

// The limits of one plate of `thicknessCal` calibers, as the first row of
// a table that starts at it.
[[nodiscard]] Result<PlateLimits> EvaluatePlate(const ShotAndPlate& shot, double thicknessCal);

// The table from range.fromCal to range.toCal by range.stepCal, with the
// dialogue's thickness advance; with a velocity, each plate's report too.
[[nodiscard]] Result<Table> ComputeTable(const ShotAndPlate& shot, const ThicknessRange& range,
                                         std::optional<double> velocityFps = {});

// The single-plate report for a plate of `thicknessCal` calibers.
[[nodiscard]] Result<PlateReport> ReportPlate(const ShotAndPlate& shot, double thicknessCal,
                                              double velocityFps);

// The inverse: which plates of the grid `velocityFps` perforates.
[[nodiscard]] Result<PerforationAnswer> FindPerforatedPlates(const ShotAndPlate& shot,
                                                             double velocityFps);

// The run values of `shot` alone (inputs kept and derived).
[[nodiscard]] Result<RunValues> ComputeRunValues(const ShotAndPlate& shot);

}  // namespace nbl
