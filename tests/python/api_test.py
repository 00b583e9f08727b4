"""The module's face: arguments, shapes, scalars, the version and the
help a user reads."""

import inspect
import re
import threading
from pathlib import Path

import numpy as np
import pytest

import nbl

LIMIT_COLUMNS = ["obliquity_deg", "thickness_cal", "thickness_in", "nbl_actual_fps",
                 "nbl_sts_fps", "shattered", "sts_shattered", "above_ceiling_actual",
                 "above_ceiling_sts"]


def test_version_is_the_cores():
    header = (Path(__file__).resolve().parents[2] / "core/nbl_core.h").read_text()
    parts = [re.search(rf"NBL_CORE_VERSION_{p} (\d+)", header).group(1)
             for p in ("MAJOR", "MINOR", "PATCH")]
    assert nbl.__version__ == ".".join(parts)


def test_shot_takes_keywords_only_with_nbl_tables_defaults():
    with pytest.raises(TypeError):
        nbl.Shot("full")
    default = nbl.Shot().limits(np.arange(1, 6001) / 1000)
    spelled = nbl.Shot(nose="full", diameter=3, weight=13, quality=1, density=0.2833,
                       shatter=0.8, units="english").limits(np.arange(1, 6001) / 1000)
    for name in LIMIT_COLUMNS:
        np.testing.assert_array_equal(default[name], spelled[name], err_msg=name)
    # In metric an omitted value is nbl-table's default too, 3 inches.
    metric = nbl.Shot(units="metric").limits(1)
    assert metric["thickness_mm"] == 76.2
    # The tapered nose's own shatter thickness, 1.1073 calibers.
    assert nbl.Shot(nose="tapered").limits(1.108)["shattered"]
    assert not nbl.Shot(nose="tapered").limits(1.107)["shattered"]


def test_materials_are_nbl_tables_and_read_only(nbl_table):
    assert list(nbl.MATERIALS) == ["steel", "aluminium", "titanium"]
    for material, density in nbl.MATERIALS.items():
        # The plug's weight, with a velocity, follows the density.
        header, rows = nbl_table("--material", material, "--plate", "0.5", "--velocity", "1500")
        report = nbl.Shot(density=density).report(0.5, velocity=1500)
        assert float(rows[0][header.index("plug_weight_lb")]) == report["plug_weight_lb"], material
    assert nbl.MATERIALS["aluminium"] == 0.0972
    with pytest.raises(TypeError):
        nbl.MATERIALS["copper"] = 0.323


def test_limits_broadcast_as_numpy_does():
    shot = nbl.Shot()
    thickness = np.array([[0.3], [0.6], [1.2]])
    obliquity = [0, 30, 60, 80]
    grid = shot.limits(thickness, obliquity)
    assert list(grid) == LIMIT_COLUMNS
    assert all(values.shape == (3, 4) for values in grid.values())
    assert grid["nbl_actual_fps"].dtype == np.float64 and grid["shattered"].dtype == bool
    for i in range(3):
        for j in range(4):
            one = shot.limits(float(thickness[i, 0]), obliquity[j])
            assert grid["nbl_actual_fps"][i, j] == one["nbl_actual_fps"]
            assert grid["obliquity_deg"][i, j] == obliquity[j]
    # Non-contiguous and integer arrays read as their values.
    wide = np.linspace(0.1, 3, 60).reshape(6, 10)
    np.testing.assert_array_equal(shot.limits(wide.T)["nbl_sts_fps"],
                                  shot.limits(wide)["nbl_sts_fps"].T)
    np.testing.assert_array_equal(shot.limits(np.array([1, 2]))["nbl_actual_fps"],
                                  shot.limits([1.0, 2.0])["nbl_actual_fps"])
    assert shot.limits(np.zeros((0, 3)) + 1)["thickness_cal"].shape == (0, 3)


def test_scalars_give_plain_python_values():
    limits = nbl.Shot().limits(np.float32(0.55), np.int64(30))
    assert {type(value) for value in limits.values()} == {float, bool}
    assert limits["nbl_actual_fps"] == 937.0
    report = nbl.Shot().report(0.55, 1500, 30)
    assert report["exit_angle_deg"] == 24.53 and report["hole"] is True
    assert nbl.Shot().limits([0.55])["nbl_actual_fps"].shape == (1,)


def test_report_values_absent_above_the_ceiling_are_nan():
    report = nbl.Shot(quality=2).report([0.5, 2], 3500)
    assert report["above_ceiling_actual"].tolist() == [False, True]
    assert not np.isnan(report["energy_density_ftlb_per_in3"][0])
    assert np.isnan(report["energy_density_ftlb_per_in3"][1])
    assert report["hole"].dtype == bool


def test_table_runs_each_obliquity_one_after_another():
    table = nbl.Shot().table((0.5, 0.6, 0.05), obliquity=[0, 45])
    assert table["obliquity_deg"].tolist() == [0, 0, 0, 45, 45, 45]
    assert table["thickness_cal"].tolist() == [0.5, 0.55, 0.6] * 2
    # Without a report, no report columns; flags are bool arrays.
    assert list(table) == LIMIT_COLUMNS and table["sts_shattered"].dtype == bool


def test_metric_names_and_values_are_nbl_tables():
    table = nbl.Shot(units="metric").table((0, 0.8, 0.8), velocity=457.2)
    assert "thickness_mm" in table and "nbl_actual_mps" in table
    assert "energy_density_j_per_cm3" in table and "plug_weight_kg" in table
    assert table["thickness_mm"].tolist() == [0, 60.96]
    inverse = nbl.Shot(units="metric").perforated_by(457.2)
    assert inverse["velocity_mps"] == 457.2 and "thickest_perforated_mm" in inverse


def test_calls_from_several_threads_agree():
    shot = nbl.Shot(nose="tapered")
    plates = np.arange(1, 6001) / 1000
    expected = shot.limits(plates)["nbl_actual_fps"]
    results = [None] * 4

    def compute(index):
        results[index] = shot.limits(plates)["nbl_actual_fps"]

    threads = [threading.Thread(target=compute, args=(i,)) for i in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for result in results:
        np.testing.assert_array_equal(result, expected)


@pytest.mark.parametrize("name", ["Shot", "InputError"])
def test_public_names_have_docstrings(name):
    assert len(inspect.getdoc(getattr(nbl, name))) > 200


@pytest.mark.parametrize("method", ["table", "limits", "report", "perforated_by"])
def test_methods_read_like_documentation(method):
    text = inspect.getdoc(getattr(nbl.Shot, method))
    assert "Example:" in text and "calibers" in text
    assert "Returns" in text


def test_stubs_and_marker_sit_beside_the_module():
    folder = Path(nbl.__file__).parent
    assert (folder / "py.typed").is_file()
    stubs = (folder / "__init__.pyi").read_text()
    for name in ["class Shot", "class InputError", "def table", "def limits", "def report",
                 "def perforated_by", "__version__", "class ExtrapolationWarning",
                 "class ShotListError", "def read_shots", "thickness_in"]:
        assert name in stubs
