#include "frame/console.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <termios.h>
#include <unistd.h>

// ---------------------------------------------------------------- Console

Console::Console(std::size_t bufferBytes)
    : buffer_(bufferBytes > 0 ? std::make_unique_for_overwrite<char[]>(bufferBytes)
                              : nullptr),
      bufferNext_(buffer_.get()),
      bufferEnd_(buffer_.get() + bufferBytes),
      bufferBytes_(bufferBytes) {}

void Console::Deliver() {
  if (bufferNext_ == buffer_.get()) return;
  Emit({buffer_.get(), static_cast<std::size_t>(bufferNext_ - buffer_.get())});
  bufferNext_ = buffer_.get();
}

void Console::SendPast(std::string_view bytes) {
  Deliver();
  if (bytes.size() < bufferBytes_) {
    CopyBytes(bytes, bufferNext_);
    bufferNext_ += bytes.size();
  } else {
    Emit(bytes);
  }
}

void Console::ClearScreen() {
  EmitClearScreen();
  charsOnRow_ = 0;
}

void Console::CountFromLastLineEnd(std::string_view text) {
  for (std::size_t end = text.size(); end > 0; --end) {
    const char c = text[end - 1];
    if (c == '\n' || c == '\r') {
      charsOnRow_ = text.size() - end;
      return;
    }
  }
  charsOnRow_ += text.size();
}

void Console::WriteLines(std::span<const std::string_view> lines) {
  for (const std::string_view line : lines) WriteLine(line);
}

std::string Console::ReadLine() {
  Deliver();
  bool echoed = false;
  std::optional<std::string> line = ReceiveLine(echoed);
  if (!line) throw InputEnded{};
  if (echoed) {
    charsOnRow_ = 0;
  } else {
    WriteLine(*line);
  }
  return *line;
}

char Console::ReadKey() {
  Deliver();
  const std::optional<char> key = ReceiveKey();
  if (!key) throw InputEnded{};
  return *key;
}

// ------------------------------------------------------------- ByteReader

bool ByteReader::Refill() {
  if (ended_) return false;
  size_ = fill_(buffer_, sizeof buffer_);
  next_ = 0;
  if (size_ == 0) ended_ = true;
  return size_ > 0;
}

std::optional<char> ByteReader::NextByte() {
  if (next_ == size_ && !Refill()) return std::nullopt;
  return buffer_[next_++];
}

std::optional<std::string> ByteReader::NextLine() {
  std::string line;
  bool anyByte = false;
  while (true) {
    if (next_ == size_ && !Refill()) break;
    anyByte = true;
    const char* start = buffer_ + next_;
    const char* end = buffer_ + size_;
    const char* newline = start;
    while (newline != end && *newline != '\n') ++newline;
    line.append(start, newline);
    next_ = static_cast<std::size_t>(newline - buffer_);
    if (newline != end) {
      ++next_;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
  }
  if (!anyByte) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// -------------------------------------------------- terminal mode keeping

namespace {

constexpr char kEscape = '\x1b';
constexpr char kColourThirteen[] = "\x1b[95m";
constexpr char kGeometry[] = "\x1b[8;43;80t";
constexpr char kColourReset[] = "\x1b[0m";
// Output that is not a terminal goes out in pieces of this size.
constexpr std::size_t kGatheredOutputBytes = 64 * 1024;

// What a signal handler needs to put the terminal back; set once by the
// console and read from handlers, so it holds plain values only.
struct TerminalState {
  volatile sig_atomic_t rawModeSet = 0;
  volatile sig_atomic_t colourSet = 0;
  // Set when the program continues after a suspension; the console then
  // shows the current row again, since the shell has written over it.
  volatile sig_atomic_t resumed = 0;
  termios saved{};
  termios raw{};
};
TerminalState terminalState;

void WriteAll(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = ::write(fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

// The signals the console handles. Each handler holds off all of them while
// it runs: a Ctrl-Z on top of a terminating handler would set raw mode
// again on `fg`, and the terminating handler would then end the program
// with the terminal raw. Held off, the terminating signal raised by its own
// handler (a lower number than SIGTSTP) is delivered first.
constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

sigset_t HandledSignals() {
  sigset_t handled;
  sigemptyset(&handled);
  for (const int signalNumber : kHandledSignals) sigaddset(&handled, signalNumber);
  return handled;
}

// Async-signal-safe: only sigprocmask, tcgetpgrp, tcsetattr and write.
// The program may no longer hold the terminal: started from a wrapper
// script, a Ctrl-Z stops the script at once, and its shell takes the
// terminal back and sets its own modes, possibly before this runs. The
// modes then belong to the shell and are left alone; and SIGTTOU is held
// off throughout, since being stopped by it here would stop the program
// before it has stopped itself, and `fg` would only bring it to that stop.
void RestoreTerminal() {
  sigset_t terminalOutput;
  sigset_t previous;
  sigemptyset(&terminalOutput);
  sigaddset(&terminalOutput, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &terminalOutput, &previous);
  if (terminalState.colourSet) {
    WriteAll(STDOUT_FILENO, kColourReset, sizeof kColourReset - 1);
  }
  if (terminalState.rawModeSet && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp()) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &terminalState.saved);
  }
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// Puts the terminal back for good, on the way out: the flags come down
// with the handled signals held off, so a Ctrl-Z in between cannot set raw
// mode again on `fg` after the restore.
void ReleaseTerminal() {
  const sigset_t handled = HandledSignals();
  sigset_t previous;
  ::sigprocmask(SIG_BLOCK, &handled, &previous);
  RestoreTerminal();
  terminalState.rawModeSet = 0;
  terminalState.colourSet = 0;
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void ReapplyTerminal() {
  if (terminalState.rawModeSet) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &terminalState.raw);
  }
  if (terminalState.colourSet) {
    WriteAll(STDOUT_FILENO, kColourThirteen, sizeof kColourThirteen - 1);
  }
}

// Ends the program by the signal's own default action, terminal restored.
void OnTerminatingSignal(int signalNumber) {
  RestoreTerminal();
  // The handler was installed with SA_RESETHAND, so the signal raised here
  // is delivered with its default action once the handler returns.
  ::raise(signalNumber);
}

void InstallSuspendHandler();

// Ctrl-Z: restore the terminal, stop, and on `fg` set our modes again.
void OnSuspend(int) {
  const int savedErrno = errno;
  RestoreTerminal();
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  ::sigaction(SIGTSTP, &defaultAction, nullptr);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  ::kill(::getpid(), SIGTSTP);
  // Continued here after `fg`.
  InstallSuspendHandler();
  ReapplyTerminal();
  terminalState.resumed = 1;
  errno = savedErrno;
}

void InstallSuspendHandler() {
  struct sigaction action {};
  action.sa_handler = OnSuspend;
  action.sa_mask = HandledSignals();
  // No SA_RESTART: a read waiting for a key returns, so the console can
  // show its question again before it waits anew.
  action.sa_flags = 0;
  ::sigaction(SIGTSTP, &action, nullptr);
}

void InstallSignalHandlers() {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction action {};
    action.sa_handler = OnTerminatingSignal;
    action.sa_mask = HandledSignals();
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signalNumber, &action, nullptr);
  }
  InstallSuspendHandler();
}

void EnterRawMode() {
  if (::tcgetattr(STDIN_FILENO, &terminalState.saved) != 0) return;
  termios raw = terminalState.saved;
  // Keys arrive one at a time, unechoed: the console shows typed lines
  // itself. Signal keys (Ctrl-C, Ctrl-Z) keep working.
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  // Ctrl-S and Ctrl-Q are plain keys, never a frozen screen.
  raw.c_iflag &= static_cast<tcflag_t>(~IXON);
  // A read waits, in the kernel, for at least one byte.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  terminalState.raw = raw;
  // The flag goes up before the switch: a signal handled as tcsetattr
  // returns must find it set, or the program would die in raw mode.
  // Restoring modes that were never changed is harmless.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  terminalState.rawModeSet = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // TCSANOW, not TCSAFLUSH: keys typed ahead are kept.
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) terminalState.rawModeSet = 0;
}

bool IsPrintable(char c) { return c >= ' ' && c <= '~'; }

}  // namespace

// -------------------------------------------------------- TerminalConsole

TerminalConsole::TerminalConsole()
    : TerminalConsole(::isatty(STDIN_FILENO) == 1, ::isatty(STDOUT_FILENO) == 1) {}

TerminalConsole::TerminalConsole(bool inputIsTerminal, bool outputIsTerminal)
    : Console(outputIsTerminal ? 0 : kGatheredOutputBytes),
      inputIsTerminal_(inputIsTerminal),
      outputIsTerminal_(outputIsTerminal),
      input_([this](char* buffer, std::size_t capacity) {
        return ReadInput(buffer, capacity);
      }) {
  if (inputIsTerminal_ || outputIsTerminal_) {
    InstallSignalHandlers();
    std::atexit(ReleaseTerminal);
  }
  if (inputIsTerminal_) EnterRawMode();
}

TerminalConsole::~TerminalConsole() {
  Flush();
  ReleaseTerminal();
}

void TerminalConsole::SetUpScreen() {
  if (!outputIsTerminal_) return;
  EmitControl(kColourThirteen);
  terminalState.colourSet = 1;
  EmitControl(kGeometry);
}

void TerminalConsole::Emit(std::string_view bytes) {
  if (!outputIsTerminal_) {
    WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
    return;
  }
  const std::size_t lineEnd = bytes.rfind('\n');
  if (lineEnd == std::string_view::npos) {
    rowText_ += bytes;
  } else {
    rowText_.assign(bytes.substr(lineEnd + 1));
  }
  output_ += bytes;
}

void TerminalConsole::EmitControl(std::string_view bytes) { output_ += bytes; }

// Reads standard input, retrying when a signal interrupts the wait. After a
// suspension the shell has written its own lines, so the row the program
// was on (a prompt and what is typed so far) is shown again on a new row.
std::size_t TerminalConsole::ReadInput(char* buffer, std::size_t capacity) {
  while (true) {
    if (terminalState.resumed) {
      terminalState.resumed = 0;
      if (outputIsTerminal_ && !rowText_.empty()) {
        output_ += '\r';
        output_ += rowText_;
        Flush();
      }
    }
    const ssize_t received = ::read(STDIN_FILENO, buffer, capacity);
    if (received >= 0) return static_cast<std::size_t>(received);
    if (errno != EINTR) return 0;
  }
}

void TerminalConsole::EmitClearScreen() {
  if (outputIsTerminal_) {
    EmitControl("\x1b[2J\x1b[H");
    rowText_.clear();
  } else {
    WriteControl("\f");
  }
  pendingWrap_ = false;
}

void TerminalConsole::Flush() {
  Deliver();
  if (output_.empty()) return;
  WriteAll(STDOUT_FILENO, output_.data(), output_.size());
  output_.clear();
}

std::optional<std::string> TerminalConsole::ReceiveLine(bool& echoed) {
  Flush();
  if (!inputIsTerminal_) {
    echoed = false;
    return input_.NextLine();
  }
  echoed = outputIsTerminal_;
  return EditLine();
}

std::optional<char> TerminalConsole::ReceiveKey() {
  Flush();
  while (true) {
    const std::optional<char> key = input_.NextByte();
    if (!key || !inputIsTerminal_ || *key != kEscape) return key;
    // A function or cursor key arrives as one escape sequence; it is
    // dropped whole, so its letters are never taken for an answer.
    if (!input_.HasBuffered()) continue;
    const std::optional<char> kind = input_.NextByte();
    if (kind == '[') {
      std::optional<char> c;
      do {
        c = input_.NextByte();
      } while (c && !(*c >= '@' && *c <= '~') && input_.HasBuffered());
    } else if (kind == 'O' && input_.HasBuffered()) {
      (void)input_.NextByte();
    }
  }
}

// Line editing on a terminal: printable characters are shown as typed,
// Backspace and Ctrl-U erase, Enter ends the line, Ctrl-D on an empty line
// ends input. Other control bytes and escape sequences are dropped.
std::optional<std::string> TerminalConsole::EditLine() {
  std::string line;
  pendingWrap_ = false;
  while (true) {
    const std::optional<char> key = ReceiveKey();
    if (!key) return std::nullopt;
    const char c = *key;
    if (c == '\n' || c == '\r') {
      if (outputIsTerminal_) WriteText("\n");
      pendingWrap_ = false;
      return line;
    }
    if (c == '\x04') {
      if (line.empty()) return std::nullopt;
    } else if (c == '\x7f' || c == '\b') {
      if (!line.empty()) EraseLastTyped(line);
    } else if (c == '\x15') {
      while (!line.empty()) EraseLastTyped(line);
    } else if (IsPrintable(c)) {
      line += c;
      if (outputIsTerminal_) {
        WriteText({&c, 1});
        // A character in the last column leaves the cursor waiting there.
        pendingWrap_ = Column() == 1;
      }
    }
    Flush();
  }
}

void TerminalConsole::EraseLastTyped(std::string& line) {
  line.pop_back();
  if (!outputIsTerminal_) return;
  if (!rowText_.empty()) rowText_.pop_back();
  const bool inLastColumn = Column() == 1;
  if (inLastColumn && pendingWrap_) {
    EmitControl("\x1b[K");
  } else if (inLastColumn) {
    // The character stands in column 80 of the row above the cursor.
    EmitControl("\x1b[A\x1b[80G\x1b[K");
  } else {
    EmitControl("\b \b");
  }
  pendingWrap_ = false;
  CountErased();
}
