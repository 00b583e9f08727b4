// The single-plate report: whether the projectile shatters, the Navy
// Ballistic Limit, two impact energy densities and, when the striking
// velocity reaches the limit, the exit angle, the plug weight and the
// velocities of plug and projectile after an elastic collision. The values
// are computed apart from their printing, so they can be checked and reused
// without a screen. Units: feet/second, pounds, inches, degrees, foot-pounds
// per cubic inch; every value single precision, each step evaluated in
// double and stored. Nothing here changes the ImpactCase or the result.
#pragma once

#include "core/plate_report.h"
#include "frame/console.h"
#include "frame/program_profile.h"
#include "models/records/impact_case.h"
#include "models/records/limit_result.h"

using nbl::detail::ImpactCase;
using nbl::detail::LimitResult;

// Prints the report of a single-plate run, directly after its results block.
void PrintSinglePlateReport(Console& console, const ImpactCase& impact,
                            const LimitResult& result,
                            const ProgramProfile& profile);
