// What a random user types at each question of either program, for the
// random-session tests. Every answer is drawn from a generator seeded per
// session, so a session is known by its seed alone. Most answers fit the
// question, so that sessions reach the results, the tables and further runs;
// mixed in are junk lines (lone signs and points, 1e999, -1e999, 1e-999,
// inf and nan words, NUL and other control bytes, invalid UTF-8, lines up to
// 1 MiB), stray keys, blank lines, line ends after keys, and extreme but
// accepted values (diameters, weights, densities, qualities and shatter
// thicknesses from 1e-30 to 1e30, obliquity 0 to 80, thicknesses at both
// limits). Each session draws a plan first: how many runs, how careless the
// user is, whether values are extreme, and whether the user stops typing
// part way. Values are typed in inches, calibers, degrees, feet/second.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

// Every question the dialogue asks: five answered by a key, eleven by a line.
enum class Question {
  kFirstPage,
  kIntroductionPageEnd,
  kPlateChoice,
  kTablePause,
  kRunAgain,
  kDiameter,
  kWeight,
  kPlateThickness,
  kInitialThickness,
  kFinalThickness,
  kThicknessStep,
  kPlateDensity,
  kPlateQuality,
  kStrikingVelocity,
  kObliquity,
  kShatterThickness,
};

[[nodiscard]] bool IsKeyQuestion(Question question);

class RandomUser {
 public:
  explicit RandomUser(std::uint32_t seed);

  // The bytes typed at `question`, or nothing once the user stops typing:
  // at the planned point, after too many answers in all, or after too many
  // answers in a row to one question (an entry that never accepts). A line
  // ends with "\n" or "\r\n"; a key answer ends with its letter, now and
  // then followed by a line end.
  [[nodiscard]] std::optional<std::string> Answer(Question question);

 private:
  [[nodiscard]] std::string KeyAnswer(Question question);
  [[nodiscard]] char AnswerLetter(Question question);
  [[nodiscard]] std::string StrayKeys(Question question);
  [[nodiscard]] std::string LineAnswer(Question question);
  [[nodiscard]] std::string FittingValue(Question question);
  [[nodiscard]] std::string TableFinalThickness();
  [[nodiscard]] std::string TableStep();
  [[nodiscard]] std::string Dressed(std::string value);
  [[nodiscard]] std::string JunkLine();
  [[nodiscard]] std::string LongLine();
  // Follows what the program holds after the line it reads.
  void Track(Question question, std::string_view lineRead);

  [[nodiscard]] bool Chance(double probability);
  [[nodiscard]] int UniformInt(int low, int high);
  [[nodiscard]] double Uniform(double low, double high);
  [[nodiscard]] double LogUniform(double low, double high);
  [[nodiscard]] std::string ExtremeValue();
  template <std::size_t N>
  [[nodiscard]] std::string_view PickFrom(const std::string_view (&choices)[N]) {
    return choices[static_cast<std::size_t>(UniformInt(0, static_cast<int>(N) - 1))];
  }

  std::mt19937 random_;

  // The session's plan.
  int runsWanted_ = 1;
  double junkRate_ = 0;
  bool extreme_ = false;
  int stopAfterAnswers_ = -1;  // -1: types until the session ends

  int answers_ = 0;
  int runsDone_ = 0;
  std::optional<Question> lastQuestion_;
  int answersInARow_ = 0;

  // The program's values as far as the typing tells, to aim fitting
  // answers at limits that depend on earlier entries.
  float diameterIn_ = 3;
  char plateChoice_ = 0;
  float initialThicknessCal_ = 0;
  float finalThicknessCal_ = 0;
  float plannedStepCal_ = 0.001f;
};
