"""nbl.read_shots reads a shot list as nbl-table --shots does: the same
shots, names and numbers, and the same faults in the same words."""

import io
import re
import subprocess

import pytest

import nbl
from same_digits_test import assert_same_cells

# Quoted names with a comma and a doubled quote, an empty cell (the
# default, or the command line's), CRLF line ends, a byte-order mark and
# a blank line at the end.
ENGLISH_LIST = ('\ufeffname,nose,diameter,weight,quality,shatter\r\n'
                '"6 in gun, AP",full,6,105,0.9,\r\n'
                '"4.7 in ""Mk 9""",tapered,4.7,,1.1,1.2\r\n'
                'light,full,3,,,\r\n'
                '\r\n')
METRIC_LIST = ('name,diameter,weight,density,nose\n'
               '152 mm,152.4,47.6,7800,full\n'
               '100 mm,100,15.6,,tapered\n')

# Each case: the list, read_shots' keywords, nbl-table's options for
# them, and a striking velocity in the list's units.
LISTS = {
    "english": (ENGLISH_LIST, {}, [], 1500),
    "english with defaults": (ENGLISH_LIST, {"weight": 20, "density": 0.25},
                              ["--weight", "20", "--density", "0.25"], 1500),
    "metric": (METRIC_LIST, {"units": "metric"}, ["--units", "metric"], 457.2),
}


def run_nbl_table(program, *arguments):
    return subprocess.run([program, *arguments], capture_output=True, text=True, timeout=60)


@pytest.mark.parametrize("list_name", LISTS)
def test_each_shot_is_nbl_tables_shot_of_the_list(nbl_table, tmp_path, list_name):
    text, keywords, options, velocity = LISTS[list_name]
    path = tmp_path / "shots.csv"
    path.write_bytes(text.encode())
    shots = nbl.read_shots(path, **keywords)
    header, rows = nbl_table("--shots", str(path), *options, "--thickness", "0.1:1.3:0.1",
                             "--obliquity", "0,40", "--velocity", str(velocity))
    # Each row: the shot's columns, then a single run's.
    shot_columns = header.index("obliquity_deg")
    assert len(rows) == len(shots) * 13 * 2
    for index, shot in enumerate(shots):
        mine = rows[index * 26:(index + 1) * 26]
        assert {row[0] for row in mine} == {shot.name}
        columns = shot.table(thickness=(0.1, 1.3, 0.1), obliquity=(0, 40), velocity=velocity)
        assert_same_cells(columns, header[shot_columns:], [row[shot_columns:] for row in mine],
                          f"{list_name} {shot.name}")


def test_names_and_sources_are_kept(tmp_path):
    path = tmp_path / "shots.csv"
    path.write_bytes(ENGLISH_LIST.encode())
    names = ['6 in gun, AP', '4.7 in "Mk 9"', "light"]
    for source in (path, str(path), bytes(path), io.StringIO(ENGLISH_LIST),
                   io.BytesIO(ENGLISH_LIST.encode())):
        shots = nbl.read_shots(source)
        assert [shot.name for shot in shots] == names, source
        assert repr(shots[0]) == ("nbl.Shot(name='6 in gun, AP', nose='full', diameter=6, "
                                  "weight=105, quality=0.9, density=0.2833, shatter=0.8, "
                                  "units='english')")
    # Without a name column a shot has no name; a Shot made with one keeps it.
    assert nbl.read_shots(io.StringIO("diameter\n4\n"))[0].name is None
    assert nbl.Shot(name="Mk 8").name == "Mk 8"


def nbl_table_faults(program, path, units):
    done = run_nbl_table(program, "--shots", str(path), "--units", units, "--plate", "0.5")
    assert done.returncode == 2, done.stderr
    lines = done.stderr.splitlines()[:-1]  # the last line points to --help
    # The hint names Python's keyword rather than nbl-table's option.
    return [re.sub(r"^nbl-table: --shots( '[^']*')?: ", "", line).replace(
                "did you mean --units metric?", 'did you mean units="metric"?')
            for line in lines]


# Each case: the list and its units. Bad cells in two rows, a shot whose
# values together are refused, the list as a whole, and more bad rows
# than are listed.
BAD_LISTS = [
    ("name,diameter,weight\na,-1,13\nb,3,13\nc,x,0\n", "english"),
    ("name,diameter,weight\na,3,13\nb,100,13\n", "english"),
    ("diameter,weight\n3000,1\n", "metric"),
    ("name,colour\na,red\n", "english"),
    ("name,diameter\n\"open,3\n", "english"),
    ("", "english"),
    ("name,diameter\n", "english"),
    ("name,diameter\n3\n", "english"),
    ("diameter\n" + "0\n" * 25, "english"),
]


@pytest.mark.parametrize("text, units", BAD_LISTS, ids=range(len(BAD_LISTS)))
def test_bad_lists_raise_nbl_tables_faults(nbl_table, tmp_path, text, units):
    path = tmp_path / "bad shots.csv"
    path.write_text(text)
    expected = nbl_table_faults(nbl_table.program, path, units)
    with pytest.raises(nbl.ShotListError) as caught:
        nbl.read_shots(path, units=units)
    error = caught.value
    assert isinstance(error, nbl.InputError) and isinstance(error, ValueError)
    assert error.faults == expected
    assert error.source == str(path)
    assert str(error).splitlines() == [f"shot list '{path}': {fault}" for fault in expected]
    assert (error.input, error.kind) == ("shots", "bad_shot_list")


def test_files_that_cannot_be_read_raise_oserror(tmp_path):
    with pytest.raises(FileNotFoundError):
        nbl.read_shots(tmp_path / "missing.csv")
    with pytest.raises(IsADirectoryError):
        nbl.read_shots(tmp_path)
    with pytest.raises(TypeError, match="source must be a path or a file object"):
        nbl.read_shots(3)


def test_bad_defaults_raise_input_error():
    with pytest.raises(nbl.InputError) as caught:
        nbl.read_shots(io.StringIO("name\na\n"), weight=-2)
    assert caught.value.input == "weight" and caught.value.kind == "out_of_range"
    with pytest.raises(nbl.InputError) as caught:
        nbl.read_shots(io.StringIO("name\na\n"), nose="pointed")
    assert caught.value.input == "nose"
