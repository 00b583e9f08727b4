// A console that reads a script instead of a keyboard and records what a
// screen would show, for tests that drive whole dialogues in-process. It
// reads and writes exactly as the real console does when standard input and
// output are not terminals: a key is the next byte, a line is the bytes up
// to '\n' (echoed with its line end once read), a cleared screen is one form
// feed, and the end of the script ends input.
#pragma once

#include <string>
#include <string_view>

#include "frame/console.h"

class ScriptedConsole final : public Console {
 public:
  explicit ScriptedConsole(std::string script = {});

  void SetUpScreen() override { ++setUpCount_; }

  [[nodiscard]] const std::string& Transcript() const { return transcript_; }
  [[nodiscard]] int SetUpCount() const { return setUpCount_; }

 protected:
  void Emit(std::string_view bytes) override { transcript_ += bytes; }
  void EmitClearScreen() override { transcript_ += '\f'; }
  std::optional<std::string> ReceiveLine(bool& echoed) override;
  std::optional<char> ReceiveKey() override;

 private:
  std::string script_;
  std::size_t position_ = 0;
  std::string transcript_;
  int setUpCount_ = 0;
  ByteReader reader_;
};
