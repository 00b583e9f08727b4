"""The examples users read run and print what they say: the docstrings'
examples (doctest), the README's Python example, and the example of
examples/python, drawn headless."""

import contextlib
import doctest
import io
import os
import re
import struct
import subprocess
import sys
from pathlib import Path

import pytest

import nbl

SOURCE_DIR = Path(__file__).resolve().parents[2]
EXAMPLE = SOURCE_DIR / "examples/python/nbl_vs_thickness.py"


@pytest.mark.parametrize("name", ["nbl", "Shot", "Shot.table", "Shot.limits", "Shot.report",
                                  "Shot.perforated_by", "read_shots"])
def test_docstring_examples_print_what_they_show(name):
    target = nbl
    for part in name.split(".") if name != "nbl" else []:
        target = getattr(target, part)
    tests = doctest.DocTestFinder(recurse=False).find(target, name, globs={"nbl": nbl})
    assert tests and tests[0].examples, f"{name} shows no example"
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    for test in tests:
        runner.run(test)
    assert runner.summarize(verbose=False).failed == 0


def test_readme_python_example_runs():
    readme = (SOURCE_DIR / "README.md").read_text()
    code = re.search(r"```python\n(.*?)```", readme, re.S).group(1)
    printed = io.StringIO()
    with contextlib.redirect_stdout(printed):
        exec(compile(code, "README.md", "exec"), {})
    assert printed.getvalue().split() == ["937.0"]


def test_example_writes_its_chart(tmp_path):
    output = tmp_path / "chart.png"
    # matplotlib keeps its font cache in MPLCONFIGDIR: the temporary folder.
    environment = {**os.environ, "MPLBACKEND": "Agg", "MPLCONFIGDIR": str(tmp_path / "mpl"),
                   "PYTHONDONTWRITEBYTECODE": "1"}
    done = subprocess.run([sys.executable, str(EXAMPLE), str(output)], env=environment,
                          capture_output=True, text=True, timeout=120, cwd=tmp_path)
    assert done.returncode == 0, done.stderr
    data = output.read_bytes()
    assert data.startswith(b"\x89PNG\r\n\x1a\n")
    width, height = struct.unpack(">II", data[16:24])
    assert (width, height) == (800, 500)
    assert len(data) > 20_000  # lines, labels and a legend, not an empty canvas
