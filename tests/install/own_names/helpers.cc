// The user's own Int(): to the nearest whole number, unlike the core's
// internal floor.
#include <cmath>

double Int(double value) { return std::round(value); }
