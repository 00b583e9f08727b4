# Type stubs of the package nbl: the names its users rely on. The
# docstrings, with units and accepted ranges, are in help(nbl.Shot).
import os
from typing import IO, List, Literal, Mapping, Optional, Sequence, Tuple, Union, overload

import numpy as np
import numpy.typing as npt

__version__: str

# Plate density in pounds per cubic inch by nbl-table's --material word.
MATERIALS: Mapping[str, float]

_Numbers = Union[float, npt.ArrayLike]
# A column: float64 or bool arrays (an object array where a flag cell is
# empty), or a plain value when every argument is a scalar.
_Column = Union[np.ndarray, float, bool, None]

class ExtrapolationWarning(UserWarning): ...

class InputError(ValueError):
    input: str
    kind: Literal["not_a_number", "out_of_range", "not_whole_number",
                  "beyond_computable_range", "beyond_model_range", "unknown_input",
                  "bad_shot_list"]
    accepted: str
    index: Optional[Tuple[int, ...]]
    def __init__(self, message: str, *, input: str, kind: str, accepted: str,
                 index: Optional[Tuple[int, ...]] = ...) -> None: ...

class ShotListError(InputError):
    faults: List[str]
    source: Optional[str]
    def __init__(self, message: str, *, faults: Sequence[str],
                 source: Optional[str] = ...) -> None: ...

class Shot:
    def __init__(self, *, nose: Literal["full", "tapered"] = "full",
                 diameter: Optional[float] = None, weight: Optional[float] = None,
                 quality: float = 1, density: Optional[float] = None,
                 shatter: Optional[float] = None,
                 units: Literal["english", "metric"] = "english",
                 name: Optional[str] = None) -> None: ...
    @property
    def name(self) -> Optional[str]: ...
    def table(self, thickness: Tuple[float, float, float],
              obliquity: Union[float, Sequence[float]] = (0,),
              velocity: Optional[float] = None) -> dict[str, np.ndarray]: ...
    # One of thickness (calibers) and thickness_in (inches; a metric shot
    # takes thickness_mm instead).
    @overload
    def limits(self, thickness: _Numbers, obliquity: _Numbers = 0) -> dict[str, _Column]: ...
    @overload
    def limits(self, *, obliquity: _Numbers = 0, thickness_in: Optional[_Numbers] = None,
               thickness_mm: Optional[_Numbers] = None) -> dict[str, _Column]: ...
    @overload
    def report(self, thickness: _Numbers, velocity: _Numbers,
               obliquity: _Numbers = 0) -> dict[str, _Column]: ...
    @overload
    def report(self, *, velocity: _Numbers, obliquity: _Numbers = 0,
               thickness_in: Optional[_Numbers] = None,
               thickness_mm: Optional[_Numbers] = None) -> dict[str, _Column]: ...
    def perforated_by(self, velocity: float,
                      obliquity: Union[float, Sequence[float]] = 0) -> dict[str, _Column]: ...

def read_shots(source: Union[str, bytes, os.PathLike, IO[str], IO[bytes]], *,
               units: Literal["english", "metric"] = "english",
               nose: Literal["full", "tapered"] = "full", diameter: Optional[float] = None,
               weight: Optional[float] = None, quality: Optional[float] = None,
               density: Optional[float] = None,
               shatter: Optional[float] = None) -> List[Shot]: ...
