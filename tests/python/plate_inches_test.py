"""A plate given in inches (metric: millimetres) is taken as the
dialogue's single-plate entry takes it: report(thickness_in=T) shows every
figure the dialogue shows for the same typed plate, and limits() agrees."""

import os
import re
import subprocess
from pathlib import Path

import numpy as np
import pytest

import nbl

SOURCE_DIR = Path(__file__).resolve().parents[2]
DIALOGUES = {
    "full": os.environ.get("NBL_CORVANE", str(SOURCE_DIR / "build/test/apps/corvane/corvane")),
    "tapered": os.environ.get("NBL_TESSARY",
                              str(SOURCE_DIR / "build/test/apps/tessary/tessary")),
}

# The dialogue's label of each figure, and the report's column.
FIGURES = [
    ("THICKNESS INCHES =", "thickness_in"),
    ("THICKNESS CALIBERS =", "thickness_cal"),
    ("Navy Ballistic Limit =", "nbl_actual_fps"),
    ("**** Energy Density =", "energy_density_ftlb_per_in3"),
    ("**** Energy Density X COS(OB)^2 =", "energy_density_cos2_ftlb_per_in3"),
    ("Exit Angle (Degrees) =", "exit_angle_deg"),
    ("Plug Weight (Pounds) =", "plug_weight_lb"),
    ("Ejected Armor Plug   Velocity in Exit Angle Direction (Feet/Second) =",
     "plug_velocity_fps"),
    ("Projectile Remaining Velocity in Exit Angle Direction (Feet/Second) =",
     "projectile_velocity_fps"),
]


def dialogue_report(nose, diameter, weight, quality, obliquity, plate, velocity):
    """The figures of the dialogue's single-plate report, typed as given."""
    program = DIALOGUES[nose]
    if not Path(program).is_file():
        pytest.fail(f"{program} not found (set NBL_CORVANE and NBL_TESSARY)")
    script = f"S{diameter}\n{weight}\nY{plate}\n\n{quality}\n{velocity}\n{obliquity}\n\nN"
    done = subprocess.run([program], input=script, capture_output=True, text=True,
                          timeout=60, check=True)
    shown = {}
    for label, column in FIGURES:
        found = re.search(re.escape(label) + r" *(-?[0-9.]+)", done.stdout)
        shown[column] = float(found.group(1)) if found else None
    shown["above_ceiling"] = "No penetration possible -- NBL > 3500" in done.stdout
    shown["hole"] = "No hole through plate." not in done.stdout
    return shown


# Each case: nose, diameter, weight, quality, obliquity, the plate as
# typed (inches), velocity. Plates whose inches are not calibers x
# diameter; rounding up and down to 0.001 inch; the thinnest and thickest
# plates; no hole, a rebound, the ceiling and a shattered projectile.
INCH_CASES = [
    ("full", 16, 2700, 1, 30, "13", 1500),
    ("tapered", 16, 2700, 1, 30, "13", 1500),
    ("full", 6, 105, 0.9, 20, "2.4996", 1800),
    ("tapered", 6, 105, 0.9, 20, "2.4994", 1800),
    ("full", 7, 130, 1, 0, "0.007", 400),
    ("tapered", 7, 130, 1, 0, "42", 3500),
    ("full", 8, 260, 1, 45, "4.333", 600),
    ("full", 3, 1, 0.3, 20, "0.9005", 3500),
    ("tapered", 6, 10, 1, 20, "1.7999", 3500),
    ("full", 14, 1500, 1.2, 60, "28.0004", 3000),
    ("tapered", 14, 1500, 1, 10, "17", 3000),
]


@pytest.mark.parametrize("nose, diameter, weight, quality, obliquity, plate, velocity",
                         INCH_CASES, ids=[f"{c[0]}-{c[1]}in-{c[5]}" for c in INCH_CASES])
def test_report_in_inches_is_the_dialogues(nose, diameter, weight, quality, obliquity,
                                           plate, velocity):
    shown = dialogue_report(nose, diameter, weight, quality, obliquity, plate, velocity)
    shot = nbl.Shot(nose=nose, diameter=diameter, weight=weight, quality=quality)
    report = shot.report(thickness_in=float(plate), velocity=velocity, obliquity=obliquity)
    assert report["above_ceiling_actual"] == shown["above_ceiling"]
    if not shown["above_ceiling"]:
        assert report["hole"] == shown["hole"]
    for _, column in FIGURES:
        if shown[column] is not None:
            assert report[column] == shown[column], (column, report[column], shown[column])
        elif column == "nbl_actual_fps":  # above the ceiling the dialogue shows none
            assert report[column] > 3500
        else:
            assert np.isnan(report[column]), column
    # limits() takes the plate the same way; its columns are the report's.
    limits = shot.limits(thickness_in=[float(plate)], obliquity=obliquity)
    for column, values in limits.items():
        assert values[0] == report[column], column


def test_inches_are_not_calibers_times_diameter():
    shot = nbl.Shot(diameter=16, weight=2700)
    inches = shot.report(thickness_in=13, velocity=1500, obliquity=30)
    assert (inches["nbl_actual_fps"], inches["plug_weight_lb"]) == (480, 1132.404)
    assert (inches["thickness_cal"], inches["thickness_in"]) == (0.813, 13)
    calibers = shot.report(0.812, 1500, obliquity=30)
    assert (calibers["nbl_actual_fps"], calibers["plug_weight_lb"]) == (479, 1131.738)
    # In metric the plate is given in millimetres, converted, then rounded
    # to 0.001 inch as the entry does.
    metric = nbl.Shot(units="metric", diameter=406.4, weight=2700 * 0.45359237)
    report = metric.report(thickness_mm=[330.2, 330.2127], velocity=457.2, obliquity=30)
    assert list(report["thickness_cal"]) == [0.813, 0.813]
    assert list(report["thickness_mm"]) == [330.2, 330.2254]  # 13 and 13.001 in
    assert np.float32(report["plug_weight_kg"][0]) == np.float32(1132.404 * 0.45359237)


def test_plate_arguments_are_exactly_one_for_the_shots_units():
    english, metric = nbl.Shot(), nbl.Shot(units="metric")
    wrong = [
        (lambda: english.limits(), "exactly one of thickness"),
        (lambda: english.report(0.5, 1000, thickness_in=2), "exactly one of thickness"),
        (lambda: english.report(thickness_mm=50, velocity=1000), "thickness_mm is for a shot in"),
        (lambda: metric.limits(thickness_in=2), "thickness_in is for a shot in english"),
        (lambda: english.report(thickness_in=2), "needs a velocity"),
    ]
    for call, message in wrong:
        with pytest.raises(TypeError, match=message):
            call()


@pytest.mark.parametrize("shot, call, argument, message", [
    (nbl.Shot(), lambda s: s.limits(thickness_in=[1, 18.0006]), "thickness_in",
     "thickness_in[1]: plate thickness 18.0006 is out of range (accepted: inches, at least "
     "0.003 and at most 18 after rounding to 0.001)"),
    (nbl.Shot(diameter=16, weight=2700), lambda s: s.report(thickness_in=0.0154, velocity=1000),
     "thickness_in", "plate thickness 0.0154 is out of range (accepted: inches, at least 0.016"),
    (nbl.Shot(units="metric"), lambda s: s.report(thickness_mm=[[5], [np.nan]], velocity=400),
     "thickness_mm", "thickness_mm[1, 0]: plate thickness NaN"),
])
def test_bad_plates_in_inches_name_their_argument(shot, call, argument, message):
    with pytest.raises(nbl.InputError) as caught:
        call(shot)
    assert caught.value.input == argument
    assert str(caught.value).startswith(message)
