// Reading the dialogue's thickness tables back from a transcript, for the
// tests that hold other front ends to the dialogue's numbers: each run's
// rows with their markers, the numbers in the dialogue's own form (with
// the trailing blank), and whether the run stopped at the ceiling.
#pragma once

#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace dialogue_tables {

// One table row of the dialogue; an NBL above the ceiling has no number.
struct DialogueRow {
  std::string thicknessCal, thicknessIn;
  bool shattered = false, stsShattered = false;
  std::optional<std::string> nblActual, nblSts;
};

struct DialogueRun {
  std::vector<DialogueRow> rows;
  bool stopped = false;  // "NO MORE NBL DATA"
};

// Splits the transcript into runs at the results block and reads the rows.
inline std::vector<DialogueRun> ReadDialogueTables(const std::string& transcript) {
  static const std::regex kRow(
      R"(T/D=([ -]\S+) +-T\(Actual\)=([ -]\S+) +([-$])NBL\(Actual\)(?:=([ -]\S+) +|>\*3500\* *))"
      R"(([-$])NBL\(STS Default\)(?:=([ -]\S+) |>\*3500\*))");
  std::vector<DialogueRun> runs;
  std::istringstream lines(transcript);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find("FINAL RESULTS") != std::string::npos) runs.emplace_back();
    if (line.find("NO MORE NBL DATA") != std::string::npos) runs.back().stopped = true;
    std::smatch match;
    if (!std::regex_match(line, match, kRow)) continue;
    DialogueRow row;
    row.thicknessCal = match[1].str() + " ";
    row.thicknessIn = match[2].str() + " ";
    row.shattered = match[3] == "$";
    if (match[4].matched) row.nblActual = match[4].str() + " ";
    row.stsShattered = match[5] == "$";
    if (match[6].matched) row.nblSts = match[6].str() + " ";
    runs.back().rows.push_back(row);
  }
  return runs;
}

}  // namespace dialogue_tables
