# Type stubs of the package nbl: the names its users rely on. The
# docstrings, with units and accepted ranges, are in help(nbl.Shot).
from typing import Literal, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

__version__: str

_Numbers = Union[float, npt.ArrayLike]
# A column: float64 or bool arrays (an object array where a flag cell is
# empty), or a plain value when every argument is a scalar.
_Column = Union[np.ndarray, float, bool, None]

class InputError(ValueError):
    input: str
    kind: Literal["not_a_number", "out_of_range", "not_whole_number",
                  "beyond_computable_range", "beyond_model_range", "unknown_input"]
    accepted: str
    index: Optional[Tuple[int, ...]]
    def __init__(self, message: str, *, input: str, kind: str, accepted: str,
                 index: Optional[Tuple[int, ...]] = ...) -> None: ...

class Shot:
    def __init__(self, *, nose: Literal["full", "tapered"] = "full",
                 diameter: Optional[float] = None, weight: Optional[float] = None,
                 quality: float = 1, density: Optional[float] = None,
                 shatter: Optional[float] = None,
                 units: Literal["english", "metric"] = "english") -> None: ...
    def table(self, thickness: Tuple[float, float, float],
              obliquity: Union[float, Sequence[float]] = (0,),
              velocity: Optional[float] = None) -> dict[str, np.ndarray]: ...
    def limits(self, thickness: _Numbers, obliquity: _Numbers = 0) -> dict[str, _Column]: ...
    def report(self, thickness: _Numbers, velocity: _Numbers,
               obliquity: _Numbers = 0) -> dict[str, _Column]: ...
    def perforated_by(self, velocity: float,
                      obliquity: Union[float, Sequence[float]] = 0) -> dict[str, _Column]: ...
