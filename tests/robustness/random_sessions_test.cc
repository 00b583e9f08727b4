// Random sessions of both programs, a few thousand each, run in-process as
// main() runs them (a fresh model and profile per session) with a
// RandomUserConsole at the keyboard. Built with AddressSanitizer and
// UndefinedBehaviorSanitizer by the test command, so every step of every
// session is checked. Each session must end, by N or by end of input, with
// the exit status that says which, within a bound of CPU time; no value it
// computes may be NaN, and only the limits, the energy densities and the
// plug weight may be infinite, at entries near the ends of single range
// (value_checks.h gives each reason); the program must write only
// printable text (no nan or inf, no control or non-ASCII byte) and ask
// only questions the user knows. Seeds are fixed: a failing session is
// reported by program and seed, its typed bytes and screen are written to
// files beside the test, and the .in file replays it exactly through the
// program (`corvane < random_session_corvane_1000042.in`).
// RANDOM_SESSION_SEED=N in the environment runs session N alone and writes
// its files whether it fails or not.
#include <signal.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "apps/corvane/corvane_profile.h"
#include "apps/tessary/tessary_profile.h"
#include "frame/driver.h"
#include "frame/scripted_console.h"
#include "tests/support/value_checks.h"
#include "tests/robustness/random_user_console.h"

// A sanitizer report ends the process by abort(), so the abort handler
// below can write the session that caused it.
extern "C" const char* __asan_default_options() { return "abort_on_error=1"; }
extern "C" const char* __ubsan_default_options() {
  return "abort_on_error=1:print_stacktrace=1";
}

namespace {

enum class Program { kCorvane, kTessary };

constexpr int kShards = 4;
constexpr int kSessionsPerShard = 500;
// Session seeds of a program: its first seed and up.
constexpr std::uint32_t kFirstSeed[] = {1'000'000, 2'000'000};
// Every 8th session is replayed through a ScriptedConsole, to show that the
// typed bytes alone reproduce a session.
constexpr int kReplayEvery = 8;
// Generous: the slowest session of the sanitizer build (a 6000-row table or
// a 1 MiB line) takes about 0.35 s of CPU time. The bound is on the CPU time
// of the thread that runs the session, which a loaded machine does not
// stretch as it stretches the wall clock.
constexpr std::chrono::duration<double> kSessionCpuTimeBound{2.0};
// A session still running after this long is hung: it is aborted, so the
// abort handler names it, before CTest's time-out would kill the process.
constexpr std::chrono::seconds kHangBound{30};
constexpr int kMostReportedFailures = 5;

std::string_view ProgramName(Program program) {
  return program == Program::kCorvane ? "corvane" : "tessary";
}

// A program as its main() makes it: its model state and the profile whose
// hooks work on it.
// The values of every plate are checked where they are computed.
class ProgramUnderTest {
 public:
  explicit ProgramUnderTest(Program program)
      : profile_(WithValueChecks(program == Program::kCorvane
                                     ? CorvaneProfile(CorvaneModelHooks(corvaneModel_))
                                     : TessaryProfile(TessaryModelHooks(tessaryModel_)),
                                 valueChecks_)) {}
  ProgramUnderTest(const ProgramUnderTest&) = delete;
  ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

  [[nodiscard]] const ProgramProfile& Profile() const { return profile_; }
  [[nodiscard]] const ValueChecks& Checks() const { return valueChecks_; }

 private:
  CorvaneModel corvaneModel_;
  TessaryModel tessaryModel_;
  ValueChecks valueChecks_;
  const ProgramProfile profile_;
};

// ------------------------------------------------- the session on abort

// What the abort handler writes: the running session's typed bytes to its
// input file, and a line naming it. A signal handler can reach only a
// global, so this is the one; the session loop sets it before each session
// and clears it after.
struct RunningSession {
  const std::string* typed = nullptr;
  char inputPath[4096] = {};
  char message[4608] = {};
};
RunningSession runningSession;

void WriteAll(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = ::write(fd, bytes, count);
    if (written <= 0) return;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

// Uses only open, write and close, then dies of the same signal.
void WriteRunningSessionAndDie(int signalNumber) {
  if (runningSession.typed != nullptr) {
    const int fd = ::open(runningSession.inputPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      WriteAll(fd, runningSession.typed->data(), runningSession.typed->size());
      ::close(fd);
    }
    WriteAll(STDERR_FILENO, runningSession.message, std::strlen(runningSession.message));
  }
  ::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
}

void InstallAbortHandler() {
  ::signal(SIGABRT, WriteRunningSessionAndDie);
#if !defined(__SANITIZE_ADDRESS__)
  // Without AddressSanitizer a fault arrives as a signal of its own.
  for (const int signalNumber : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
    ::signal(signalNumber, WriteRunningSessionAndDie);
  }
#endif
}

// Aborts the process when a session runs past kHangBound.
class HangWatch {
 public:
  HangWatch() : thread_([this] { Watch(); }) {}
  ~HangWatch() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wakeUp_.notify_one();
    thread_.join();
  }
  HangWatch(const HangWatch&) = delete;
  HangWatch& operator=(const HangWatch&) = delete;

  void SessionStarts() {
    const std::lock_guard lock(mutex_);
    sessionStart_ = std::chrono::steady_clock::now();
    sessionRunning_ = true;
  }
  void SessionEnds() {
    const std::lock_guard lock(mutex_);
    sessionRunning_ = false;
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      wakeUp_.wait_for(lock, std::chrono::seconds(1));
      if (sessionRunning_ && std::chrono::steady_clock::now() - sessionStart_ > kHangBound) {
        std::fprintf(stderr, "random session hung: still running after %lld s\n",
                     static_cast<long long>(kHangBound.count()));
        std::abort();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wakeUp_;
  bool stopping_ = false;
  bool sessionRunning_ = false;
  std::chrono::steady_clock::time_point sessionStart_;
  std::thread thread_;
};

// ------------------------------------------------------- the checks

struct SessionResult {
  int status = 0;
  std::chrono::duration<double> cpuTime{};  // of the thread that ran it
  bool inputEnded = false;  // true when the user stopped typing
};

// The CPU time the calling thread has used so far.
std::chrono::duration<double> ThreadCpuTime() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Where a word nan, inf or infinity (in any case) stands in the text, a
// word being a run of letters; npos when none does.
std::size_t FindNonFiniteWord(const std::string& text) {
  std::size_t start = 0;
  std::string word;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    const char c = at < text.size() ? text[at] : ' ';
    if (std::isalpha(static_cast<unsigned char>(c))) {
      if (word.empty()) start = at;
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      continue;
    }
    if (word == "nan" || word == "inf" || word == "infinity") return start;
    word.clear();
  }
  return std::string::npos;
}

std::string Context(const std::string& text, std::size_t at) {
  const std::size_t start = at < 60 ? 0 : at - 60;
  return text.substr(start, 120);
}

// Everything wrong with one session, one line each; empty when it passed.
std::vector<std::string> SessionFaults(const RandomUserConsole& console,
                                       const ValueChecks& checks,
                                       const SessionResult& result) {
  std::vector<std::string> faults;
  for (const std::string& fault : checks.faults) faults.push_back("computed " + fault);
  if (!console.UnknownQuestion().empty()) {
    faults.push_back("read at no known question, the screen ending:\n" +
                     console.UnknownQuestion());
  }
  const std::string& output = console.ProgramOutput();
  if (result.status != (result.inputEnded ? 1 : 0)) {
    faults.push_back("exit status " + std::to_string(result.status) +
                     (result.inputEnded ? " after end of input" : " after N"));
  }
  if (!result.inputEnded && !output.ends_with("Run Again (Y/N)? ")) {
    faults.push_back("ended without end of input and not at Run Again");
  }
  if (result.cpuTime > kSessionCpuTimeBound) {
    faults.push_back("took " + std::to_string(result.cpuTime.count()) + " s of CPU time");
  }
  if (const std::size_t at = FindNonFiniteWord(output); at != std::string::npos) {
    faults.push_back("wrote nan or inf near: " + Context(output, at));
  }
  const auto notText = std::find_if(output.begin(), output.end(), [](char c) {
    return !(c == '\n' || c == '\f' || (c >= ' ' && c <= '~'));
  });
  if (notText != output.end()) {
    const std::size_t at = static_cast<std::size_t>(notText - output.begin());
    faults.push_back("wrote byte " + std::to_string(static_cast<unsigned char>(*notText)) +
                     " near: " + Context(output, at));
  }
  return faults;
}

// Where two screens first differ, for a replay that differs.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  const auto [expectedAt, actualAt] =
      std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  const std::size_t at = static_cast<std::size_t>(expectedAt - expected.begin());
  return "replay differs at byte " + std::to_string(at) + ": expected near " +
         Context(expected, at) + " but got near " +
         Context(actual, static_cast<std::size_t>(actualAt - actual.begin()));
}

// ------------------------------------------------------- the sessions

struct ShardTally {
  int sessions = 0;
  int reachedRunAgain = 0;
  int endedByN = 0;
  int resultsBlocks = 0;
  int tableRows = 0;
  int tablePauses = 0;
  int platesChecked = 0;
  int reportsChecked = 0;
  double slowestSeconds = 0;
  std::uint32_t slowestSeed = 0;
};

struct Shard {
  Program program;
  int index;
};

void PrintTo(const Shard& shard, std::ostream* out) {
  *out << ProgramName(shard.program) << " shard " << shard.index;
}

std::string ShardName(const testing::TestParamInfo<Shard>& info) {
  return std::string(ProgramName(info.param.program)) + "_" + std::to_string(info.param.index);
}

std::size_t Count(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

class RandomSessions : public testing::TestWithParam<Shard> {
 protected:
  static void SetUpTestSuite() { InstallAbortHandler(); }

  void RunShard() {
    const Shard shard = GetParam();
    const std::uint32_t firstSeed =
        kFirstSeed[static_cast<int>(shard.program)] +
        static_cast<std::uint32_t>(shard.index * kSessionsPerShard);
    const char* onlySeedText = std::getenv("RANDOM_SESSION_SEED");
    const std::uint32_t onlySeed =
        onlySeedText ? static_cast<std::uint32_t>(std::strtoul(onlySeedText, nullptr, 10)) : 0;
    int failures = 0;
    for (int session = 0; session < kSessionsPerShard && failures < kMostReportedFailures;
         ++session) {
      const std::uint32_t seed = firstSeed + static_cast<std::uint32_t>(session);
      if (onlySeedText && seed != onlySeed) continue;
      if (!RunSession(shard.program, seed, session % kReplayEvery == 0, onlySeedText != nullptr)) {
        ++failures;
      }
    }
    Summarise(shard);
  }

  // Runs and checks one session; false when it failed.
  bool RunSession(Program program, std::uint32_t seed, bool replay, bool keepFiles) {
    const ProgramUnderTest underTest(program);
    RandomUserConsole console(underTest.Profile(), seed);
    const std::string name = std::string(ProgramName(program)) + " seed " + std::to_string(seed);
    // The session's files go to the working directory: the test's build
    // directory under CTest.
    const std::string filesBase =
        (std::filesystem::current_path() /
         ("random_session_" + std::string(ProgramName(program)) + "_" + std::to_string(seed)))
            .string();
    MarkRunning(console, name, filesBase + ".in");

    SessionResult result;
    hangWatch_.SessionStarts();
    const auto start = ThreadCpuTime();
    result.status = RunProgram(underTest.Profile(), console);
    result.cpuTime = ThreadCpuTime() - start;
    hangWatch_.SessionEnds();
    runningSession.typed = nullptr;
    result.inputEnded = console.InputEnded();

    std::vector<std::string> faults = SessionFaults(console, underTest.Checks(), result);
    if (replay) {
      const ProgramUnderTest again(program);
      ScriptedConsole scripted(console.Typed());
      const int status = RunProgram(again.Profile(), scripted);
      if (status != result.status || scripted.Transcript() != console.Screen()) {
        faults.push_back(FirstDifference(console.Screen(), scripted.Transcript()));
      }
    }
    Tally(console, underTest.Checks(), result, seed);
    if (faults.empty() && !keepFiles) return true;
    WriteFile(filesBase + ".in", console.Typed());
    WriteFile(filesBase + ".out", console.Screen());
    if (faults.empty()) return true;
    std::string report;
    for (const std::string& fault : faults) report += "\n  " + fault;
    ADD_FAILURE() << name << " failed; replay it with `" << ProgramName(program) << " < "
                  << filesBase << ".in` (screen in " << filesBase << ".out):" << report;
    return false;
  }

  void MarkRunning(const RandomUserConsole& console, const std::string& name,
                   const std::string& path) {
    runningSession.typed = &console.Typed();
    std::snprintf(runningSession.inputPath, sizeof runningSession.inputPath, "%s", path.c_str());
    std::snprintf(runningSession.message, sizeof runningSession.message,
                  "\nrandom session %s died; its typed bytes are in %s\n", name.c_str(),
                  path.c_str());
  }

  void Tally(const RandomUserConsole& console, const ValueChecks& checks,
             const SessionResult& result, std::uint32_t seed) {
    const std::string& output = console.ProgramOutput();
    ++tally_.sessions;
    tally_.platesChecked += checks.platesEvaluated;
    tally_.reportsChecked += checks.reportsComputed;
    if (output.find("Run Again (Y/N)? ") != std::string::npos) ++tally_.reachedRunAgain;
    tally_.resultsBlocks += static_cast<int>(Count(output, "FINAL RESULTS"));
    tally_.tableRows += static_cast<int>(Count(output, "T/D="));
    tally_.tablePauses += static_cast<int>(Count(output, "TYPE C TO CONTINUE "));
    if (!result.inputEnded) ++tally_.endedByN;
    if (result.cpuTime.count() > tally_.slowestSeconds) {
      tally_.slowestSeconds = result.cpuTime.count();
      tally_.slowestSeed = seed;
    }
  }

  void Summarise(const Shard& shard) {
    std::cout << ProgramName(shard.program) << " shard " << shard.index << ": "
              << tally_.sessions << " sessions, " << tally_.reachedRunAgain
              << " reached Run Again, " << tally_.endedByN << " ended by N; "
              << tally_.resultsBlocks << " results, " << tally_.tableRows << " table rows, "
              << tally_.tablePauses << " table pauses; values of " << tally_.platesChecked
              << " plates and " << tally_.reportsChecked << " reports checked; slowest "
              << tally_.slowestSeconds << " s of CPU time (seed " << tally_.slowestSeed
              << ")\n";
    if (tally_.sessions < kSessionsPerShard) return;
    // The user must reach deep often enough for the sessions to test the
    // results and tables, not just the first entries.
    EXPECT_GE(tally_.reachedRunAgain, tally_.sessions / 2);
    EXPECT_GE(tally_.resultsBlocks, tally_.sessions / 2);
    EXPECT_GE(tally_.tablePauses, tally_.sessions / 20);
    // And often enough to the single-plate report, whose values are checked.
    EXPECT_GE(tally_.reportsChecked, tally_.sessions / 4);
  }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  HangWatch hangWatch_;
  ShardTally tally_;
};

TEST_P(RandomSessions, EndCleanlyWithinTheTimeBound) { RunShard(); }

std::vector<Shard> AllShards() {
  std::vector<Shard> shards;
  for (const Program program : {Program::kCorvane, Program::kTessary}) {
    for (int index = 0; index < kShards; ++index) shards.push_back({program, index});
  }
  return shards;
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, RandomSessions, testing::ValuesIn(AllShards()),
                         ShardName);

}  // namespace
