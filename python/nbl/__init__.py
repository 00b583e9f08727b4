"""The Navy Ballistic Limit of flat-nosed steel AP shot, numpy in and out.

The calculator of corvane, tessary and nbl-table for scripts and
notebooks: make a Shot, then ask it for a table of plates, the limits of
any plates, the single-plate report at a striking velocity, or which
plates a velocity perforates. Names, units, column names and every digit
are nbl-table's.

    >>> import nbl
    >>> shot = nbl.Shot(nose="full", diameter=3, weight=13)
    >>> shot.limits(0.55, obliquity=30)["nbl_actual_fps"]
    937.0

A value the calculator refuses raises nbl.InputError (a ValueError); a
value of the wrong type raises TypeError. A call whose numbers rest on
inputs outside the model's data issues one nbl.ExtrapolationWarning.
nbl.read_shots reads nbl-table's shot lists. See help(nbl.Shot).
"""

import os
import types

from nbl._nbl import Shot, __version__, _materials, _read_shots

__all__ = ["ExtrapolationWarning", "InputError", "MATERIALS", "Shot", "ShotListError",
           "__version__", "read_shots"]

# The common plate materials by nbl-table's --material word, each with its
# density in pounds per cubic inch (read-only):
#   >>> nbl.Shot(density=nbl.MATERIALS["aluminium"])
MATERIALS = types.MappingProxyType(dict(_materials))


class ExtrapolationWarning(UserWarning):
    """A call's numbers rest on inputs outside the data of the shot's model.

    Issued once per call of Shot.table, limits, report or perforated_by,
    through the warnings module, when the shot's diameter or weight, an
    obliquity or a plate lies outside what the model was fitted to (full
    flat nose: 0.7874 to 3 inches, W/D^3 of the 10- to 15-lb 3-inch shot
    up to the 20 mm shot's, up to 60 degrees; tapered flat nose: the one
    13-lb 3-inch shot, plates 0.2 to 0.67 caliber, up to 75 degrees). The
    message names the values outside, and the side of the data that
    obliquities and plates leave, in the shot's units:

      full flat nose: outside the model's data, so extrapolated:
      diameter 16 in (data: 0.7874 to 3 in)

    The numbers are the model's, the same with or without the warning.
    The text is the same for every call of a shot that leaves the data the
    same way, so Python's default filter shows it once per line of code.
    To silence it:

      warnings.filterwarnings("ignore", category=nbl.ExtrapolationWarning)

    See docs/model.md for what each model rests on.
    """


class InputError(ValueError):
    """A value the calculator refuses, and why.

    str(error) is the calculator core's message, naming the input, the
    value and what it accepts; an element of an array is named first, as
    in "thickness[3]: plate thickness 7 is out of range (accepted: ...)".

    Attributes:
      input     nbl-table's option for the value: "nose", "units",
                "diameter", "weight", "quality", "density", "shatter",
                "obliquity", "thickness" or "velocity".
      kind      why: "not_a_number", "out_of_range", "not_whole_number"
                (a velocity in ft/s with a fraction),
                "beyond_computable_range" (the shot's figures would
                overflow single precision or vanish),
                "beyond_model_range" (a diameter where the nose's size
                scale factor is not positive) or "unknown_input" (a word
                that is not one of the accepted ones).
      accepted  what the input accepts, as the message says it, in the
                calculator's English units.
      index     the element's index in its argument, a tuple, or None
                for a scalar.
    """

    def __init__(self, message, *, input, kind, accepted, index=None):
        super().__init__(message)
        self.input = input
        self.kind = kind
        self.accepted = accepted
        self.index = index

    def __reduce__(self):
        return (_rebuild_input_error,
                (str(self), self.input, self.kind, self.accepted, self.index))


def _rebuild_input_error(message, input, kind, accepted, index):
    return InputError(message, input=input, kind=kind, accepted=accepted, index=index)


_SHOT_LIST_ACCEPTED = "a header row naming the columns, then one row per shot"


class ShotListError(InputError):
    """A shot list that cannot be taken: its bad rows, or what is wrong
    with the list as a whole (empty, no header, a column not known).

    str(error) has one line per fault, as nbl-table words it, each headed
    by the list's name:

      shot list 'guns.csv': row 3, weight: '-1' is out of range
      (accepted: pounds, greater than 0)

    Rows are counted with the header as row 1; up to 20 bad rows are
    listed. .input is "shots", .kind "bad_shot_list".

    Attributes (besides InputError's):
      faults  the lines, each without the list's name, a list of str.
      source  the file's name as given, or None for a file object
              without one.
    """

    def __init__(self, message, *, faults, source=None):
        super().__init__(message, input="shots", kind="bad_shot_list",
                         accepted=_SHOT_LIST_ACCEPTED)
        self.faults = list(faults)
        self.source = source

    def __reduce__(self):
        return (_rebuild_shot_list_error, (str(self), self.faults, self.source))


def _rebuild_shot_list_error(message, faults, source):
    return ShotListError(message, faults=faults, source=source)


def read_shots(source, *, units="english", nose="full", diameter=None, weight=None,
               quality=None, density=None, shatter=None):
    """The shots of a shot list, as nbl-table --shots reads it: a list of Shot.

      source  a path (str, bytes or os.PathLike) of a CSV file, or a file
              object open for reading, in text or binary mode.
      units   "english" or "metric": of the list's values and of every
              Shot made, as nbl-table's --units. Default "english".
      nose, diameter, weight, quality, density, shatter
              the value of a column the list lacks, or of a cell left
              empty, as nbl-table's options on its command line; in the
              list's units. Default: nbl-table's defaults.

    The list is CSV with a header row naming its columns among name (the
    shot's label, kept as Shot.name), nose, diameter, weight, quality,
    density and shatter, in any order; each further row is a shot.
    Quoted cells, CRLF line ends, a UTF-8 byte-order mark and blank lines
    at the end are accepted. Every row is checked before any Shot is made.

    Raises nbl.ShotListError (an nbl.InputError) listing the bad rows as
    nbl-table does, OSError when the file cannot be opened or read,
    nbl.InputError for a bad default, TypeError for a source that is
    neither.

    Example (a file object here; a file's name works alike):
      >>> import io
      >>> guns = io.StringIO("name,diameter,weight\\n6 in gun,6,105\\n4.7 in gun,4.7,50\\n")
      >>> [(shot.name, shot.limits(0.5)["nbl_actual_fps"]) for shot in nbl.read_shots(guns)]
      [('6 in gun', 475.0), ('4.7 in gun', 556.0)]
    """
    if hasattr(source, "read"):
        data = source.read()
        name = getattr(source, "name", None)
        label = os.fsdecode(name) if isinstance(name, (str, bytes, os.PathLike)) else None
    else:
        try:
            path = os.fspath(source)
        except TypeError:
            raise TypeError("source must be a path or a file object, not "
                            f"{type(source).__name__}") from None
        with open(path, "rb") as file:
            data = file.read()
        label = os.fsdecode(path)
    if isinstance(data, str):
        data = data.encode("utf-8", "surrogateescape")
    if not isinstance(data, (bytes, bytearray, memoryview)):
        raise TypeError(f"source.read() must return str or bytes, not {type(data).__name__}")
    return _read_shots(bytes(data), label, units=units, nose=nose, diameter=diameter,
                       weight=weight, quality=quality, density=density, shatter=shatter)
