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
value of the wrong type raises TypeError. See help(nbl.Shot).
"""

from nbl._nbl import Shot, __version__

__all__ = ["InputError", "Shot", "__version__"]

# nbl.read_shots(path), which reads nbl-table's shot-list files into Shots,
# belongs here once the table library reads them.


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
