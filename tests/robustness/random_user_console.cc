/*
 * Plays a typing user to the program: reads are answered by text drawn from a RandomUser, chosen
 * by how the program's own output ends. ReceiveLine and ReceiveKey note which kind of read is
 * under way, then pull from reader_, which calls Fill when it needs bytes. Emit keeps echoed
 * typing out of output_, so typed text can't be mistaken for a question.
 */
#include "tests/robustness/random_user_console.h"

#include <algorithm>
#include <cstring>

#include "frame/entry.h"

namespace {

// How much of the screen's end an unknown question keeps for the report.
constexpr std::size_t kUnknownQuestionContext = 160;

}  // namespace

RandomUserConsole::RandomUserConsole(const ProgramProfile& profile, std::uint32_t seed)
    : questions_{
          {std::string(profile.firstPageQuestion) + "\n", Question::kFirstPage},
          {std::string(kPlateChoiceQuestion.text), Question::kPlateChoice},
          {std::string(kTablePauseQuestion.text), Question::kTablePause},
          {std::string(kRunAgainQuestion.text), Question::kRunAgain},
          {std::string(kDiameterEntry.prompt), Question::kDiameter},
          {std::string(kWeightEntry.prompt), Question::kWeight},
          {std::string(kPlateThicknessEntry.prompt), Question::kPlateThickness},
          {std::string(kInitialThicknessEntry.prompt), Question::kInitialThickness},
          {std::string(kFinalThicknessEntry.prompt), Question::kFinalThickness},
          {std::string(kThicknessStepEntry.prompt), Question::kThicknessStep},
          {std::string(kPlateDensityEntry.prompt), Question::kPlateDensity},
          {std::string(kPlateQualityEntry.prompt), Question::kPlateQuality},
          {std::string(kStrikingVelocityEntry.prompt), Question::kStrikingVelocity},
          {std::string(kObliquityEntry.prompt), Question::kObliquity},
          {std::string(kShatterThicknessEntry.prompt), Question::kShatterThickness},
      },
      user_(seed),
      reader_([this](char* buffer, std::size_t capacity) { return Fill(buffer, capacity); }) {
  // However many introduction pages a profile has, their end prompts all lead to the same
  // Question.
  for (const IntroductionPage& page : profile.introductionPages) {
    questions_.push_back({std::string(page.endPrompt), Question::kIntroductionPageEnd});
  }
}

void RandomUserConsole::Emit(std::string_view bytes) {
  screen_ += bytes;
  // An echo may arrive in pieces or joined to program text. After "3.5" is read, echoLeft_ is 4:
  // writing "3.5" leaves 1, and a following "\nNext" adds only "Next" to output_.
  const std::size_t echo = std::min(echoLeft_, bytes.size());
  echoLeft_ -= echo;
  output_ += bytes.substr(echo);
}

void RandomUserConsole::EmitClearScreen() {
  screen_ += '\f';
  output_ += '\f';
}

std::optional<std::string> RandomUserConsole::ReceiveLine(bool& echoed) {
  echoed = false;
  // Set before the read, because Fill runs inside it and compares this flag with the question's
  // kind.
  keyWanted_ = false;
  std::optional<std::string> line = reader_.NextLine();
  // Console::ReadLine writes the line and its line end next.
  if (line) echoLeft_ = line->size() + 1;
  if (!line) inputEnded_ = true;
  return line;
}

std::optional<char> RandomUserConsole::ReceiveKey() {
  keyWanted_ = true;
  const std::optional<char> key = reader_.NextByte();
  if (!key) inputEnded_ = true;
  return key;
}

// Serves the answer being read, and when it is all read, the user's answer
// to the question now on the screen; 0 (end of input) once the user stops.
std::size_t RandomUserConsole::Fill(char* buffer, std::size_t capacity) {
  // Leftover bytes are served without looking at the screen, so keys typed ahead go to later
  // reads.
  if (answerRead_ == answer_.size()) {
    const std::optional<Question> question = QuestionOnScreen();
    if (!question || IsKeyQuestion(*question) != keyWanted_) {
      unknownQuestion_ = output_.substr(output_.size() - std::min(output_.size(),
                                                                  kUnknownQuestionContext));
      return 0;
    }
    std::optional<std::string> answer = user_.Answer(*question);
    // Leaves unknownQuestion_ empty, which tells a user who stopped from a screen not recognised.
    if (!answer) return 0;
    answer_ = std::move(*answer);
    answerRead_ = 0;
    typed_ += answer_;
  }
  // Long answers go out in slices: 10 bytes at capacity 4 go as 4, 4 and 2. An empty answer would
  // give 0, the same as end of input.
  const std::size_t count = std::min(capacity, answer_.size() - answerRead_);
  std::memcpy(buffer, answer_.data() + answerRead_, count);
  answerRead_ += count;
  return count;
}

std::optional<Question> RandomUserConsole::QuestionOnScreen() const {
  for (const AskedQuestion& asked : questions_) {
    // The first match wins, so order matters if one ending is the tail of another.
    if (std::string_view(output_).ends_with(asked.screenEnd)) return asked.question;
  }
  return std::nullopt;
}
