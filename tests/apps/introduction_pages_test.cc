// Checks the introduction pages of corvane and tessary against what the driver
// and the reader rely on: each page has its fixed number of lines, so that it
// and its end prompt fit the 43-row screen; the section headings stand alone
// on their lines; every line fits an 80-column row in plain ASCII; and each
// page states the figures of the model it explains.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "apps/corvane/introduction_pages.h"
#include "apps/tessary/introduction_pages.h"

namespace {

using Lines = std::span<const std::string_view>;
using PageSource = Lines (*)(int);

// A heading must fill its line exactly, as the text is compared with the whole line.
struct Heading {
  int line;  // 1-based
  std::string_view text;
};

// One row describes one page, and the tests below loop over these rows. A change to a page's
// length, headings or figures needs the same change in its row.
struct PageCase {
  const char* name;
  PageSource source;
  // Counted from 0, as the page source takes it, while name counts from 1: "corvane page 1" has
  // index 0.
  int pageIndex;
  std::size_t lineCount;
  // A heading left out of this list is treated as prose and fails the lowercase check.
  std::vector<Heading> headings;  // every heading of the page
  std::vector<int> blankLines;    // 1-based lines that must be empty
  std::vector<std::string_view> phrases;  // each must stand on one line
};

// The table is built on the first call and shared by the tests through the reference.
const std::vector<PageCase>& PageCases() {
  static const std::vector<PageCase> cases = {
      {"corvane page 1",
       &corvane::IntroductionPageLines,
       0,
       40,
       {{1, "REASONS FOR UPDATING PROGRAM TO VERSION 3.0:"},
        {21, "REASONS FOR UPDATING PROGRAM TO VERSION 2.1:"}},
       {},
       {"20 mm", "(1/D^.5)", "3-inch", "13-lb", "7.5-, 11- and 15-lb",
        "QA = 0.9", "1-[.45093*LN(D/3)]", "1-[.04*LN(D/3)]", "84%",
        "0.2351 lb", "0.4343 lb", "1.333", "1311 ft/s", "12 mm",
        "Version 2.0", "0.6 caliber", "straight lines", "dishing",
        "crescent-shaped notch"}},
      {"corvane page 2",
       &corvane::IntroductionPageLines,
       1,
       38,
       {{22, "REASONS FOR UPDATING PROGRAM TO VERSION 2.0:"}},
       {},
       {"0.2 to 0.5 caliber", "OB>0", "0.15<T/D<0.55", "60 degrees",
        "0.7874-inch (20 mm)", "0.4343 lb (0.2 kg)", "10- to 15-lb 3-inch",
        "84,100 psi", "brittle fracture", "1 caliber", "50%",
        "double the velocity"}},
      {"corvane page 3",
       &corvane::IntroductionPageLines,
       2,
       39,
       {},
       {},
       {"3-inch", "0.75 caliber (2.25 inches)", "60 degrees",
        "0 to 80 degrees", "straight lines", "0.55 caliber", "secant(OB)",
        "fan of straight lines", "T = 0", "OB = 0", "OB 60 to 80 degrees",
        "NBL = 0", "0.001 caliber", "0.125-caliber", "T/D = 0.55",
        "shatter thickness"}},
      {"corvane page 4",
       &corvane::IntroductionPageLines,
       3,
       37,
       {},
       {},
       {"0.75", "81,500", "85,500 psi", "115,000 psi", "purely ductile",
        "brittle", "plate density", "non-ferrous", "0.55 caliber",
        "minimum energy per unit thickness", "4 calibers", "75%",
        "60 degrees", "all-or-nothing", "face-hardened armor"}},
      {"corvane page 5",
       &corvane::IntroductionPageLines,
       4,
       38,
       {},
       {},
       {"billiard balls", "elastic collision", "lighter than the projectile",
        "throws it back", "martensite", "shear band", "hard crystals",
        "softening and over-hardening"}},
      {"corvane page 6",
       &corvane::IntroductionPageLines,
       5,
       16,
       {},
       {16},
       {"nickel", "optimum hardness", "12 mm", "129,000", "152,000 psi",
        "8.7%", "10.9%", "1311 ft/s", "115,000 psi"}},
      {"tessary page 1",
       &tessary::IntroductionPageLines,
       0,
       31,
       {{1, "REASONS FOR UPDATING PROGRAM TO VERSION 2.0:"}},
       {2, 31},
       {"20 mm", "full-width flat nose", "full-flat-nose", "13-lb",
        "windscreen", "5%", "0.6-inch", "2-inch", "75 degrees",
        "80 degrees", "pointed-nose", "shatter thickness", "0.65-caliber",
        "ENCS", "linear in calibers", "0.67 caliber (2 inches)"}},
  };
  return cases;
}

// One less than the 80 columns of a row, so a full line still leaves the last column free.
constexpr std::size_t kMaxLineLength = 79;
// A line that the next line of its paragraph continues is filled at least
// this far; shorter lines would leave the page ragged.
constexpr std::size_t kMinFilledLength = 64;

bool IsHeadingLine(const PageCase& row, std::size_t lineIndex) {
  for (const Heading& heading : row.headings) {
    if (static_cast<std::size_t>(heading.line) == lineIndex + 1) return true;
  }
  return false;
}

bool HasLowercase(std::string_view line) {
  for (char c : line) {
    // The cast is needed because std::islower is undefined for a negative char.
    if (std::islower(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

bool HasWord(std::string_view line, std::string_view word) {
  for (std::size_t at = line.find(word); at != std::string_view::npos;
       at = line.find(word, at + 1)) {
    // The test for position 0 comes first, so the character before the line is never read;
    // endsWord guards the other end in the same way.
    const bool startsWord =
        at == 0 || !std::isalpha(static_cast<unsigned char>(line[at - 1]));
    const std::size_t end = at + word.size();
    const bool endsWord =
        end == line.size() ||
        !std::isalpha(static_cast<unsigned char>(line[end]));
    if (startsWord && endsWord) return true;
  }
  return false;
}

// Checks each program's page count against a literal, so adding or removing a page must be
// confirmed here.
TEST(IntroductionPagesTest, EachProgramHasItsPagesAndNoOthers) {
  struct ProgramCase {
    const char* name;
    PageSource source;
    int pageCount;
    int expectedPageCount;
  };
  const ProgramCase programs[] = {
      {"corvane", &corvane::IntroductionPageLines,
       corvane::kIntroductionPageCount, 6},
      {"tessary", &tessary::IntroductionPageLines,
       tessary::kIntroductionPageCount, 1},
  };
  for (const ProgramCase& row : programs) {
    EXPECT_EQ(row.pageCount, row.expectedPageCount) << row.name;
    for (int page = 0; page < row.pageCount; ++page) {
      EXPECT_FALSE(row.source(page).empty()) << row.name << " page " << page;
    }
    // The indexes just outside the range, -1 and the page count itself, must give an empty span.
    EXPECT_TRUE(row.source(-1).empty()) << row.name;
    EXPECT_TRUE(row.source(row.pageCount).empty()) << row.name;
  }
}

TEST(IntroductionPagesTest, PageHasItsLineCountHeadingsAndBlankLines) {
  for (const PageCase& row : PageCases()) {
    const Lines lines = row.source(row.pageIndex);
    // Fatal, because the headings and blank lines below are indexed without a range check; a wrong
    // count also ends the test before the later pages.
    ASSERT_EQ(lines.size(), row.lineCount) << row.name;
    for (const Heading& heading : row.headings) {
      EXPECT_EQ(lines[static_cast<std::size_t>(heading.line - 1)],
                heading.text)
          << row.name << ", line " << heading.line;
    }
    // A blank line listed as the last one, such as 31 of 31 for tessary, leaves a gap between the
    // text and the end prompt.
    for (int blank : row.blankLines) {
      EXPECT_EQ(lines[static_cast<std::size_t>(blank - 1)], "")
          << row.name << ", line " << blank;
    }
  }
}

TEST(IntroductionPagesTest, EveryLineFitsTheScreenInPlainAscii) {
  for (const PageCase& row : PageCases()) {
    const Lines lines = row.source(row.pageIndex);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string_view line = lines[i];
      EXPECT_LE(line.size(), kMaxLineLength) << row.name << ", line " << i + 1;
      for (char c : line) {
        // Where char is signed, a byte above 0x7F would be negative; as unsigned it is compared
        // and reported by its code. The range also excludes tabs and other control characters.
        const auto code = static_cast<unsigned char>(c);
        EXPECT_TRUE(code >= 0x20 && code <= 0x7E)
            << row.name << ", line " << i + 1 << ": character code "
            << static_cast<int>(code);
      }
      // front and back are undefined on an empty view, and blank lines are allowed.
      if (!line.empty()) {
        EXPECT_NE(line.front(), ' ') << row.name << ", line " << i + 1;
        EXPECT_NE(line.back(), ' ') << row.name << ", line " << i + 1;
      }
    }
  }
}

// Apart from the headings, every line is mixed-case prose: a line in capitals
// elsewhere would read as a stray heading, and a line without letters as
// padding. Paragraphs are filled and separated by single blank lines, and no
// line is an end prompt, which the driver writes after the last line.
TEST(IntroductionPagesTest, PageIsFilledMixedCaseProse) {
  for (const PageCase& row : PageCases()) {
    const Lines lines = row.source(row.pageIndex);
    ASSERT_FALSE(lines.empty()) << row.name;
    // A page may end with a blank line but not begin with one. The fatal check above comes first
    // because front needs at least one line.
    EXPECT_FALSE(lines.front().empty()) << row.name;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string_view line = lines[i];
      if (line.empty()) {
        // The last line has no successor to compare with, so a blank line there passes.
        if (i + 1 < lines.size()) {
          EXPECT_FALSE(lines[i + 1].empty())
              << row.name << ": two blank lines at line " << i + 1;
        }
        continue;
      }
      // Comes before the heading lines are skipped, so it covers them as well.
      EXPECT_EQ(line.find("****>>>>"), std::string_view::npos)
          << row.name << ", line " << i + 1;
      if (IsHeadingLine(row, i)) continue;
      EXPECT_TRUE(HasLowercase(line))
          << row.name << ", line " << i + 1 << ": " << line;
      // A line continues when the next one exists, is not blank and is not a heading. A line of 50
      // characters therefore passes at the end of a paragraph but fails in the middle of one.
      const bool continued = i + 1 < lines.size() && !lines[i + 1].empty() &&
                             !IsHeadingLine(row, i + 1);
      if (continued) {
        EXPECT_GE(line.size(), kMinFilledLength)
            << row.name << ", line " << i + 1 << ": " << line;
      }
    }
  }
}

// A phrase must lie within a single line, so rewrapping a page can fail this test although no word
// has changed.
TEST(IntroductionPagesTest, PageStatesItsFiguresInTheFirstPerson) {
  for (const PageCase& row : PageCases()) {
    const Lines lines = row.source(row.pageIndex);
    for (std::string_view phrase : row.phrases) {
      bool found = false;
      for (std::string_view line : lines) {
        if (line.find(phrase) != std::string_view::npos) found = true;
      }
      EXPECT_TRUE(found) << row.name << ": \"" << phrase << "\"";
    }
    bool firstPerson = false;
    for (std::string_view line : lines) {
      // One of these words anywhere on the page is enough. The match is by case, so "My" at the
      // start of a sentence does not count.
      if (HasWord(line, "I") || HasWord(line, "my") || HasWord(line, "me")) {
        firstPerson = true;
      }
    }
    EXPECT_TRUE(firstPerson) << row.name;
  }
}

}  // namespace
