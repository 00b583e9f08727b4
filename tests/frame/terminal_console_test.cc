// The terminal console when the program loses the terminal to its shell
// before it has handled Ctrl-Z. Started from a wrapper script, the script
// stops at once; the shell then takes the terminal back and sets its own
// modes while the program is still on its way to stopping. A program that
// then touched the modes would be stopped by SIGTTOU instead, and `fg`
// would find it stopping again, for good.
//
// The scene is played on a pseudo-terminal of its own: a stand-in shell
// leads the session and runs the program in a process group of its own,
// as a shell with job control does.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/console.h"

namespace {

// Runs in the program's process: sets up the console like the programs do,
// says so, and waits for signals.
[[noreturn]] void RunProgram(int readyPipe) {
  {
    TerminalConsole console;
    const char ready = 'r';
    (void)::write(readyPipe, &ready, 1);
    while (true) ::pause();
  }
}

bool InCanonicalMode(int terminal) {
  termios modes{};
  ::tcgetattr(terminal, &modes);
  return (modes.c_lflag & ICANON) != 0;
}

// Waits up to `tries` hundredths of a second for the child to change state
// as `options` ask; returns the status, or -1 when nothing happened.
int WaitForChange(pid_t child, int options, int tries) {
  for (int i = 0; i < tries; ++i) {
    int status = 0;
    if (::waitpid(child, &status, options | WNOHANG) == child) return status;
    ::usleep(10000);
  }
  return -1;
}

// Runs in the stand-in shell, the leader of the terminal's session; returns
// an empty text when all went as it should, else what went wrong.
std::string RunShell(int terminal) {
  int ready[2];
  if (::pipe(ready) != 0) return "no pipe";
  const pid_t program = ::fork();
  if (program == 0) {
    ::setpgid(0, 0);
    ::close(ready[0]);
    ::signal(SIGTTOU, SIG_DFL);
    // Wait until the shell has handed over the terminal.
    while (::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) ::usleep(1000);
    RunProgram(ready[1]);
  }
  ::close(ready[1]);
  ::setpgid(program, program);
  ::tcsetpgrp(terminal, program);
  char byte;
  if (::read(ready[0], &byte, 1) != 1) return "the program never set up its console";
  if (InCanonicalMode(terminal)) return "the program did not set its modes";

  // Ctrl-Z, but the shell has the terminal back, in its own modes, first.
  ::tcsetpgrp(terminal, ::getpgrp());
  termios shellModes{};
  ::tcgetattr(terminal, &shellModes);
  shellModes.c_lflag |= ICANON | ECHO;
  ::tcsetattr(terminal, TCSANOW, &shellModes);
  ::kill(program, SIGTSTP);
  int status = WaitForChange(program, WUNTRACED, 500);
  std::string fault;
  if (status == -1 || !WIFSTOPPED(status)) {
    fault = "the program did not stop";
  } else if (WSTOPSIG(status) != SIGTSTP) {
    fault = std::string("the program was stopped by ") + ::strsignal(WSTOPSIG(status));
  } else if (!InCanonicalMode(terminal)) {
    fault = "the program changed the modes of the shell's terminal";
  } else {
    // `fg`: the terminal goes back to the program, which goes on.
    ::tcsetpgrp(terminal, program);
    ::kill(program, SIGCONT);
    for (int i = 0; i < 500 && InCanonicalMode(terminal); ++i) ::usleep(10000);
    if (InCanonicalMode(terminal)) fault = "the program did not set its modes again";
    if (WaitForChange(program, WUNTRACED, 50) != -1) fault = "the program stopped again";
  }
  ::kill(program, SIGKILL);
  ::waitpid(program, &status, 0);
  ::tcsetpgrp(terminal, ::getpgrp());
  return fault;
}

TEST(TerminalConsole, StopsCleanlyWhenTheShellHasTakenTheTerminalBack) {
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  int master = -1;
  const pid_t shell = ::forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_NE(shell, -1);
  if (shell == 0) {
    ::close(report[0]);
    // As a shell does: it may set the terminal while in the background.
    ::signal(SIGTTOU, SIG_IGN);
    const std::string fault = RunShell(STDIN_FILENO);
    (void)::write(report[1], fault.data(), fault.size());
    ::_exit(0);
  }
  ::close(report[1]);
  // The shell's end first, then its report, read without waiting for the
  // pipe to close: a shell that died may have left the program holding it.
  int status = 0;
  ASSERT_EQ(::waitpid(shell, &status, 0), shell);
  ::fcntl(report[0], F_SETFL, O_NONBLOCK);
  std::string fault;
  char buffer[256];
  ssize_t count;
  while ((count = ::read(report[0], buffer, sizeof buffer)) > 0) fault.append(buffer, count);
  ::close(report[0]);
  ::close(master);
  // Only a shell that played the whole scene exits, with status 0.
  const bool shellPlayedTheScene = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  EXPECT_TRUE(shellPlayedTheScene)
      << "the stand-in shell "
      << (WIFSIGNALED(status) ? std::string("died of ") + ::strsignal(WTERMSIG(status))
                              : "exited with status " + std::to_string(WEXITSTATUS(status)));
  EXPECT_EQ(fault, "");
}

// Reads what the program shows on the terminal into `shown` until it holds
// `expected` or `hundredths` of a second pass; true when it holds it.
bool ReadUntil(int master, std::string& shown, std::string_view expected,
               int hundredths) {
  for (int tries = 0; tries < hundredths; ++tries) {
    if (shown.find(expected) != std::string::npos) return true;
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 10) <= 0) continue;
    char buffer[256];
    const ssize_t count = ::read(master, buffer, sizeof buffer);
    if (count <= 0) break;
    shown.append(buffer, static_cast<std::size_t>(count));
  }
  return shown.find(expected) != std::string::npos;
}

// After a suspension the row the program was on stands again, below what
// the shell wrote: the prompt and the keys typed so far, so typing goes on.
TEST(TerminalConsole, ShowsThePromptAndTheTypedKeysAgainAfterASuspension) {
  int master = -1;
  const pid_t program = ::forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_NE(program, -1);
  if (program == 0) {
    int status = 2;
    try {
      TerminalConsole console;
      console.WriteLine("A row above");
      console.WriteText("Prompt: ");
      status = console.ReadLine() == "1234" ? 0 : 1;
    } catch (const InputEnded&) {
    }
    ::_exit(status);
  }
  std::string shown;
  EXPECT_TRUE(ReadUntil(master, shown, "Prompt: ", 500)) << shown;
  ASSERT_EQ(::write(master, "12", 2), 2);
  EXPECT_TRUE(ReadUntil(master, shown, "Prompt: 12", 500)) << shown;
  // The program leads a session of its own, so its process group has no
  // shell: the stop it sends itself is dropped and it goes on at once, as
  // after `fg`. A Ctrl-Z that comes before its read is sent again.
  bool redrawn = false;
  for (int attempt = 0; attempt < 10 && !redrawn; ++attempt) {
    ::kill(program, SIGTSTP);
    redrawn = ReadUntil(master, shown, "\rPrompt: 12", 20);
  }
  EXPECT_TRUE(redrawn) << shown;
  ASSERT_EQ(::write(master, "34\r", 3), 3);
  int status = -1;
  ::waitpid(program, &status, 0);
  ::close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
