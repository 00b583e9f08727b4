// The console layer: the only code that touches the terminal. Every screen
// of both programs is written, and every answer read, through a Console&,
// so a whole dialogue can run in tests against a ScriptedConsole. It writes
// text and reads keys and lines, nothing more: numbers are formed above it
// (number_output.h), in its buffer when it has one.
// The layer keeps the cursor column on the 80-column screen for "move to
// column", counting what each write leaves on the row, echoed typed lines
// included.
// When input ends (no byte left for a key or a line), reading throws
// InputEnded, which the driver turns into the program's end.
// TerminalConsole sends escape sequences only to a terminal: one colour and
// one geometry request at set-up, clear-and-home, the colour reset at the
// end, and the cursor moves of line editing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 43;

// Thrown by Console::ReadLine and Console::ReadKey when input has ended.
struct InputEnded {};

class Console {
 public:
  virtual ~Console() = default;

  // Text colour 13, then the 80×43 geometry. Called once, first thing.
  virtual void SetUpScreen() = 0;
  // Blanks the screen; the cursor goes to row 1, column 1.
  void ClearScreen();
  // Writes text at the cursor, which stays behind it on the same row.
  void WriteText(std::string_view text) {
    CountWritten(text);
    Send(text);
  }
  // Writes text and ends the line; empty text writes a blank line.
  void WriteLine(std::string_view text = {}) {
    WriteText(text);
    EndLine();
  }
  // Writes each line with its line end.
  void WriteLines(std::span<const std::string_view> lines);
  // The fast path for a writer that forms its text in place (the number
  // output): room for `bytes` bytes at the end of the gathered output,
  // handing what is gathered to Emit first when less is left; null when
  // the console gathers nothing or `bytes` do not fit in its buffer. What
  // is formed there is written only when TakeOnRow takes it.
  [[nodiscard]] char* RoomOnRow(std::size_t bytes) {
    if (RoomLeft() < bytes) Deliver();
    return RoomLeft() >= bytes ? bufferNext_ : nullptr;
  }
  // Writes the first `count` bytes formed at RoomOnRow's room, at the
  // cursor. Requires: `count` no more than that room, no other write since
  // RoomOnRow, and no line end among the bytes.
  void TakeOnRow(std::size_t count) {
    bufferNext_ += count;
    charsOnRow_ += count;
  }
  // Moves to `column` (1 to 80) by writing blanks; when the cursor already
  // stands past it, ends the line first and goes to that column below.
  void MoveToColumn(int column) {
    if (Column() > column) WriteLine();
    WriteOnRow(kBlanks.substr(0, static_cast<std::size_t>(column - Column())));
  }
  // Waits for a line ended by Enter and returns it without the line end.
  // The line is shown as typed; afterwards the cursor is at column 1.
  [[nodiscard]] std::string ReadLine();
  // Waits for one key press and returns it; the key is not shown.
  [[nodiscard]] char ReadKey();

  // The column (1 to 80) where the next character goes.
  [[nodiscard]] int Column() const {
    return static_cast<int>(charsOnRow_ % kScreenColumns) + 1;
  }

 protected:
  // Writes are gathered in a buffer of `bufferBytes` and reach Emit in
  // large pieces: when the buffer is full, before each read, and when the
  // derived console calls Deliver. With 0, each write reaches Emit at once,
  // as a call of its own.
  explicit Console(std::size_t bufferBytes = 0);

  // Sends bytes to the screen; the column is already accounted for.
  virtual void Emit(std::string_view bytes) = 0;
  virtual void EmitClearScreen() = 0;
  // The next typed line, or nothing at end of input. `echoed` tells whether
  // the line already stands on the screen; otherwise ReadLine writes it.
  virtual std::optional<std::string> ReceiveLine(bool& echoed) = 0;
  virtual std::optional<char> ReceiveKey() = 0;
  // Hands the gathered bytes to Emit.
  void Deliver();
  // Writes bytes that do not move the cursor (a form feed), in their place
  // among the text.
  void WriteControl(std::string_view bytes) { Send(bytes); }
  // For a derived class that moves the cursor back over a character it
  // has erased during line editing.
  void CountErased() { if (charsOnRow_ > 0) --charsOnRow_; }

 private:
  // Blanks enough for any move on the row.
  static constexpr std::string_view kBlanks =
      "                                        "
      "                                        ";
  static_assert(kBlanks.size() == kScreenColumns);

  // Moves the column past text written on the screen: a line end sets it
  // to the row's start, so only the text after the last one counts. The
  // writes are inline, so for a label known when compiling the search
  // for a line end folds away.
  void CountWritten(std::string_view text) {
    if (HoldsLineEnd(text)) {
      CountFromLastLineEnd(text);
    } else {
      charsOnRow_ += text.size();
    }
  }
  void CountFromLastLineEnd(std::string_view text);
  // Eight bytes at a time, the last eight overlapping those before them.
  static bool HoldsLineEnd(std::string_view text) {
    const std::size_t size = text.size();
    if (size < 8) {
      for (const char c : text) {
        if (c == '\n' || c == '\r') return true;
      }
      return false;
    }
    for (std::size_t start = 0; start + 8 < size; start += 8) {
      if (HoldsLineEnd(EightBytes(text.data() + start))) return true;
    }
    return HoldsLineEnd(EightBytes(text.data() + size - 8));
  }
  // The bytes as one word, in whatever order: only the set of its bytes
  // matters to HoldsLineEnd.
  static std::uint64_t EightBytes(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }
  // True when one of the eight bytes of the word is '\n' or '\r': a byte
  // equal to the one sought becomes zero, and (x - 0x01..) & ~x & 0x80..
  // is not zero exactly when x has a zero byte.
  static bool HoldsLineEnd(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101'0101'0101'0101U;
    constexpr std::uint64_t kHighBits = 0x8080'8080'8080'8080U;
    const std::uint64_t newlines = word ^ (kOnes * '\n');
    const std::uint64_t returns = word ^ (kOnes * '\r');
    return (((newlines - kOnes) & ~newlines) | ((returns - kOnes) & ~returns)) &
           kHighBits;
  }
  // Writes text that holds no line end.
  void WriteOnRow(std::string_view text) {
    charsOnRow_ += text.size();
    Send(text);
  }
  void EndLine() {
    charsOnRow_ = 0;
    Send("\n");
  }
  [[nodiscard]] std::size_t RoomLeft() const {
    return static_cast<std::size_t>(bufferEnd_ - bufferNext_);
  }
  // Gathers the bytes, or sends them on when they do not fit.
  void Send(std::string_view bytes) {
    if (bytes.size() < RoomLeft()) {
      CopyBytes(bytes, bufferNext_);
      bufferNext_ += bytes.size();
    } else {
      SendPast(bytes);
    }
  }
  // std::memcpy, with the short pieces that make up most writes (a label,
  // a few blanks) copied inline as two overlapping loads and stores. An
  // empty piece, whose data may be null, copies nothing.
  static void CopyBytes(std::string_view bytes, char* to) {
    const char* const from = bytes.data();
    const std::size_t count = bytes.size();
    if (count > 16) {
      std::memcpy(to, from, count);
    } else if (count >= 8) {
      CopyOverlapping<std::uint64_t>(from, count, to);
    } else if (count >= 4) {
      CopyOverlapping<std::uint32_t>(from, count, to);
    } else if (count > 0) {
      to[0] = from[0];
      to[count / 2] = from[count / 2];
      to[count - 1] = from[count - 1];
    }
  }
  // The first and the last sizeof(Word) of count bytes, which overlap.
  // Requires: sizeof(Word) <= count <= 2 * sizeof(Word).
  template <typename Word>
  static void CopyOverlapping(const char* from, std::size_t count, char* to) {
    Word first;
    Word last;
    std::memcpy(&first, from, sizeof first);
    std::memcpy(&last, from + count - sizeof last, sizeof last);
    std::memcpy(to, &first, sizeof first);
    std::memcpy(to + count - sizeof last, &last, sizeof last);
  }
  void SendPast(std::string_view bytes);

  std::unique_ptr<char[]> buffer_;  // none when each write goes to Emit
  char* bufferNext_;
  char* bufferEnd_;
  std::size_t bufferBytes_;
  std::size_t charsOnRow_ = 0;
};

// Splits a byte stream into keys and lines the way a script is read: a key
// is the next byte; a line is the bytes before the next '\n', with one
// trailing '\r' removed; a last line without '\n' still counts.
class ByteReader {
 public:
  // `fill` stores up to `capacity` bytes at `buffer` and returns how many;
  // 0 means the stream has ended.
  using Fill = std::function<std::size_t(char* buffer, std::size_t capacity)>;
  explicit ByteReader(Fill fill) : fill_(std::move(fill)) {}

  [[nodiscard]] std::optional<char> NextByte();
  [[nodiscard]] std::optional<std::string> NextLine();
  // True when a byte is already buffered, so reading one will not wait.
  [[nodiscard]] bool HasBuffered() const { return next_ < size_; }

 private:
  bool Refill();

  Fill fill_;
  char buffer_[4096];
  std::size_t next_ = 0;
  std::size_t size_ = 0;
  bool ended_ = false;
};

// The real console on standard input and output. On a terminal it sets the
// colour and geometry, reads keys one at a time without Enter and without
// echo, edits typed lines with Backspace, and restores the terminal's modes
// and colour however the program ends (return, signal or suspension).
// Standard input that is not a terminal is read as a script, and standard
// output that is not a terminal gets no escape sequences at all (a clear
// screen is one form feed), so a scripted run is the same byte for byte.
// Output is written before each read, so a screen appears whole; output
// that is not a terminal also goes out whenever 64 KiB of it are gathered.
class TerminalConsole final : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void SetUpScreen() override;

 protected:
  void Emit(std::string_view bytes) override;
  void EmitClearScreen() override;
  std::optional<std::string> ReceiveLine(bool& echoed) override;
  std::optional<char> ReceiveKey() override;

 private:
  TerminalConsole(bool inputIsTerminal, bool outputIsTerminal);
  // Sends bytes that move the cursor or erase, not text of the row.
  void EmitControl(std::string_view bytes);
  std::size_t ReadInput(char* buffer, std::size_t capacity);
  void Flush();
  std::optional<std::string> EditLine();
  void EraseLastTyped(std::string& line);

  const bool inputIsTerminal_;
  const bool outputIsTerminal_;
  bool pendingWrap_ = false;
  // On a terminal only: what stands on the current row, for a redraw, and
  // the bytes for the screen not yet written. Elsewhere the gathered bytes
  // go out as they come.
  std::string rowText_;
  std::string output_;
  ByteReader input_;
};
