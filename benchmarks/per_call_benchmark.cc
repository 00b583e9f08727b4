// Per-call figures of the code a long thickness table runs once per row:
// the two model entries over each kind of plate (thin plates on the power
// curve, the fan of lines, the straight line above 0.55 caliber, the
// tabled correction, and in tessary the thin, main and last-row regions of
// its tables) at several obliquities, the number form, the reading rule,
// and one whole table row, model and formatting, into a console that
// discards its bytes. Then the core's per-plate cost three ways, side by
// side: a table's plates (ComputeTable over 6000 plates, per plate),
// PreparedShot::Evaluate and ::Report, and the one-call EvaluatePlate,
// which checks the shot again on every call. The figures are measured,
// never asserted: CI runs this once briefly to keep it building and
// running.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "core/nbl_core.h"
#include "frame/console.h"
#include "frame/input_sequence.h"
#include "frame/number_form.h"
#include "frame/results.h"
#include "models/full_flat/full_flat_model.h"
#include "models/records/impact_case.h"
#include "models/records/limit_result.h"
#include "models/tapered/tapered_model.h"

using namespace nbl::detail;

namespace {

// A console that gathers its output as the real console does when it
// writes to a file or a pipe, counts the bytes and drops them, and has no
// input.
class NullConsole final : public Console {
 public:
  NullConsole() : Console(64 * 1024) {}
  void SetUpScreen() override {}
  [[nodiscard]] std::size_t BytesWritten() {
    Deliver();
    return bytesWritten_;
  }

 protected:
  void Emit(std::string_view bytes) override { bytesWritten_ += bytes.size(); }
  void EmitClearScreen() override { WriteControl("\f"); }
  std::optional<std::string> ReceiveLine(bool& /*echoed*/) override { return {}; }
  std::optional<char> ReceiveKey() override { return {}; }

 private:
  std::size_t bytesWritten_ = 0;
};

// The ImpactCase the input sequence leaves for a 3-inch, 13-pound shot.
ImpactCase PlateCase(float plateThicknessCal, float obliquityDeg, float plateQuality,
                     float shatterThicknessNormalCal, double shatterThicknessScale) {
  ImpactCase impact;
  impact.projectileDiameterIn = 3;
  impact.projectileWeightLb = 13;
  impact.plateDensity = 0.2833f;
  impact.plateQuality = plateQuality;
  impact.strikingVelocity = 1000;
  impact.obliquityDeg = obliquityDeg;
  impact.shatterThicknessNormalCal = shatterThicknessNormalCal;
  impact.plateThicknessCal = plateThicknessCal;
  impact.plateThicknessIn = 3 * plateThicknessCal;
  ComputeDerivedValues(impact, shatterThicknessScale);
  return impact;
}

constexpr float kCorvaneShatterCal = 0.8f;
constexpr float kTessaryShatterCal = 1.1073f;
constexpr double kCorvaneShatterScale = 1000;
constexpr double kTessaryShatterScale = 10000;

// Plate thicknesses in calibers, each named in the benchmark as TD:value.
// corvane: 0.01 lies on the thin-plate power curve below 60 degrees and
// on the fan of lines from 60 on; 0.08 on the power curve at 0 degrees and
// on the fan when oblique; 0.3 on the fan with the tabled correction
// (oblique plates between 0.1 and 0.55 caliber); 1.5 on the straight line.
constexpr float kFullFlatPlatesCal[] = {0.01f, 0.08f, 0.3f, 1.5f};
// tessary: 0.01 below the thin table (extrapolated from its 0.025 row),
// 0.06 in the thin table, 0.3 in the main table, 1.5 on its 0.65 row.
constexpr float kTaperedPlatesCal[] = {0.01f, 0.06f, 0.3f, 1.5f};
constexpr float kObliquitiesDeg[] = {0, 30, 70};

void EvaluateFullFlat(benchmark::State& state, float plateThicknessCal,
                      float obliquityDeg) {
  const CorrectionTable table = BuildCorrectionTable();
  const ImpactCase impact = PlateCase(plateThicknessCal, obliquityDeg, 1,
                                      kCorvaneShatterCal, kCorvaneShatterScale);
  LimitResult result;
  for (auto _ : state) {
    EvaluateFullFlatPlate(table, impact, result);
    benchmark::DoNotOptimize(result);
  }
}

void EvaluateTapered(benchmark::State& state, float plateThicknessCal,
                     float obliquityDeg) {
  const EncsTables tables = BuildEncsTables();
  const ImpactCase impact = PlateCase(plateThicknessCal, obliquityDeg, 1,
                                      kTessaryShatterCal, kTessaryShatterScale);
  const TaperedRunValues run = PrepareTaperedRun(impact);
  LimitResult result;
  for (auto _ : state) {
    EvaluateTaperedPlate(tables, run, impact, result);
    benchmark::DoNotOptimize(result);
  }
}

// Values as the screens show them: table thicknesses and limits, entries,
// derived values, and the exponent form.
constexpr std::array<float, 12> kScreenValues = {
    0.001f, 0.55f,  1.65f,         17.997f,   718,     3500,
    0.2833f, 1000,  13.0f / 27.0f, 0.011000037f, 1e7f, -0.25f};

void FormatValues(benchmark::State& state, const float* values, std::size_t count) {
  std::size_t index = 0;
  for (auto _ : state) {
    std::string text = FormatNumber(values[index]);
    benchmark::DoNotOptimize(text);
    index = index + 1 == count ? 0 : index + 1;
  }
}

void FormatScreenValues(benchmark::State& state) {
  FormatValues(state, kScreenValues.data(), kScreenValues.size());
}

// Floats that lie exactly on a half of the seventh digit take the exact
// path; they are rare on the screens.
void FormatExactHalves(benchmark::State& state) {
  constexpr std::array<float, 3> kHalves = {1234568.5f, 123456.75f, 12345675.0f};
  FormatValues(state, kHalves.data(), kHalves.size());
}

void ReadTypedLines(benchmark::State& state) {
  constexpr std::array<std::string_view, 6> kLines = {
      "1.65", "1000", ".01", "  2.5e-3", "6.0004", "abc"};
  std::size_t index = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadNumber(kLines[index]));
    index = index + 1 == kLines.size() ? 0 : index + 1;
  }
}

// One row of the 0-to-6-caliber table at QA .01: the model for the plate,
// the row, and the advance to the next plate, starting over at 6 calibers.
template <typename Evaluate>
void TableRows(benchmark::State& state, ImpactCase impact, Evaluate evaluate) {
  impact.initialThicknessCal = 0.001f;
  impact.finalThicknessCal = 6;
  impact.thicknessStepCal = 0.001f;
  NullConsole console;
  LimitResult result;
  ResultsRunState runState;
  for (auto _ : state) {
    evaluate(impact, result);
    PrintTableRow(console, impact, result, runState);
    if (impact.plateThicknessCal >= impact.finalThicknessCal) {
      impact.plateThicknessCal = impact.initialThicknessCal;
    }
    AdvanceThickness(impact);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(console.BytesWritten()));
}

void FullFlatTableRow(benchmark::State& state) {
  const CorrectionTable table = BuildCorrectionTable();
  TableRows(state,
            PlateCase(0.001f, 0, 0.01f, kCorvaneShatterCal, kCorvaneShatterScale),
            [&table](const ImpactCase& impact, LimitResult& result) {
              EvaluateFullFlatPlate(table, impact, result);
            });
}

void TaperedTableRow(benchmark::State& state) {
  const EncsTables tables = BuildEncsTables();
  const ImpactCase first =
      PlateCase(0.001f, 0, 0.01f, kTessaryShatterCal, kTessaryShatterScale);
  const TaperedRunValues run = PrepareTaperedRun(first);
  TableRows(state, first,
            [&tables, &run](const ImpactCase& impact, LimitResult& result) {
              EvaluateTaperedPlate(tables, run, impact, result);
            });
}

// The core's plates of 0.001 to 6 calibers, one after another, so the
// figures cover every region of both models.
double CorePlateCal(int index) { return (index % 6000 + 1) / 1000.0; }

// A whole table of 6000 plates, with each plate's report at `velocityFps`
// when one is given; items are plates, so the time per item is the
// table's cost per plate.
void CoreTablePerPlate(benchmark::State& state, nbl::Nose nose,
                       std::optional<double> velocityFps) {
  const nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nose);
  constexpr int kPlates = 6000;
  for (auto _ : state) {
    nbl::Result<nbl::Table> table = nbl::ComputeTable(shot, {0.001, 6, 0.001}, velocityFps);
    benchmark::DoNotOptimize(table);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kPlates);
}

void CorePreparedEvaluate(benchmark::State& state, nbl::Nose nose) {
  const nbl::PreparedShot prepared = nbl::PrepareShot(nbl::DefaultShotAndPlate(nose)).value();
  int index = 0;
  for (auto _ : state) {
    nbl::Result<nbl::PlateLimits> limits = prepared.Evaluate(CorePlateCal(index++));
    benchmark::DoNotOptimize(limits);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void CorePreparedReport(benchmark::State& state, nbl::Nose nose) {
  const nbl::PreparedShot prepared = nbl::PrepareShot(nbl::DefaultShotAndPlate(nose)).value();
  int index = 0;
  for (auto _ : state) {
    nbl::Result<nbl::PlateReport> report = prepared.Report(CorePlateCal(index++), 1500);
    benchmark::DoNotOptimize(report);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void CoreEvaluatePlate(benchmark::State& state, nbl::Nose nose) {
  const nbl::ShotAndPlate shot = nbl::DefaultShotAndPlate(nose);
  int index = 0;
  for (auto _ : state) {
    nbl::Result<nbl::PlateLimits> limits = nbl::EvaluatePlate(shot, CorePlateCal(index++));
    benchmark::DoNotOptimize(limits);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void RegisterCoreBenchmarks() {
  for (const nbl::Nose nose : {nbl::Nose::kFullFlat, nbl::Nose::kTaperedFlat}) {
    const std::string noseName = nose == nbl::Nose::kFullFlat ? "/full" : "/tapered";
    benchmark::RegisterBenchmark(("Core/TablePerPlate" + noseName).c_str(), CoreTablePerPlate,
                                 nose, std::nullopt);
    benchmark::RegisterBenchmark(("Core/TableWithReportsPerPlate" + noseName).c_str(),
                                 CoreTablePerPlate, nose, 1500.0);
    benchmark::RegisterBenchmark(("Core/PreparedEvaluate" + noseName).c_str(),
                                 CorePreparedEvaluate, nose);
    benchmark::RegisterBenchmark(("Core/PreparedReport" + noseName).c_str(), CorePreparedReport,
                                 nose);
    benchmark::RegisterBenchmark(("Core/EvaluatePlate" + noseName).c_str(), CoreEvaluatePlate,
                                 nose);
  }
}

std::string PlateName(const char* entry, float plateThicknessCal, float obliquityDeg) {
  char name[80];
  std::snprintf(name, sizeof name, "%s/TD:%.2f/OB:%.0f", entry,
                double{plateThicknessCal}, double{obliquityDeg});
  return name;
}

void RegisterModelBenchmarks() {
  for (const float plateThicknessCal : kFullFlatPlatesCal) {
    for (const float obliquityDeg : kObliquitiesDeg) {
      benchmark::RegisterBenchmark(
          PlateName("EvaluateFullFlatPlate", plateThicknessCal, obliquityDeg).c_str(),
          EvaluateFullFlat, plateThicknessCal, obliquityDeg);
    }
  }
  for (const float plateThicknessCal : kTaperedPlatesCal) {
    for (const float obliquityDeg : kObliquitiesDeg) {
      benchmark::RegisterBenchmark(
          PlateName("EvaluateTaperedPlate", plateThicknessCal, obliquityDeg).c_str(),
          EvaluateTapered, plateThicknessCal, obliquityDeg);
    }
  }
}

// Registered at start-up, models first, in the order of the report.
[[maybe_unused]] const bool kRegistered = [] {
  RegisterModelBenchmarks();
  benchmark::RegisterBenchmark("FormatNumber/screen-values", FormatScreenValues);
  benchmark::RegisterBenchmark("FormatNumber/exact-halves", FormatExactHalves);
  benchmark::RegisterBenchmark("ReadNumber/typed-lines", ReadTypedLines);
  benchmark::RegisterBenchmark("TableRow/corvane", FullFlatTableRow);
  benchmark::RegisterBenchmark("TableRow/tessary", TaperedTableRow);
  RegisterCoreBenchmarks();
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
