#include "tests/robustness/random_user.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frame/number_form.h"

using namespace nbl::detail;

namespace {

// A session ends by end of input after this many answers, or this many in
// a row to one question; both lie far beyond what a planned session needs.
constexpr int kMostAnswers = 1000;
constexpr int kMostAnswersInARow = 30;

constexpr double kBlankLineRate = 0.08;
constexpr double kLineEndAfterKeyRate = 0.05;
constexpr double kCarriageReturnRate = 0.05;
constexpr double kLongLineRate = 0.03;   // of junk lines
constexpr double kMebibyteLineRate = 0.1;  // of long lines

constexpr std::size_t kMebibyte = 1 << 20;

// Pieces of junk lines: what the reading rule must read as 0, stop early
// on, or reject at the limits; bytes a terminal or a paste can bring.
constexpr std::string_view kJunkPieces[] = {
    "", " ", "\t", "-", "+", ".", "-.", "+.", "..", "+-", "-+1", "--1", "e",
    "E5", "e-3", "1e", "1e+", "1e-", ".e1", "1e999", "-1e999", "1e-999",
    "-1e-999", "1e39", "-1e39", "1e-46", "3.5e38", "1e308", "1e309", "0", "-0",
    "-.0", "0.0", "00", "-1", "-3.5", "-1e-30", "-1e30", "80.001", "3501",
    "1000.5", "6.0005", "2.0005", "inf", "-inf", "INF", "nan", "NaN", "-nan",
    "Infinity", "0x1p3", "0X10", "1,5", "1 000", "1_000", "$3", "y", "N", "C",
    "s", std::string_view("\0", 1), std::string_view("1\0" "5", 3), "\x01",
    "\x7f", "\b", "\x1b", "\x1b[A", "\x1b[2J", "\x1b]0;t\x07", "\r", "\f",
    "\xff", "\xfe\xff", "\xc3", "\xc3\x28", "\xe2\x82", "\xed\xa0\x80",
    "\xf0\x9f\x98", "\xc0\xaf", "\xe2\x82\xac", "\xef\xbc\x95", "\xd9\xa1",
    "\xc2\xa0",
};

// Text after a fitting number that cannot continue it, so the value read
// stays the same: a blank, words, an exponent letter without digits, a
// second point, control and non-ASCII bytes.
constexpr std::string_view kHarmlessTails[] = {
    " ", "\t", " inches", "#", "abc", "e", "E+", "ex", ",5", "..1", "\x01",
    "\xff", "\x1b[D", std::string_view("\0", 1), "\r",
};

constexpr std::string_view kLeadingBlanks[] = {" ", "  ", "\t", " \t "};

std::string Printed(const char* format, double value) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

char LowerCase(char letter) { return static_cast<char>(letter - 'A' + 'a'); }

}  // namespace

bool IsKeyQuestion(Question question) {
  switch (question) {
    case Question::kFirstPage:
    case Question::kIntroductionPageEnd:
    case Question::kPlateChoice:
    case Question::kTablePause:
    case Question::kRunAgain:
      return true;
    default:
      return false;
  }
}

RandomUser::RandomUser(std::uint32_t seed) : random_(seed) {
  const int runRoll = UniformInt(1, 100);
  runsWanted_ = runRoll <= 45 ? 1 : runRoll <= 75 ? 2 : runRoll <= 90 ? 3 : UniformInt(4, 6);
  constexpr double kJunkRates[] = {0, 0, 0, 0.05, 0.05, 0.05, 0.2, 0.2, 0.5, 0.5};
  junkRate_ = kJunkRates[UniformInt(0, 9)];
  extreme_ = Chance(0.15);
  if (Chance(0.1)) stopAfterAnswers_ = UniformInt(0, 80);
}

std::optional<std::string> RandomUser::Answer(Question question) {
  answersInARow_ = lastQuestion_ == question ? answersInARow_ + 1 : 1;
  lastQuestion_ = question;
  if (answers_ == stopAfterAnswers_ || answers_ >= kMostAnswers ||
      answersInARow_ > kMostAnswersInARow) {
    return std::nullopt;
  }
  ++answers_;
  return IsKeyQuestion(question) ? KeyAnswer(question) : LineAnswer(question);
}

// ------------------------------------------------------------------- keys

std::string RandomUser::KeyAnswer(Question question) {
  const char letter = AnswerLetter(question);
  std::string typed;
  if (Chance(std::max(junkRate_, 0.02))) typed += StrayKeys(question);
  typed += Chance(0.5) ? letter : LowerCase(letter);
  if (Chance(kLineEndAfterKeyRate)) typed += Chance(0.5) ? "\n" : "\r\n";
  return typed;
}

char RandomUser::AnswerLetter(Question question) {
  switch (question) {
    case Question::kFirstPage:
      return Chance(0.15) ? 'C' : 'S';
    case Question::kPlateChoice: {
      const char choice = Chance(0.5) ? 'Y' : 'N';
      // A change of run kind clears the thickness entries.
      if (plateChoice_ != 0 && plateChoice_ != choice) {
        initialThicknessCal_ = 0;
        finalThicknessCal_ = 0;
      }
      plateChoice_ = choice;
      return choice;
    }
    case Question::kRunAgain:
      ++runsDone_;
      return runsDone_ < runsWanted_ ? 'Y' : 'N';
    default:
      return 'C';
  }
}

// Keys the question drops: any byte but its answers, now and then any byte
// at all, so that an answer sometimes comes early and the rest is typed ahead.
std::string RandomUser::StrayKeys(Question question) {
  const bool anyByte = Chance(0.02);
  const std::string_view answers = question == Question::kFirstPage     ? "SsCc"
                                   : question == Question::kPlateChoice ? "YyNn"
                                   : question == Question::kRunAgain    ? "YyNn"
                                                                        : "Cc";
  std::string keys;
  const int count = UniformInt(1, 6);
  while (static_cast<int>(keys.size()) < count) {
    const char key = static_cast<char>(UniformInt(0, 255));
    if (anyByte || answers.find(key) == std::string_view::npos) keys += key;
  }
  return keys;
}

// ------------------------------------------------------------------ lines

std::string RandomUser::LineAnswer(Question question) {
  const double roll = Uniform(0, 1);
  std::string line;
  if (roll < junkRate_) {
    line = JunkLine();
  } else if (roll < junkRate_ + kBlankLineRate) {
    line = PickFrom({"", "", " ", "\t", "  \t"});
  } else {
    line = Dressed(FittingValue(question));
  }
  const bool carriageReturn = Chance(kCarriageReturnRate);
  // The program reads the line without its end and one '\r' before it.
  std::string_view lineRead = line;
  if (!carriageReturn && lineRead.ends_with('\r')) lineRead.remove_suffix(1);
  Track(question, lineRead);
  return line + (carriageReturn ? "\r\n" : "\n");
}

std::string RandomUser::FittingValue(Question question) {
  const bool extreme = extreme_ && Chance(0.7);
  switch (question) {
    case Question::kDiameter:
      return extreme ? ExtremeValue() : Printed("%.2f", Uniform(0.5, 18));
    case Question::kWeight:
      return extreme ? ExtremeValue()
                     : Printed("%.9g", Uniform(0.15, 0.6) * std::pow(diameterIn_, 3));
    case Question::kPlateThickness: {
      const double roll = Uniform(0, 1);
      const double thicknessCal = roll < 0.1 ? 0.001 : roll < 0.2 ? 6 : Uniform(0.01, 3);
      return Printed("%.9g", thicknessCal * diameterIn_);
    }
    case Question::kInitialThickness: {
      const double roll = Uniform(0, 1);
      return roll < 0.1 ? "0" : roll < 0.2 ? "2" : Printed("%.3f", Uniform(0, 1.5));
    }
    case Question::kFinalThickness:
      return TableFinalThickness();
    case Question::kThicknessStep:
      return TableStep();
    case Question::kPlateDensity:
      if (extreme) return ExtremeValue();
      return Chance(0.5) ? std::string(PickFrom({"0.2833", ".0972", "0.2422"}))
                         : Printed("%.4f", Uniform(0.05, 0.6));
    case Question::kPlateQuality:
      if (extreme) return ExtremeValue();
      return Chance(0.3) ? "1" : Printed("%.3f", Uniform(0.5, 1.5));
    case Question::kStrikingVelocity: {
      const double roll = Uniform(0, 1);
      const int velocity = roll < 0.1 ? 1 : roll < 0.2 ? 3500 : UniformInt(100, 3500);
      constexpr const char* kForms[] = {"%d", "%d", "%d.", "%d.000", "0%d", "%de0"};
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, kForms[UniformInt(0, 5)], velocity);
      return buffer;
    }
    case Question::kObliquity: {
      const double roll = Uniform(0, 1);
      if (roll < 0.1) return "0";
      if (roll < 0.2) return "80";
      if (roll < 0.25) return "60";
      return Printed(Chance(0.5) ? "%.0f" : "%.4f", Uniform(0, 80));
    }
    case Question::kShatterThickness:
      return extreme ? ExtremeValue() : Printed("%.3f", Uniform(0.3, 2));
    default:
      return "";
  }
}

// The final thickness plans the table: mostly short ones, some past the
// pause after row 25, a few of hundreds of rows and now and then one of up
// to 6000 rows (0 to 6 calibers by 0.001).
std::string RandomUser::TableFinalThickness() {
  constexpr float kSteps[] = {0.001f, 0.002f, 0.005f, 0.01f, 0.02f,
                              0.05f,  0.1f,   0.2f,   0.5f};
  const double roll = Uniform(0, 1);
  int rows = 0;
  plannedStepCal_ = kSteps[UniformInt(0, 8)];
  if (roll < 0.65) {
    rows = UniformInt(1, 24);
  } else if (roll < 0.85) {
    rows = UniformInt(25, 60);
  } else if (roll < 0.97) {
    rows = UniformInt(61, 400);
  } else {
    plannedStepCal_ = 0.001f;
    rows = 6000;
  }
  const double finalCal = std::min(6.0, initialThicknessCal_ + rows * double{plannedStepCal_});
  const double edge = Uniform(0, 1);
  if (edge < 0.05) return "6";
  if (edge < 0.1) return Printed("%.3f", initialThicknessCal_ + 0.001);
  return Printed("%.3f", std::max(finalCal, initialThicknessCal_ + 0.001));
}

std::string RandomUser::TableStep() {
  const float maximumStepCal =
      static_cast<float>(double{finalThicknessCal_} - initialThicknessCal_);
  const double roll = Uniform(0, 1);
  if (roll < 0.1) return ".001";
  if (roll < 0.2 || plannedStepCal_ > maximumStepCal) {
    return Printed("%.9g", maximumStepCal);
  }
  return Printed("%.9g", plannedStepCal_);
}

// A fitting value as people type it: blanks before it, a plus sign, and
// text after it that the reading rule stops at.
std::string RandomUser::Dressed(std::string value) {
  if (Chance(0.05) && !value.starts_with('-')) value.insert(0, "+");
  if (Chance(0.1)) value.insert(0, PickFrom(kLeadingBlanks));
  if (Chance(0.1)) value += PickFrom(kHarmlessTails);
  return value;
}

std::string RandomUser::JunkLine() {
  if (Chance(kLongLineRate)) return LongLine();
  std::string line;
  if (Chance(0.15)) {
    const int count = UniformInt(1, 40);
    for (int index = 0; index < count; ++index) {
      line += static_cast<char>(UniformInt(0, 255));
    }
  } else {
    const int count = UniformInt(1, 4);
    for (int index = 0; index < count; ++index) line += PickFrom(kJunkPieces);
  }
  // A line end inside would split the answer in two.
  std::replace(line.begin(), line.end(), '\n', '\r');
  return line;
}

// A line of thousands of characters, now and then 1 MiB: digits (a number
// far beyond any range), a point and zeros (one far below), or a repeated
// character or piece.
std::string RandomUser::LongLine() {
  const std::size_t length =
      Chance(kMebibyteLineRate) ? kMebibyte : static_cast<std::size_t>(UniformInt(100, 100000));
  std::string line;
  line.reserve(length);
  switch (UniformInt(0, 3)) {
    case 0:
      while (line.size() < length) line += static_cast<char>('0' + UniformInt(0, 9));
      break;
    case 1:
      line = "." + std::string(length, '0') + "1";
      break;
    case 2:
      line.assign(length, static_cast<char>(UniformInt(1, 255)));
      break;
    default: {
      const std::string_view piece = PickFrom(kJunkPieces);
      while (line.size() < length) line += piece.empty() ? std::string_view("9") : piece;
    }
  }
  std::replace(line.begin(), line.end(), '\n', '\r');
  return line;
}

void RandomUser::Track(Question question, std::string_view lineRead) {
  if (IsBlankLine(lineRead)) return;
  // A typed line replaces the value before the limits are tested.
  const float value = static_cast<float>(ReadNumber(lineRead));
  switch (question) {
    case Question::kDiameter:
      diameterIn_ = value;
      return;
    case Question::kInitialThickness:
      initialThicknessCal_ = RoundThousandth(value);
      return;
    case Question::kFinalThickness:
      finalThicknessCal_ = RoundThousandth(value);
      return;
    default:
      return;
  }
}

// ----------------------------------------------------------------- chance

bool RandomUser::Chance(double probability) { return Uniform(0, 1) < probability; }

// Drawn straight from the generator's words rather than through the
// library's distributions, whose results differ between libraries: a seed
// gives the same session everywhere.
int RandomUser::UniformInt(int low, int high) {
  const std::uint32_t span = static_cast<std::uint32_t>(high - low) + 1;
  return low + static_cast<int>(random_() % span);
}

double RandomUser::Uniform(double low, double high) {
  return low + (high - low) * (random_() / 4294967296.0);
}

double RandomUser::LogUniform(double low, double high) {
  return std::pow(10.0, Uniform(std::log10(low), std::log10(high)));
}

// A value from 1e-30 to 1e30, the ends themselves now and then.
std::string RandomUser::ExtremeValue() {
  const double roll = Uniform(0, 1);
  if (roll < 0.15) return "1e-30";
  if (roll < 0.3) return "1e30";
  return Printed("%.6e", LogUniform(1e-30, 1e30));
}
