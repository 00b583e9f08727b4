"""What the tests of the Python module share: nbl-table, run as a program,
and its CSV read as text, to hold the module to the program's digits.

The module under test is the one on PYTHONPATH (ctest points it at the
build's python/ folder); NBL_TABLE names the nbl-table to compare with.
"""

import csv
import io
import os
import subprocess
from pathlib import Path

import pytest

SOURCE_DIR = Path(__file__).resolve().parents[2]


def pytest_configure(config):
    config.addinivalue_line(
        "markers", "install: installs the package with pip into a temporary venv")
    # Many cases lie outside the models' data on purpose; the tests of the
    # warning itself record it whatever the filter.
    config.addinivalue_line("filterwarnings", "ignore::nbl.ExtrapolationWarning")


@pytest.fixture(scope="session")
def nbl_table():
    """Runs nbl-table with the arguments; returns (header, rows) of its CSV.
    Its .program is the program's path."""
    program = os.environ.get("NBL_TABLE",
                             str(SOURCE_DIR / "build/test/apps/nbl_table/nbl-table"))
    if not Path(program).is_file():
        pytest.fail(f"nbl-table not found at {program} (set NBL_TABLE)")

    def run(*arguments):
        done = subprocess.run([program, *arguments, "--format", "csv"], check=True,
                              capture_output=True, text=True, timeout=60)
        rows = list(csv.reader(io.StringIO(done.stdout, newline="")))
        return rows[0], rows[1:]

    run.program = program
    return run
