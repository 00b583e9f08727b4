// nbl.read_shots: a list of shots, as nbl-table --shots reads it, made
// into nbl.Shot objects, each keeping the list's name. The package's
// read_shots (python/nbl/) opens the file, so a file that cannot be read
// raises Python's own OSError; this reads its bytes with the table
// library's ReadShotList, in the list's units.
#pragma once

#include <pybind11/pybind11.h>

#include "tables/thickness_tables.h"

// The shots of the list in `data`, each with the values of `defaults`
// (in the model's units) where the list gives none. Checks every row
// before any shot is made: each cell as nbl-table's command line reads
// it, then each shot whole as nbl.Shot checks it. Raises
// nbl.ShotListError (an nbl.InputError) listing the faults as nbl-table
// words them, up to 20, each line headed by "shot list 'SOURCE'"
// (`source`: the file's name, or None).
[[nodiscard]] pybind11::list ReadShots(const pybind11::bytes& data,
                                       const pybind11::object& source,
                                       const TableRequest& defaults);

// Checks each value given in `defaults` alone, as the command line
// checks an option; raises nbl.InputError for a bad one.
void CheckListDefaults(const TableRequest& defaults);
