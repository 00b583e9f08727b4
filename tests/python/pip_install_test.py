"""The package as its users install it: pip, with Debian's setuptools and
pybind11 and no network, from a copy of the tree into a temporary venv;
then the installed module computes, with its stubs beside it."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

SOURCE_DIR = Path(__file__).resolve().parents[2]
# What a clone holds that the build reads.
TREE = ["pyproject.toml", "setup.py", "core", "models", "tables", "python", "docs"]

CHECK = """
import pathlib, nbl
assert pathlib.Path(nbl.__file__).is_relative_to(pathlib.Path({venv!r})), nbl.__file__
folder = pathlib.Path(nbl.__file__).parent
assert (folder / "py.typed").is_file() and (folder / "__init__.pyi").is_file()
print(nbl.__version__, nbl.Shot().limits(0.55, obliquity=30)["nbl_actual_fps"])
"""


@pytest.mark.install
def test_pip_installs_the_package_offline_into_a_venv(tmp_path):
    clone = tmp_path / "clone"
    for name in TREE:
        source = SOURCE_DIR / name
        if source.is_dir():
            shutil.copytree(source, clone / name,
                            ignore=shutil.ignore_patterns("__pycache__", "*.egg-info"))
        else:
            clone.mkdir(exist_ok=True)
            shutil.copy2(source, clone / name)
    venv = tmp_path / "venv"
    # Whatever pip or the build writes stays in the temporary folder.
    environment = {**os.environ, "HOME": str(tmp_path), "PIP_DISABLE_PIP_VERSION_CHECK": "1",
                   "PIP_NO_INPUT": "1", "PYTHONDONTWRITEBYTECODE": "1",
                   "XDG_CACHE_HOME": str(tmp_path / "cache")}
    environment.pop("PYTHONPATH", None)

    def run(*command, cwd=tmp_path):
        done = subprocess.run(command, cwd=cwd, env=environment, capture_output=True, text=True,
                              timeout=600)
        assert done.returncode == 0, f"{command}:\n{done.stdout}\n{done.stderr}"
        return done.stdout

    run(sys.executable, "-m", "venv", "--system-site-packages", str(venv))
    run(str(venv / "bin/pip"), "install", "--no-build-isolation", ".", cwd=clone)
    printed = run(str(venv / "bin/python"), "-c", CHECK.format(venv=str(venv)))
    assert printed.split() == [_core_version(), "937.0"]


def _core_version():
    import re
    header = (SOURCE_DIR / "core/nbl_core.h").read_text()
    return ".".join(re.search(rf"NBL_CORE_VERSION_{p} (\d+)", header).group(1)
                    for p in ("MAJOR", "MINOR", "PATCH"))
