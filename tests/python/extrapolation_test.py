"""A call whose numbers rest on inputs outside the model's data issues
one nbl.ExtrapolationWarning naming them, in the shot's units, and
changes no number; inputs inside the data, ends included, give none."""

import warnings

import numpy as np
import pytest

import nbl

FULL = "full flat nose: outside the model's data, so extrapolated: "
TAPERED = "tapered flat nose: outside the model's data, so extrapolated: "

# Each case: the shot, the call, and the warning's text (None: no
# warning). The data: full flat 0.7874 to 3 in, W/D^3 0.37037 to 0.88962
# (10 to 24.019688 lb at 3 in), up to 60 degrees; tapered flat the 13-lb
# 3-inch shot, 0.2 to 0.67 caliber, up to 75 degrees.
CASES = [
    ({}, lambda s: s.limits([0.001, 6], obliquity=[0, 60]), None),
    ({}, lambda s: s.limits(0.5, obliquity=[0, 60.01]), FULL + "obliquities above 60 degrees"),
    ({"diameter": 0.7874, "weight": 0.4343}, lambda s: s.limits(1), None),  # the 20 mm shot
    ({"diameter": 0.787, "weight": 0.3}, lambda s: s.limits(1),
     FULL + "diameter 0.787 in (data: 0.7874 to 3 in)"),
    ({"diameter": 3.01, "weight": 13}, lambda s: s.table((0, 1, 0.1)),
     FULL + "diameter 3.01 in (data: 0.7874 to 3 in)"),
    ({"weight": 9.99}, lambda s: s.report(0.5, 1000),
     FULL + "weight 9.99 lb (data at this diameter: 10 to 24.019688 lb)"),
    ({"weight": 10}, lambda s: s.perforated_by(1500, obliquity=[0, 60]), None),
    ({"nose": "tapered"}, lambda s: s.limits([[0.2], [0.67]], obliquity=[0, 75]), None),
    ({"nose": "tapered"}, lambda s: s.limits([0.199, 0.5, 0.671], obliquity=[0, 30, 76]),
     TAPERED + "obliquities above 75 degrees; plates below 0.2 caliber; "
               "plates above 0.67 caliber"),
    ({"nose": "tapered"}, lambda s: s.table((0.2, 0.67, 0.01), obliquity=[0, 75]), None),
    ({"nose": "tapered"}, lambda s: s.table((0.2, 0.671, 0.01)),
     TAPERED + "plates above 0.67 caliber"),
    ({"nose": "tapered"}, lambda s: s.table((0.7, 1, 0.1)), TAPERED + "plates above 0.67 caliber"),
    # The plates of an inverse are those of its answer.
    ({"nose": "tapered"}, lambda s: s.perforated_by(1000), None),
    ({"nose": "tapered"}, lambda s: s.perforated_by(3000), TAPERED + "plates above 0.67 caliber"),
    # A plate in inches is judged by its report's calibers: 2.01 in is 0.67.
    ({"nose": "tapered"}, lambda s: s.report(thickness_in=[0.6, 2.01], velocity=1000), None),
    ({"nose": "tapered"}, lambda s: s.report(thickness_in=2.02, velocity=1000),
     TAPERED + "plates above 0.67 caliber"),
    ({"nose": "tapered", "units": "metric", "diameter": 100, "weight": 20},
     lambda s: s.limits(0.5),
     TAPERED + "diameter 100 mm (data: 76.2 mm); weight 20 kg (data at this diameter: "
               "13.327362 kg)"),  # 13/27 lb/in3 x (100 / 25.4)^3 in3
    ({"units": "metric"}, lambda s: s.report(0.5, 400, obliquity=70),
     FULL + "obliquities above 60 degrees"),
]


@pytest.mark.parametrize("keywords, call, message", CASES, ids=range(len(CASES)))
def test_a_call_outside_the_data_warns_once(keywords, call, message):
    shot = nbl.Shot(**keywords)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        call(shot)
    assert [str(warning.message) for warning in caught] == ([message] if message else [])
    for warning in caught:
        assert warning.category is nbl.ExtrapolationWarning
        assert issubclass(warning.category, UserWarning)
        assert warning.filename == __file__  # the caller's line


def test_the_same_shot_leaving_the_data_alike_warns_once_per_line():
    shot = nbl.Shot(nose="tapered")
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("default")
        for plates in ([0.7], [0.9, 1.5], np.linspace(1, 6, 100_000)):
            shot.limits(plates)
    assert len(caught) == 1


def test_the_warning_changes_no_number_and_is_easy_to_silence():
    shot = nbl.Shot(diameter=16, weight=2700)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        warnings.filterwarnings("ignore", category=nbl.ExtrapolationWarning)
        report = shot.report(thickness_in=13, velocity=1500, obliquity=30)
    assert caught == []
    assert (report["nbl_actual_fps"], report["plug_weight_lb"]) == (480, 1132.404)
    # Made an error, it stops the call as warnings' errors do.
    with warnings.catch_warnings():
        warnings.simplefilter("error", nbl.ExtrapolationWarning)
        with pytest.raises(nbl.ExtrapolationWarning, match="diameter 16 in"):
            shot.limits(0.5)


def test_a_refused_call_raises_its_error_and_no_warning():
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        with pytest.raises(nbl.InputError):
            nbl.Shot(diameter=16, weight=2700).limits([0.5, 7])
    assert caught == []
