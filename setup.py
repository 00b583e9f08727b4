"""The extension nbl._nbl: the binding in python/ compiled with the core,
its two models and the table library, as the tree's programs compile them
(C++20, no contraction into fused multiply-add, which would change the
last digit, and no fast math). Its version is the core's.
"""

import os
import re
from pathlib import Path

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension
from setuptools import setup

ROOT = Path(__file__).resolve().parent
# The folders the module is built from, bottom up; python/ is the binding.
SOURCE_DIRS = ["models/full_flat", "models/tapered", "core", "tables", "python"]


def core_version():
    header = (ROOT / "core" / "nbl_core.h").read_text()
    parts = [re.search(rf"#define NBL_CORE_VERSION_{part} (\d+)", header).group(1)
             for part in ("MAJOR", "MINOR", "PATCH")]
    return ".".join(parts)


def sources():
    return sorted(str(path.relative_to(ROOT))
                  for folder in SOURCE_DIRS for path in (ROOT / folder).glob("*.cc"))


# Compiles the sources in parallel: NBL_BUILD_JOBS of them at a time, by
# default as many as there are cores, at most 8.
ParallelCompile("NBL_BUILD_JOBS", default=min(os.cpu_count() or 1, 8)).install()

setup(
    version=core_version(),
    ext_modules=[
        Pybind11Extension(
            "nbl._nbl",
            sources(),
            include_dirs=[str(ROOT)],
            cxx_std=20,
            # -g0: the debug information of Python's own flags is not needed.
            extra_compile_args=["-ffp-contract=off", "-fno-fast-math", "-g0"],
        )
    ],
)
