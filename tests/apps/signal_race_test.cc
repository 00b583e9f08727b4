// Starts a program again and again on a fresh pseudo-terminal, as a shell
// would start a job, and signals it at the instants where putting the
// terminal back can be lost: the moment raw mode becomes visible (and a few
// microseconds after), just before it, at a key wait, during a table, and
// a Ctrl-Z arriving while a terminating signal is being handled (or the
// other way round), answered by the shell's SIGCONT. After every run the
// terminal's modes must equal those from before the start, and the program
// must have died of the signal it was sent (status 128 + the signal).
// Usage: signal_race_test PROGRAM RUNS
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

// The moment a run signals, and what else it sends.
enum class Moment {
  kAtRawMode,         // the terminating signal once raw mode shows
  kSuspendInHandler,  // the terminating signal, then Ctrl-Z right after
  kSuspendFirst,      // Ctrl-Z, then the terminating signal while stopped
  kBeforeRawMode,     // at a random instant of the start-up
  kAtKeyWait,         // while the first page waits for a key
  kDuringTable,       // while a table's rows are being written
};

// Most runs go to the two narrow windows, the rest to the wider ones.
constexpr std::array kMoments = {
    Moment::kAtRawMode,   Moment::kAtRawMode,        Moment::kAtRawMode,
    Moment::kSuspendInHandler, Moment::kSuspendInHandler, Moment::kSuspendFirst,
    Moment::kBeforeRawMode, Moment::kAtKeyWait,      Moment::kDuringTable,
};
constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Delays after the trigger, in microseconds; 0 is "at once".
constexpr std::array kDelaysUs = {0, 0, 0, 1, 2, 3, 5, 8};

// Ctrl-Z sent one after another in a run that suspends in the handler.
constexpr int kSuspendBurst = 12;

// Answers for a whole table of 0 to 6 calibers by .001: skip the pages,
// keep diameter and weight, "N" for a table, then the thicknesses and the
// rest of the entries.
constexpr std::string_view kTableKeys = "S\n\nN0\n6\n\n\n.01\n1000\n0\n\n";

// Messages from the stand-in shell to the test.
struct Report {
  enum Kind : int { kStarted, kStopped, kEnded } kind;
  int value;  // the job's pid, or its wait status
};

[[noreturn]] void Die(const char* what) {
  std::perror(what);
  std::_Exit(70);
}

void SpinMicroseconds(int microseconds) {
  const auto end = Clock::now() + std::chrono::microseconds(microseconds);
  while (Clock::now() < end) {
  }
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::string DescribeModes(const termios& modes) {
  std::string text;
  text += (modes.c_lflag & ICANON) ? "icanon" : "-icanon";
  text += (modes.c_lflag & ECHO) ? " echo" : " -echo";
  text += (modes.c_lflag & IEXTEN) ? " iexten" : " -iexten";
  text += (modes.c_iflag & IXON) ? " ixon" : " -ixon";
  return text;
}

// The stand-in shell: leads a session on the terminal and starts the
// program as a job of its own in the foreground, as an interactive shell
// does, so that Ctrl-Z really stops it. Reports the job's pid, each stop,
// and its end. Never returns.
[[noreturn]] void RunShell(const char* program, int terminal, int reports) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::setsid() < 0) Die("setsid");
  if (::ioctl(terminal, TIOCSCTTY, 0) != 0) Die("TIOCSCTTY");
  const pid_t job = ::fork();
  if (job < 0) Die("fork");
  if (job == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::setpgid(0, 0);
    // Taking the foreground from the background needs SIGTTOU held off.
    sigset_t terminalOutput;
    sigset_t previous;
    sigemptyset(&terminalOutput);
    sigaddset(&terminalOutput, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &terminalOutput, &previous);
    if (::tcsetpgrp(terminal, ::getpid()) != 0) Die("tcsetpgrp");
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(terminal, fd);
    ::close(terminal);
    ::close(reports);
    // SIGQUIT dumps core by default; no core file is left behind.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::execl(program, program, static_cast<char*>(nullptr));
    Die("exec");
  }
  ::setpgid(job, job);
  Report report{Report::kStarted, job};
  (void)!::write(reports, &report, sizeof report);
  while (true) {
    int status = 0;
    if (::waitpid(job, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      Die("waitpid");
    }
    report = {WIFSTOPPED(status) ? Report::kStopped : Report::kEnded, status};
    (void)!::write(reports, &report, sizeof report);
    if (!WIFSTOPPED(status)) std::_Exit(0);
  }
}

// One run: the terminal, the stand-in shell and the job, ended and reaped
// whatever happens.
class Run {
 public:
  Run(const char* program, std::string& failure) : failure_(failure) {
    int terminal = -1;
    if (::openpty(&master_, &terminal, nullptr, nullptr, nullptr) != 0) Die("openpty");
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
    ::tcgetattr(master_, &before_);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) Die("pipe");
    shell_ = ::fork();
    if (shell_ < 0) Die("fork");
    if (shell_ == 0) {
      ::close(master_);
      ::close(pipeEnds[0]);
      RunShell(program, terminal, pipeEnds[1]);
    }
    ::close(terminal);
    ::close(pipeEnds[1]);
    reports_ = pipeEnds[0];
    Report report{};
    if (NextReport(report) && report.kind == Report::kStarted) job_ = report.value;
  }

  ~Run() {
    if (job_ > 0 && !ended_) ::kill(job_, SIGKILL);
    if (shell_ > 0) {
      ::kill(shell_, SIGKILL);
      ::waitpid(shell_, nullptr, 0);
    }
    ::close(reports_);
    ::close(master_);
  }

  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  bool Started() const { return job_ > 0; }
  void Send(int signalNumber) const { ::kill(job_, signalNumber); }

  // Waits until the terminal is in raw mode: no canonical input.
  bool AwaitRawMode() {
    const auto end = Clock::now() + std::chrono::seconds(5);
    termios now{};
    while (Clock::now() < end) {
      if (::tcgetattr(master_, &now) == 0 && !(now.c_lflag & ICANON)) return true;
    }
    return Fail("raw mode never showed");
  }

  // Reads the program's output until it contains the text.
  bool AwaitOutput(std::string_view text) {
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
      if (output_.find(text) != std::string::npos) return true;
      pollfd ready{master_, POLLIN, 0};
      ::poll(&ready, 1, 10);
      Drain();
    }
    return Fail("never showed: " + std::string(text));
  }

  void Type(std::string_view keys) const { (void)!::write(master_, keys.data(), keys.size()); }

  // Waits for the job to end, answering each stop with SIGCONT as a shell
  // does on `fg`, after sending `whileStopped` (if any) to the stopped job.
  bool AwaitEnd(int& status, int whileStopped = 0) {
    Report report{};
    while (NextReport(report)) {
      if (report.kind == Report::kEnded) {
        ended_ = true;
        status = report.value;
        return true;
      }
      if (report.kind == Report::kStopped) {
        if (whileStopped != 0) Send(whileStopped);
        whileStopped = 0;
        Send(SIGCONT);
      }
    }
    return Fail("the program did not end within 5 s");
  }

  bool CheckRestored() {
    termios after{};
    ::tcgetattr(master_, &after);
    if (SameModes(before_, after)) return true;
    return Fail("terminal modes not restored: " + DescribeModes(after));
  }

  bool Fail(const std::string& what) {
    failure_ = what;
    return false;
  }

 private:
  bool NextReport(Report& report) {
    pollfd ready{reports_, POLLIN, 0};
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
      Drain();
      if (::poll(&ready, 1, 10) > 0) {
        return ::read(reports_, &report, sizeof report) == sizeof report;
      }
    }
    return false;
  }

  // Output is read as it comes, so the program never waits on a full
  // terminal.
  void Drain() {
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(master_, buffer, sizeof buffer)) > 0) {
      output_.append(buffer, static_cast<std::size_t>(count));
    }
  }

  std::string& failure_;
  int master_ = -1;
  int reports_ = -1;
  pid_t shell_ = -1;
  pid_t job_ = -1;
  bool ended_ = false;
  termios before_{};
  std::string output_;
};

// Signals the program once at the given moment and checks how it ended.
bool SignalOnce(const char* program, Moment moment, int signalNumber, int delayUs,
                std::mt19937& random, std::string& failure) {
  Run run(program, failure);
  if (!run.Started()) return run.Fail("the program did not start");
  int whileStopped = 0;
  switch (moment) {
    case Moment::kBeforeRawMode:
      SpinMicroseconds(std::uniform_int_distribution<int>(0, 3000)(random));
      run.Send(signalNumber);
      break;
    case Moment::kAtRawMode:
      if (!run.AwaitRawMode()) return false;
      SpinMicroseconds(delayUs);
      run.Send(signalNumber);
      break;
    case Moment::kSuspendInHandler:
      // A burst of Ctrl-Z, so that one of them lands while the handler of
      // the terminating signal runs, however long it takes to start.
      if (!run.AwaitRawMode()) return false;
      run.Send(signalNumber);
      SpinMicroseconds(delayUs);
      for (int burst = 0; burst < kSuspendBurst; ++burst) {
        run.Send(SIGTSTP);
        SpinMicroseconds(1);
      }
      break;
    case Moment::kSuspendFirst:
      if (!run.AwaitRawMode()) return false;
      run.Send(SIGTSTP);
      SpinMicroseconds(delayUs);
      run.Send(signalNumber);
      whileStopped = signalNumber;
      break;
    case Moment::kAtKeyWait:
      if (!run.AwaitRawMode() || !run.AwaitOutput(" Type ")) return false;
      run.Send(signalNumber);
      break;
    case Moment::kDuringTable:
      if (!run.AwaitRawMode()) return false;
      run.Type(kTableKeys);
      if (!run.AwaitOutput("T/D=")) return false;
      run.Send(signalNumber);
      break;
  }
  int status = 0;
  if (!run.AwaitEnd(status, whileStopped)) return false;
  if (!WIFSIGNALED(status) || WTERMSIG(status) != signalNumber) {
    return run.Fail("ended with status " +
                    std::to_string(WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                                       : WEXITSTATUS(status)) +
                    ", not " + std::to_string(128 + signalNumber));
  }
  return run.CheckRestored();
}

const char* MomentName(Moment moment) {
  switch (moment) {
    case Moment::kAtRawMode: return "at raw mode";
    case Moment::kSuspendInHandler: return "Ctrl-Z during the handler";
    case Moment::kSuspendFirst: return "while stopped by Ctrl-Z";
    case Moment::kBeforeRawMode: return "before raw mode";
    case Moment::kAtKeyWait: return "at a key wait";
    case Moment::kDuringTable: return "during a table";
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: signal_race_test PROGRAM RUNS\n");
    return 2;
  }
  const char* program = argv[1];
  const long runs = std::strtol(argv[2], nullptr, 10);
  if (runs <= 0) {
    std::fprintf(stderr, "signal_race_test: RUNS must be a positive whole number\n");
    return 2;
  }
  std::mt19937 random(20261231);
  long failures = 0;
  for (long i = 0; i < runs; ++i) {
    const Moment moment = kMoments[static_cast<std::size_t>(i) % kMoments.size()];
    const int signalNumber = kSignals[static_cast<std::size_t>(i / 9) % kSignals.size()];
    const int delayUs = kDelaysUs[static_cast<std::size_t>(i / 3) % kDelaysUs.size()];
    std::string failure;
    if (SignalOnce(program, moment, signalNumber, delayUs, random, failure)) continue;
    if (++failures <= 10) {
      std::printf("run %ld, %s %s, %d us: %s\n", i, strsignal(signalNumber),
                  MomentName(moment), delayUs, failure.c_str());
    }
  }
  std::printf("%ld of %ld runs failed\n", failures, runs);
  return failures == 0 ? 0 : 1;
}
