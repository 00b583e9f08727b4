// What a ballistic model leaves for the results screens after each plate.
// One record per run, owned by the driver, zero when a run begins. The model
// rewrites the two limits and `shattered` for every plate; the two run-level
// markers only move forward within a run. All values are single precision;
// the limits are whole feet/second and are not capped at 3500 here.
#pragma once

namespace nbl::detail {

struct LimitResult {
  float nblActual = 0;      // user's plate quality and shatter thickness
  float nblStsDefault = 0;  // reference STS plate, default shatter thickness
  float shattered = 0;      // 0 or 1, for the plate just computed
  float stsDefaultShattered = 0;  // set to 1, never back to 0 within a run
  // 0: no plate of this run shattered the projectile yet; 1: the notice is
  // due (set by the model); -1: the table has shown it (set by the table).
  float shatterNotice = 0;
};

// Records for the plate just computed whether it shatters the projectile,
// and makes the run's one-time notice due at the first plate that does; a
// notice already due or shown stays as it is.
inline void RecordShatter(LimitResult& result, bool shattered) {
  result.shattered = shattered ? 1.0f : 0.0f;
  if (result.shatterNotice == 0 && shattered) result.shatterNotice = 1;
}

}  // namespace nbl::detail
