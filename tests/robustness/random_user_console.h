// A console that a RandomUser types at, for the random-session tests. Each
// time the program reads and nothing typed is left, it looks at the end of
// the screen to tell which question is asked, and has the user answer that
// question. It reads what was typed through a ByteReader exactly as a
// ScriptedConsole reads a script, and keeps every byte typed, so a session
// replays byte for byte from Typed() alone, through a ScriptedConsole or
// piped into the program. A read at a screen that asks no known question
// ends input and is kept in UnknownQuestion().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/console.h"
#include "frame/program_profile.h"
#include "tests/robustness/random_user.h"

class RandomUserConsole final : public Console {
 public:
  RandomUserConsole(const ProgramProfile& profile, std::uint32_t seed);
  RandomUserConsole(const RandomUserConsole&) = delete;
  RandomUserConsole& operator=(const RandomUserConsole&) = delete;

  void SetUpScreen() override {}

  // Every byte the user typed, read or not.
  [[nodiscard]] const std::string& Typed() const { return typed_; }
  // What a ScriptedConsole's transcript holds: the program's writes, the
  // typed lines echoed, one form feed per cleared screen.
  [[nodiscard]] const std::string& Screen() const { return screen_; }
  // The screen without the echoed lines: what the program itself wrote.
  [[nodiscard]] const std::string& ProgramOutput() const { return output_; }
  // The end of the screen at a read that no known question explains;
  // empty when every read came at a question.
  [[nodiscard]] const std::string& UnknownQuestion() const { return unknownQuestion_; }
  // True once a read found nothing typed: the user stopped typing.
  [[nodiscard]] bool InputEnded() const { return inputEnded_; }

 protected:
  void Emit(std::string_view bytes) override;
  void EmitClearScreen() override;
  std::optional<std::string> ReceiveLine(bool& echoed) override;
  std::optional<char> ReceiveKey() override;

 private:
  // A question and how the screen ends while it waits for its answer.
  struct AskedQuestion {
    std::string screenEnd;
    Question question;
  };

  std::size_t Fill(char* buffer, std::size_t capacity);
  [[nodiscard]] std::optional<Question> QuestionOnScreen() const;

  std::vector<AskedQuestion> questions_;
  RandomUser user_;
  bool keyWanted_ = false;
  std::string answer_;  // the answer being read
  std::size_t answerRead_ = 0;
  std::string typed_;
  std::string screen_;
  std::string output_;
  std::size_t echoLeft_ = 0;  // bytes of a typed line still to be echoed
  std::string unknownQuestion_;
  bool inputEnded_ = false;
  ByteReader reader_;
};
