// nbl-table's own part, run in-process: the help lists every option with
// its unit and default within 79 columns, --version is one line, and a bad
// command line gets the usage hint and exit status 2.
#include "apps/nbl_table/exit_status.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The status starts at -1, a value none of the tests here expect, so a run that never set it could
// not pass for a success.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The views point into the strings of `arguments`, which outlive the call, so nothing is copied.
// Both streams are kept apart so that a test can require one of them to stay empty.
ProgramRun RunProgram(const std::vector<std::string>& arguments) {
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::ostringstream out;
  std::ostringstream err;
  ProgramRun run;
  run.status = RunNblTable(views, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// Help wins over the rest of the command line: an unknown option after it must neither raise the
// status nor write to the error stream.
TEST(Help, ListsEveryOptionWithItsUnitAndDefault) {
  const ProgramRun run = RunProgram({"--plate", "0.5", "--help", "--bogus"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The help wraps its lines; the words are read as one text.
  std::string words;
  // Each run of blanks and newlines becomes one blank, and leading ones are dropped: "degrees,\n
  // 0 to 80" reads "degrees, 0 to 80". Expected texts therefore need single blanks, or they can
  // never match.
  for (const char c : run.out) {
    if (c != ' ' && c != '\n') {
      words += c;
    } else if (!words.empty() && words.back() != ' ') {
      words += ' ';
    }
  }
  for (const std::string_view expected :
       {"--nose full|tapered", "(default full)", "--diameter IN", "inches", "(default 3)",
        "--weight LB", "pounds", "(default 13)", "--quality QA", "(default 1)",
        "--density LB/IN3", "pounds per cubic inch", "(default 0.2833)", "--shatter CAL",
        "(default 0.8 full, 1.1073 tapered)", "--obliquity DEG[,DEG...]", "degrees, 0 to 80",
        "(default 0)", "--thickness FROM:TO:STEP", "--plate CAL[,CAL...]", "--velocity FPS[,FPS...]",
        "feet/second", "--format text|csv|json", "(default text)", "--plot FILE.svg|-",
        "--help", "--version", "null", "overflow", "--units english|metric",
        "(default english)", "--perforated-by FPS[,FPS...]", "--plate-in IN[,IN...]", "--plate-mm MM[,MM...]",
        "-o, --output FILE", "-h, --help", "-V, --version", "CRLF", "thickest_perforated_cal",
        "nbl_at_thinnest_stopping_fps", "beyond_6_calibers", "25.4 mm per inch",
        "0.45359237 kg", "0.3048 m/s", "27679.9047102 kg/m3", "1.3558179483314004 J",
        "16.387064 cm3", "_j_per_cm3", "last digit"}) {
    EXPECT_NE(words.find(expected), std::string::npos) << expected;
  }
  for (const std::string_view line : {std::string_view(run.out)}) {
    std::size_t start = 0;
    while (start < line.size()) {
      // The newline is not counted, so a line of 79 characters passes and one of 80 fails.
      const std::size_t end = line.find('\n', start);
      EXPECT_LE(end - start, 79U) << line.substr(start, end - start);
      start = end + 1;
    }
  }
}

TEST(Help, VersionIsOneLine) {
  const ProgramRun run = RunProgram({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("nbl-table ")) << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
}

// The plate is valid, leaving 95 degrees as the one error. The whole error text is compared, so
// rewording the message or the hint means changing this test too.
TEST(Usage, BadArgumentsGiveTheMessageTheHintAndStatus2) {
  const ProgramRun run = RunProgram({"--obliquity", "95", "--plate", "0.5"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "nbl-table: --obliquity: '95' is out of range (accepted: degrees, 0 to 80, one or "
            "more separated by commas)\n"
            "Usage: nbl-table [OPTIONS]; 'nbl-table --help' lists the options.\n");
}

// The arguments are well formed, so the failure is 1 rather than the usage status 2, and no table
// may reach the output.
TEST(Usage, AChartThatCannotBeWrittenGivesStatus1) {
  const ProgramRun run = RunProgram({"--plate", "0.5", "--plot", "/nonexistent-directory/c.svg"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
}

}  // namespace
