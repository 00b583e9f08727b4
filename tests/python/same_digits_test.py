"""Every value of the module is nbl-table's: float() of a CSV cell is the
module's value exactly, an empty cell is NaN (None in a flag column),
true and false are the bools, and the columns are the CSV's, in order."""

import math

import numpy as np
import pytest

import nbl


def assert_same_cells(columns, header, rows, label):
    assert list(columns) == header, label
    for name in header:
        values = np.atleast_1d(np.asarray(columns[name], dtype=object))
        assert len(values) == len(rows), f"{label}: {name}"
        for row_index, (row, value) in enumerate(zip(rows, values)):
            cell = row[header.index(name)]
            where = f"{label}: {name} row {row_index}: cell {cell!r}, module {value!r}"
            if cell in ("true", "false"):
                assert type(value) in (bool, np.bool_) and value == (cell == "true"), where
            elif cell == "":
                assert value is None or math.isnan(value), where
            else:
                assert type(value) in (float, np.float64) and value == float(cell), where


# Each case: the Shot's arguments and nbl-table's for the same shot.
SHOTS = {
    "full english": ({}, []),
    "tapered english": ({"nose": "tapered"}, ["--nose", "tapered"]),
    "full metric": ({"units": "metric", "diameter": 76.2, "weight": 5.9},
                    ["--units", "metric", "--diameter", "76.2", "--weight", "5.9"]),
    "tapered metric": ({"nose": "tapered", "units": "metric", "diameter": 100,
                        "density": 2700, "quality": 0.7},
                       ["--nose", "tapered", "--units", "metric", "--diameter", "100",
                        "--density", "2700", "--quality", "0.7"]),
    # Thick plates of a high quality pass the 3500 ft/s ceiling.
    "full above the ceiling": ({"quality": 2}, ["--quality", "2"]),
    # A light shot rebounds from a thick plate: its velocity is negative.
    "full light": ({"weight": 2, "quality": 0.3, "shatter": 1.5},
                   ["--weight", "2", "--quality", "0.3", "--shatter", "1.5"]),
    # A heavy shot perforates every plate up to 6 calibers.
    "full heavy": ({"weight": 1000}, ["--weight", "1000"]),
}

# Each case: a shot, then table()'s arguments and nbl-table's.
TABLE_CASES = [
    # From the 0-caliber plate, not evaluated, across the shatter jump at 0.8.
    ("full english", dict(thickness=(0, 1.2, 0.05), obliquity=(0, 30, 60)),
     ["--thickness", "0:1.2:0.05", "--obliquity", "0,30,60"]),
    # With a velocity: the 0-caliber plate's report cells are empty.
    ("full english", dict(thickness=(0, 1, 0.01), velocity=1500),
     ["--thickness", "0:1:0.01", "--velocity", "1500"]),
    ("tapered english", dict(thickness=(0.5, 2, 0.01), obliquity=(0, 45), velocity=2500),
     ["--thickness", "0.5:2:0.01", "--obliquity", "0,45", "--velocity", "2500"]),
    ("full metric", dict(thickness=(0, 2, 0.01), obliquity=20, velocity=457.2),
     ["--thickness", "0:2:0.01", "--obliquity", "20", "--velocity", "457.2"]),
    ("tapered metric", dict(thickness=(0.1, 3, 0.03), obliquity=(10, 70)),
     ["--thickness", "0.1:3:0.03", "--obliquity", "10,70"]),
    ("full above the ceiling", dict(thickness=(0.2, 6, 0.1), velocity=3500),
     ["--thickness", "0.2:6:0.1", "--velocity", "3500"]),
    ("full light", dict(thickness=(0.1, 3, 0.1), obliquity=(0, 30), velocity=3000),
     ["--thickness", "0.1:3:0.1", "--obliquity", "0,30", "--velocity", "3000"]),
]


@pytest.mark.parametrize("shot_name, arguments, options", TABLE_CASES,
                         ids=[f"{c[0]} {' '.join(c[2])}" for c in TABLE_CASES])
def test_table_is_nbl_tables_csv(nbl_table, shot_name, arguments, options):
    keywords, shot_options = SHOTS[shot_name]
    header, rows = nbl_table(*shot_options, *options)
    columns = nbl.Shot(**keywords).table(**arguments)
    assert_same_cells(columns, header, rows, shot_name)


# Each case: a shot, plates in calibers, obliquities and (for the
# report) a velocity in the shot's units; every plate and obliquity is
# compared with nbl-table --plate.
PLATE_CASES = [
    ("full english", [0.001, 0.3, 0.55, 0.8, 1.234, 6], [0, 45], None),
    ("full english", [0.001, 0.3, 0.55, 0.8, 1.234, 6], [0, 30], 1500),
    ("tapered english", [0.01, 0.5, 1.1, 1.15, 3], [0, 80], 2000),
    ("full metric", [0.02, 0.55, 1.5], [0, 30], 457.2),
    ("tapered metric", [0.05, 0.9, 2.5], [20], None),
    ("full above the ceiling", [1.5, 4], [0], 3000),
    ("full light", [0.3, 0.5, 1], [0, 30], 3000),
]


@pytest.mark.parametrize("shot_name, plates, obliquities, velocity", PLATE_CASES,
                         ids=[f"{c[0]} v={c[3]}" for c in PLATE_CASES])
def test_limits_and_report_are_nbl_tables_plate(nbl_table, shot_name, plates, obliquities,
                                                 velocity):
    keywords, shot_options = SHOTS[shot_name]
    shot = nbl.Shot(**keywords)
    # One call for every plate at every obliquity: a column of plates
    # against a row of obliquities.
    thickness = np.array(plates)[:, np.newaxis]
    if velocity is None:
        columns = shot.limits(thickness, obliquity=obliquities)
    else:
        columns = shot.report(thickness, velocity, obliquity=obliquities)
    for i, plate in enumerate(plates):
        for j, obliquity in enumerate(obliquities):
            options = ["--plate", str(plate), "--obliquity", str(obliquity)]
            if velocity is not None:
                options += ["--velocity", str(velocity)]
            header, rows = nbl_table(*shot_options, *options)
            element = {name: values[i, j] for name, values in columns.items()}
            assert_same_cells(element, header, rows, f"{shot_name} {options}")


def test_scalar_calls_give_plain_values_of_the_same_digits(nbl_table):
    header, rows = nbl_table("--units", "metric", "--plate", "0.55", "--velocity", "457",
                             "--obliquity", "30")
    report = nbl.Shot(units="metric").report(0.55, 457, obliquity=30)
    assert all(type(value) in (float, bool) for value in report.values())
    assert_same_cells(report, header, rows, "metric report")


@pytest.mark.parametrize("shot_name, velocity, obliquities", [
    ("full english", 1500, [0, 30, 60]),
    ("tapered metric", 365.76, [0, 45, 80]),
    # Every plate up to 6 calibers perforated; the thinnest stops it.
    ("full heavy", 500, [0, 30]),
    ("full english", 100, [0]),
])
def test_perforated_by_is_nbl_tables_inverse(nbl_table, shot_name, velocity, obliquities):
    keywords, shot_options = SHOTS[shot_name]
    header, rows = nbl_table(*shot_options, "--perforated-by", str(velocity),
                             "--obliquity", ",".join(map(str, obliquities)))
    columns = nbl.Shot(**keywords).perforated_by(velocity, obliquity=obliquities)
    assert_same_cells(columns, header, rows, shot_name)


def test_the_cases_reach_what_they_are_there_for():
    """The edges the tables above are meant to cover are really in them."""
    full = nbl.Shot().table(thickness=(0, 1.2, 0.05), velocity=1500)
    assert full["thickness_cal"][0] == 0 and full["hole"][0] is None
    jump = np.flatnonzero(np.diff(full["shattered"].astype(int)) == 1)[0]
    assert full["nbl_actual_fps"][jump + 1] > 2 * full["nbl_actual_fps"][jump]
    ceiling = nbl.Shot(quality=2).table(thickness=(0.2, 6, 0.1), velocity=3500)
    assert ceiling["above_ceiling_actual"].any() and not ceiling["above_ceiling_actual"].all()
    assert np.isnan(ceiling["energy_density_ftlb_per_in3"][ceiling["above_ceiling_actual"]]).all()
    light = nbl.Shot(**SHOTS["full light"][0]).table(thickness=(0.1, 3, 0.1), velocity=3000)
    assert (light["projectile_velocity_fps"] < 0).any()
    assert (nbl.Shot(**SHOTS["full light"][0]).report(0.5, 3000)["projectile_velocity_fps"]
            < 0)
    assert nbl.Shot(weight=1000).perforated_by(500)["beyond_6_calibers"]
