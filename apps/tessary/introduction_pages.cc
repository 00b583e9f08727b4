// The text of the single introduction page of tessary. Every line is plain
// ASCII of at most 79 characters, blank lines included as empty strings, so
// that the page and its end prompt fit the screen.
#include "apps/tessary/introduction_pages.h"

#include <cstddef>

namespace tessary {
namespace {

// The 31 lines leave 12 rows of a 43-row screen for the end prompt, so an added paragraph has to
// fit in that space. The closing empty string sets the prompt off from the text. In the size
// factor quoted here, D = 3 gives LN(1) = 0 and a factor of 1, so the test projectile itself is
// not rescaled.
constexpr std::string_view kPage1[] = {
    "REASONS FOR UPDATING PROGRAM TO VERSION 2.0:",
    "",
    "New right-angles data for a 20 mm projectile with a full-width flat nose, fired",
    "against a modern high-tensile steel, led me to revise my full-flat-nose",
    "program. This tapered-nose program follows that revision in its input and",
    "output, but keeps a modified form of its own computation.",
    "",
    "Its test data are for one 13-lb, 3-inch tapered flat-nose AP projectile, with a",
    "flat face 0.85 caliber wide and a nose 0.475 caliber high (its windscreen, 5%",
    "of its weight, was not used), fired against plates of 0.6-inch to 2-inch",
    "thickness, at obliquities from right angles to 75 degrees. Thinner and thicker",
    "plates and 80 degrees are extrapolated. I corrected the thick-plate",
    "extrapolation so that it now lies between the pointed-nose and the",
    "full-flat-nose data, as a nose between those two shapes should, and I added a",
    "first crude estimate of the shatter thickness.",
    "",
    "The computation rests on the ENCS coefficient, tabulated against plate",
    "thickness in calibers and obliquity. At a table point the NBL is ENCS times a",
    "velocity coefficient times T/D, multiplied by the plate quality and divided by",
    "COS(OB); the velocity coefficient scales the test projectile to others through",
    "W/D^3 and through a size scale factor, the square root of 1-[.04*LN(D/3)].",
    "Between table points I interpolate the square of the NBL divided by T/D,",
    "linearly in T/D and in obliquity, and take the square root. Above 45 degrees",
    "the 45-degree values are used, and obliquity then acts only through COS(OB) and",
    "the shatter thickness.",
    "",
    "The 0.65-caliber value of the ENCS table serves for all thicker plates, so that",
    "above it the NBL is linear in calibers. The test data themselves end at",
    "0.67 caliber (2 inches): the NBL of thicker plates is an extrapolation, and so",
    "is the right-angles shatter thickness of 1.1073 calibers for STS.",
    "",
};

// The array length is tied to the declared page count: too many pages fail to compile, but a
// raised count without a new page leaves an empty span that yields no lines. The spans view static
// arrays, so what callers receive stays valid while the program runs.
constexpr std::array<std::span<const std::string_view>, kIntroductionPageCount>
    kPages = {kPage1};

}  // namespace

std::span<const std::string_view> IntroductionPageLines(int pageIndex) {
  // The test comes before the cast because an index of -1 would become a huge unsigned value, and
  // the array's operator[] checks no bounds.
  if (pageIndex < 0 || pageIndex >= kIntroductionPageCount) return {};
  return kPages[static_cast<std::size_t>(pageIndex)];
}

}  // namespace tessary
