"""Bad input raises nbl.InputError naming the input (or TypeError for a
wrong type), and never yields a NaN computed from it."""

import math
import pickle

import numpy as np
import pytest

import nbl

# Each case: the call, then .input, .kind, the start of the message and
# .index.
INPUT_ERRORS = [
    (lambda: nbl.Shot(diameter=0), "diameter", "out_of_range", "diameter 0 is out of range",
     None),
    (lambda: nbl.Shot(weight=float("nan")), "weight", "not_a_number", "weight", None),
    (lambda: nbl.Shot(quality=-1), "quality", "out_of_range", "plate quality -1", None),
    (lambda: nbl.Shot(weight=1e-40), "weight", "beyond_computable_range",
     "weight 1e-40 is too small", None),
    (lambda: nbl.Shot(shatter=0), "shatter", "out_of_range", "", None),
    (lambda: nbl.Shot(nose="pointed"), "nose", "unknown_input", "nose 'pointed'", None),
    (lambda: nbl.Shot(units="imperial"), "units", "unknown_input", "units 'imperial'", None),
    (lambda: nbl.Shot(units="metric", diameter=-5), "diameter", "out_of_range", "diameter",
     None),
    (lambda: nbl.Shot().limits(7), "thickness", "out_of_range", "plate thickness 7", None),
    (lambda: nbl.Shot().limits([0.5, 1, float("inf")]), "thickness", "out_of_range",
     "thickness[2]: plate thickness +infinity", (2,)),
    (lambda: nbl.Shot().limits([[0.5, 1], [2, 0]]), "thickness", "out_of_range",
     "thickness[1, 1]: ", (1, 1)),
    (lambda: nbl.Shot().limits([[1], [2]], [0, 90, 95]), "obliquity", "out_of_range",
     "obliquity[1]: obliquity 90", (1,)),
    # Past the first block of plates, read in place and through a stride.
    (lambda: nbl.Shot().limits(np.r_[np.full(5000, 0.5), 7.0]), "thickness", "out_of_range",
     "thickness[5000]: plate thickness 7", (5000,)),
    (lambda: nbl.Shot().limits(np.r_[np.full(9000, 0.5), 7.0][::3]), "thickness",
     "out_of_range", "thickness[3000]: plate thickness 7", (3000,)),
    (lambda: nbl.Shot().limits([0.5, 1], 81), "obliquity", "out_of_range", "obliquity 81",
     None),
    (lambda: nbl.Shot().report(1, [1000, 1000.5]), "velocity", "not_whole_number",
     "velocity[1]: striking velocity 1000.5", (1,)),
    (lambda: nbl.Shot().report([1, 1], 0), "velocity", "out_of_range", "striking velocity 0",
     None),
    (lambda: nbl.Shot().report([1, np.nan], 1000), "thickness", "not_a_number",
     "thickness[1]: ", (1,)),
    (lambda: nbl.Shot(units="metric").report(1, 1067), "velocity", "out_of_range", "", None),
    (lambda: nbl.Shot().table((0, 7, 0.1)), "thickness", "out_of_range", "thickness TO", None),
    (lambda: nbl.Shot().table((0, 1, 0)), "thickness", "out_of_range", "thickness STEP", None),
    (lambda: nbl.Shot().table((0, 1, 0.1), obliquity=[0, 30, 81]), "obliquity",
     "out_of_range", "obliquity[2]: obliquity 81", (2,)),
    (lambda: nbl.Shot().table((0, 1, 0.1), velocity=3501), "velocity", "out_of_range",
     "striking velocity 3501", None),
    (lambda: nbl.Shot().perforated_by(1500.25), "velocity", "not_whole_number", "", None),
]


@pytest.mark.parametrize("call, input, kind, message, index", INPUT_ERRORS,
                         ids=[f"{c[1]}-{c[2]}-{i}" for i, c in enumerate(INPUT_ERRORS)])
def test_bad_values_raise_input_error(call, input, kind, message, index):
    with pytest.raises(nbl.InputError) as caught:
        call()
    error = caught.value
    assert isinstance(error, ValueError)
    assert (error.input, error.kind, error.index) == (input, kind, index)
    assert str(error).startswith(message)
    assert error.accepted and str(error).endswith(f"(accepted: {error.accepted})")


def test_a_computed_limit_is_named_in_accepted():
    with pytest.raises(nbl.InputError) as caught:
        nbl.Shot(quality=1e38)
    assert caught.value.kind == "beyond_computable_range"
    assert "at most 2.4379068e+34" in caught.value.accepted
    # Past 3 e^(1/0.45) inches the full flat nose's size scale factor is
    # not positive: the model's own range ends there.
    with pytest.raises(nbl.InputError) as caught:
        nbl.Shot(diameter=1e30)
    assert caught.value.kind == "beyond_model_range"
    assert caught.value.accepted == "inches, greater than 0 and at most 27.683443"


@pytest.mark.parametrize("call, accepted", [
    (lambda: nbl.Shot(units="metric", diameter=-5), "millimetres, greater than 0"),
    (lambda: nbl.Shot(units="metric", diameter=1e14),
     "millimetres, greater than 0 and at most 703.1594"),
    (lambda: nbl.Shot(units="metric", weight=1e-40),
     "kilograms, at least 2.4187557e-34 and at most 1.5434948e+38"),
    (lambda: nbl.Shot(units="metric").report(1, 1067),
     "metres/second, at least 0.1524 and below 1066.9524, rounded to the nearest whole "
     "feet/second, 1 to 3500"),
])
def test_metric_errors_name_metric_units(call, accepted):
    # A metric user reads back millimetres and metres/second, never the
    # inches the core computes in.
    with pytest.raises(nbl.InputError) as caught:
        call()
    assert caught.value.accepted == accepted
    assert "inch" not in str(caught.value)


def test_input_error_survives_pickling():
    try:
        nbl.Shot().limits([1, 9])
    except nbl.InputError as error:
        copy = pickle.loads(pickle.dumps(error))
        assert (str(copy), copy.input, copy.kind, copy.accepted, copy.index) == (
            str(error), error.input, error.kind, error.accepted, error.index)


@pytest.mark.parametrize("call", [
    lambda: nbl.Shot(diameter="3"),
    lambda: nbl.Shot(diameter=[3, 4]),
    lambda: nbl.Shot(nose=1),
    lambda: nbl.Shot(units=None),
    lambda: nbl.Shot().limits("0.5"),
    lambda: nbl.Shot().limits([0.5, "1"]),
    lambda: nbl.Shot().limits(True),
    lambda: nbl.Shot().limits(0.5, obliquity=[None]),
    lambda: nbl.Shot().limits(1 + 2j),
    lambda: nbl.Shot().report(1, "1000"),
    lambda: nbl.Shot().table(1),
    lambda: nbl.Shot().table((0, 1)),
    lambda: nbl.Shot().table(("0", 1, 0.1)),
    lambda: nbl.Shot().table((0, 1, 0.1), obliquity=[[0]]),
    lambda: nbl.Shot().perforated_by([1000, 2000]),
])
def test_wrong_types_raise_type_error(call):
    with pytest.raises(TypeError):
        call()


def test_shapes_that_do_not_broadcast_are_named():
    with pytest.raises(ValueError, match="thickness, obliquity: shapes"):
        nbl.Shot().limits([1, 2], [0, 10, 20])


def test_no_nan_comes_from_an_accepted_value():
    # The edges of every accepted range give finite values throughout.
    shot = nbl.Shot(nose="tapered", diameter=0.001, weight=1e-6)
    grid = shot.report(np.array([0.001, 3, 6])[:, None], [1, 3500], [[0]] * 1)
    for name in ["nbl_actual_fps", "nbl_sts_fps", "thickness_in"]:
        assert np.isfinite(grid[name]).all(), name
    assert not any(math.isnan(v) for v in nbl.Shot().limits(6, 80).values()
                   if isinstance(v, float))
