// The extension nbl._nbl: nbl.Shot and the core's version, with the
// docstrings that help() shows. The package nbl (python/nbl/) imports it
// and adds InputError.
#include <string>
#include <string_view>
#include <utility>

#include <pybind11/pybind11.h>

#include "core/limit_texts.h"
#include "core/material_presets.h"
#include "core/nbl_core.h"
#include "python/read_shots.h"
#include "python/shot.h"

namespace py = pybind11;

namespace {

// A docstring with its limits filled in from the core's: {OB} the highest
// obliquity, {V} the highest striking velocity, {C} the ceiling.
std::string WithLimits(std::string_view doc) {
  // Each mark is paired with a text from the core's constants, so a limit changed there reaches
  // help() without an edit to the docstrings. A new mark needs a pair here as well: a mark that
  // has none is left in the text as it stands.
  const std::pair<std::string_view, std::string_view> kLimits[] = {
      {"{OB}", nbl::detail::kMaximumObliquityText},
      {"{V}", nbl::detail::kMaximumStrikingVelocityText},
      {"{C}", nbl::detail::kNblCeilingText}};
  std::string text(doc);
  for (const auto& [mark, value] : kLimits) {
    // In "0 to {OB}" the mark is found at 5, its four characters give way to the limit's text, and
    // the search goes on from 5, so a mark used twice in a docstring is filled twice. A limit's
    // text must not contain its own mark: the search would find it again at the same place and
    // never end.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

constexpr const char* kShotDoc = R"(A shot and its plate material, checked once, for many plates.

The flat-nosed steel AP shot of corvane (nose="full") or tessary
(nose="tapered") against plates of the given material. Every number is
the calculator core's, to the last digit nbl-table writes.

Arguments (keyword only), in the shot's units, with nbl-table's
defaults; None takes the default:
  nose      "full" (flat over its full width) or "tapered". Default "full".
  diameter  projectile diameter, inches (metric: mm), greater than 0.
            Default 3 inches (76.2 mm).
  weight    projectile total weight, pounds (metric: kg), greater than 0.
            Default 13 pounds (5.896701 kg).
  quality   plate quality factor QA, multiplies the STS limit (1 is STS),
            greater than 0. Default 1.
  density   plate density, pounds per cubic inch (metric: kg/m3), greater
            than 0. Default 0.2833 lb/in3 (steel, 7841.717 kg/m3).
  shatter   right-angles shatter thickness, calibers, greater than 0.
            Default (None): the nose's, 0.8 full, 1.1073 tapered.
  units     "english" (inches, pounds, lb/in3, ft/s) or "metric" (mm, kg,
            kg/m3, m/s, J/cm3), for every value given and returned, as
            nbl-table's --units. Calibers and degrees stay.
  name      the shot's label, any str, kept as .name. Default None.

Raises nbl.InputError for a value the calculator refuses (its .input is
nbl-table's option name, "diameter" ...), TypeError for a value that is
not a number (or, for nose, units and name, not a str). Each call whose
numbers rest on inputs outside the model's data issues one
nbl.ExtrapolationWarning; the numbers are the same either way.

Example:
  >>> shot = nbl.Shot(diameter=3, weight=13)
  >>> shot.limits(0.55, obliquity=30)["nbl_actual_fps"]
  937.0
)";

// Uses the marks {OB} and {V}. In the example, FROM 0.5, TO 0.7 and STEP 0.1 make the plates 0.5,
// 0.6 and 0.7, hence three values.
constexpr const char* kTableDoc = R"(The table of plates from FROM to TO by STEP, as nbl-table --thickness.

  thickness  (from, to, step) in calibers: FROM 0 to 2, TO FROM + 0.001
             to 6, STEP 0.001 to TO - FROM, each rounded to 0.001; the
             last plate is exactly TO.
  obliquity  degrees, 0 to {OB}: a number, or a sequence of them, each a
             table of its own, one after another. Default 0.
  velocity   striking velocity, feet/second (metric: m/s), a whole number
             from 1 to {V} ft/s; with it every row carries the
             single-plate report's values. Default None.

Returns a dict of numpy arrays, one per column of nbl-table's CSV, under
its column names and in its order (obliquity_deg, thickness_cal,
thickness_in, nbl_actual_fps, ...; metric names end in _mm, _mps, _kg,
_j_per_cm3), one element per CSV row. Like the dialogue's table, each
obliquity's table is one run: a plate thinner than one that shattered
the STS projectile keeps sts_shattered. A cell the CSV leaves empty is
NaN in a float column; the report's hole column of a 0-caliber plate,
which is not evaluated, is None (that column is then of dtype object).
pandas.DataFrame(shot.table(...)) is nbl-table's table.

Example:
  >>> t = nbl.Shot().table(thickness=(0.5, 0.7, 0.1))
  >>> t["nbl_actual_fps"]
  array([697., 775., 890.])
)";

// Uses the mark {OB}. In the example the thickness has shape (2,) and the default obliquity none,
// so they broadcast to (2,) and the result is an array of two.
constexpr const char* kLimitsDoc = R"(The limits of plates, as nbl-table --plate, computed in one pass.

  thickness     plate thickness, calibers, 0.001 to 6, rounded to 0.001:
                a number or an array-like.
  obliquity     degrees, 0 to {OB}: a number or an array-like. Default 0.
  thickness_in  instead of thickness: plate thickness, inches (a metric
                shot takes thickness_mm, millimetres), as the dialogue's
                single-plate entry takes it: rounded to 0.001 inch, then
                0.001 to 6 calibers; its calibers are T / D rounded to
                0.001, and thickness_in in the result is T itself.

Give exactly one of thickness and thickness_in (thickness_mm). The
plates and obliquity broadcast together as numpy broadcasts them.
Each plate is the first plate of its own run, as nbl-table --plate
computes it. Returns a dict under nbl-table's column names
(obliquity_deg, thickness_cal, thickness_in, nbl_actual_fps, nbl_sts_fps,
shattered, sts_shattered, above_ceiling_actual, above_ceiling_sts): numpy
arrays of the broadcast shape, or plain Python values when every
argument is a scalar. A bad element raises nbl.InputError naming it, as
in "thickness[3]: ..."; nothing is returned then. The GIL is released
while the plates are computed.

Example:
  >>> nbl.Shot().limits([0.5, 0.6])["nbl_actual_fps"]
  array([697., 775.])
)";

// Uses all three marks. The last example shows why the report reads the inches: 13 inches on a
// 16-inch shot is 13 / 16 = 0.8125 calibers, which three decimals cannot hold, so figures worked
// from the rounded calibers would belong to a slightly different plate.
constexpr const char* kReportDoc = R"(The single-plate report, as nbl-table --plate --velocity.

  thickness     plate thickness, calibers, 0.001 to 6, rounded to 0.001.
  velocity      striking velocity, feet/second (metric: m/s, rounded to
                the nearest whole ft/s), a whole number from 1 to {V}
                ft/s.
  obliquity     degrees, 0 to {OB}. Default 0.
  thickness_in  instead of thickness: plate thickness, inches (a metric
                shot takes thickness_mm, millimetres), exactly as the
                dialogue's single-plate entry takes it: rounded to 0.001
                inch, then 0.001 to 6 calibers; its calibers are T / D
                rounded to 0.001, and the report reads the inches, so
                every figure is the dialogue's for the same typed plate.

Give exactly one of thickness and thickness_in (thickness_mm). Each a
number or an array-like; they broadcast together. Returns the
columns of limits() and then the report's: energy_density_ftlb_per_in3,
energy_density_cos2_ftlb_per_in3, hole, exit_angle_deg, plug_weight_lb,
plug_velocity_fps, projectile_velocity_fps (negative when the
projectile rebounds). A value the report does not give (above the {C}
ft/s ceiling, or without a hole) is NaN. Arrays for arrays, plain Python
values for scalars; the GIL is released while the plates are computed.

Example:
  >>> r = nbl.Shot().report(0.55, 1500, obliquity=30)
  >>> r["hole"], r["exit_angle_deg"]
  (True, 24.53)
  >>> big = nbl.Shot(diameter=16, weight=2700)  # beyond the data: a warning
  >>> big.report(thickness_in=13, velocity=1500, obliquity=30)["plug_weight_lb"]
  1132.404
)";

// Holds no mark, so it goes to the binding directly and not through WithLimits.
constexpr const char* kReadShotsDoc = R"(The shots of a shot list, read by the table library (see nbl.read_shots).)";

// Uses the marks {V} and {OB}. On a grid of 0.001 caliber the example's 0.799 means that the next
// plate, the thinnest that stops the shot, is 0.800.
constexpr const char* kPerforatedByDoc = R"(Which plates a striking velocity perforates, as nbl-table --perforated-by.

  velocity   striking velocity, feet/second (metric: m/s), a whole number
             from 1 to {V} ft/s.
  obliquity  degrees, 0 to {OB}: a number, or a sequence of them. Default 0.

Over the grid of 0.001 to 6 calibers by 0.001, one answer per
obliquity: the thickest plate up to which every plate is perforated, the
next plate (the thinnest that stops the shot), whether a thicker one is
perforated again, and whether every plate up to 6 calibers is
perforated. Returns a dict under nbl-table's column names
(obliquity_deg, velocity_fps, thickest_perforated_cal, ...,
perforated_again, beyond_6_calibers): arrays for a sequence of
obliquities, plain Python values for one. A plate that does not exist is
NaN.

Example:
  >>> nbl.Shot().perforated_by(1500)["thickest_perforated_cal"]
  0.799
)";

}  // namespace

// Runs once, when nbl._nbl is first imported. The name given here forms the init function Python
// looks for, so it must match the extension's file name.
PYBIND11_MODULE(_nbl, module) {
  module.doc() = "The calculator core of nbl, bound for Python; use the package nbl.";
  module.attr("__version__") = std::string(nbl::Version());

  // pybind11 keeps copies of the docstrings.
  const std::string shotDoc = WithLimits(kShotDoc);
  // The filled texts are named locals because c_str() points into them: they have to live until
  // the class_ and def calls below have read them.
  const std::string tableDoc = WithLimits(kTableDoc);
  const std::string limitsDoc = WithLimits(kLimitsDoc);
  const std::string reportDoc = WithLimits(kReportDoc);
  const std::string perforatedByDoc = WithLimits(kPerforatedByDoc);
  py::class_<Shot> shot(module, "Shot", shotDoc.c_str());
  // Without this the class would carry the extension's own module name and show as nbl._nbl.Shot,
  // while users reach it as nbl.Shot.
  shot.attr("__module__") = "nbl";
  // All eight parameters are plain objects, so pybind11 converts nothing and None gets through to
  // the constructor, which judges the values. The py::arg names pair with the parameters by
  // position: reordering one list without the other would hand, say, a weight over as a diameter.
  // kw_only comes first, so no value can be passed by position.
  shot.def(py::init<const py::object&, const py::object&, const py::object&, const py::object&,
                    const py::object&, const py::object&, const py::object&,
                    const py::object&>(),
           py::kw_only(), py::arg("nose") = "full", py::arg("diameter") = py::none(),
           py::arg("weight") = py::none(), py::arg("quality") = 1,
           py::arg("density") = py::none(), py::arg("shatter") = py::none(),
           py::arg("units") = "english", py::arg("name") = py::none());
  // The third argument of arg_v is the text the signature in help() shows for the default. The
  // default is a sequence of one obliquity, not a bare 0 as in the calls below. thickness has no
  // default, so pybind11 itself raises TypeError when it is left out.
  shot.def("table", &Shot::Table, tableDoc.c_str(), py::arg("thickness"),
           py::arg_v("obliquity", py::make_tuple(0), "(0,)"),
           py::arg("velocity") = py::none());
  // thickness defaults to None because a length may stand in for it; the binding cannot express
  // "exactly one of them", so that rule is left to Shot::Limits. The lengths come after kw_only:
  // limits(0.55, 30) is calibers and degrees, and inches or millimetres must be named. Both names
  // are accepted for a shot of either unit system here.
  shot.def("limits", &Shot::Limits, limitsDoc.c_str(), py::arg("thickness") = py::none(),
           py::arg("obliquity") = 0, py::kw_only(), py::arg("thickness_in") = py::none(),
           py::arg("thickness_mm") = py::none());
  // velocity follows an argument that may be omitted, so it has a default too, and a call without
  // one reaches Shot::Report as None. report(0.55, 1500) fills thickness and velocity by position;
  // report(thickness_in=13, velocity=1500) leaves thickness None.
  shot.def("report", &Shot::Report, reportDoc.c_str(), py::arg("thickness") = py::none(),
           py::arg("velocity") = py::none(), py::arg("obliquity") = 0, py::kw_only(),
           py::arg("thickness_in") = py::none(), py::arg("thickness_mm") = py::none());
  // Here velocity comes first and has no default, so a call without it fails in pybind11 with
  // TypeError before Shot::PerforatedBy runs.
  shot.def("perforated_by", &Shot::PerforatedBy, perforatedByDoc.c_str(), py::arg("velocity"),
           py::arg("obliquity") = 0);
  shot.def("__repr__", &Shot::Repr);
  // The lambda names py::object as its return type because its two returns, None and a str, have
  // different C++ types. With no setter, assigning to .name raises AttributeError.
  shot.def_property_readonly(
      "name",
      [](const Shot& self) -> py::object {
        // Asks whether there is a label, not whether it has characters, so an empty label comes
        // back as "" and not as None.
        if (!self.Name()) return py::none();
        return py::str(*self.Name());
      },
      "The shot's label: the name cell of a shot list (\"\" for an empty one), or name=;\n"
      "None without one.");

  // The material presets by word, densities in pounds per cubic inch;
  // the package hands them out read-only as nbl.MATERIALS.
  py::dict materials;
  // The densities keep this unit whatever shot they are meant for. A metric shot reads density as
  // kg/m3, so a preset has to be converted before it is passed to one: 0.2833 becomes 7841.717.
  for (const nbl::detail::MaterialPreset& preset : nbl::detail::kMaterialPresets) {
    materials[py::str(std::string(preset.key))] = preset.densityLbPerIn3;
  }
  module.attr("_materials") = materials;

  // data is typed py::bytes, so pybind11 refuses a str with TypeError before the body runs; the
  // other arguments arrive as given. quality defaults to None here, not to 1 as in Shot's
  // constructor, so an omitted quality can be told from a given 1. There is no name argument.
  module.def(
      "_read_shots",
      [](const py::bytes& data, const py::object& source, const py::object& nose,
         const py::object& diameter, const py::object& weight, const py::object& quality,
         const py::object& density, const py::object& shatter, const py::object& units) {
        // The keywords are read into one request before the list's bytes are touched, so a bad
        // keyword raises whatever the list holds.
        const TableRequest defaults =
            ReadShotRequest(nose, diameter, weight, quality, density, shatter, units);
        // Has to come before ReadShots, so that whatever it raises is raised before any of the
        // list is read.
        CheckListDefaults(defaults);
        return ReadShots(data, source, defaults);
      },
      kReadShotsDoc, py::arg("data"), py::arg("source"), py::kw_only(),
      py::arg("nose") = "full", py::arg("diameter") = py::none(),
      py::arg("weight") = py::none(), py::arg("quality") = py::none(),
      py::arg("density") = py::none(), py::arg("shatter") = py::none(),
      py::arg("units") = "english");
}
