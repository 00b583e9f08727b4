// A list of shots: the CSV forms it accepts, every bad row reported with
// its row, column, value and what the column accepts, and each shot's
// answer the bytes of a separate run with that shot's options, in every
// mode and format, threads or not.
#include "tables/shot_list.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tables/table_command.h"
#include "tests/tables/test_support.h"

namespace {

using nbl_table_test::RunTable;
using nbl_table_test::RunWithList;

ShotListRead Read(const std::string& text, Units units = Units::kEnglish) {
  std::istringstream in(text);
  return ReadShotList(in, units);
}

TEST(ShotList, AcceptsTheFormsASpreadsheetWrites) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"plain", "name,diameter,weight,nose\nbig,6,105,full\nsmall,3,13,tapered\n"},
      {"crlf, bom, trailing blanks",
       "\xEF\xBB\xBFname,diameter,weight,nose\r\nbig,6,105,full\r\nsmall,3,13,tapered\r\n\r\n\n"},
      {"quoted, no last line end",
       "\"name\",\"diameter\",weight,nose\n\"big\",\"6\",105,full\n\"small\",3,13,\"tapered\""},
  };
  for (const auto& c : cases) {
    const ShotListRead read = Read(c.text);
    ASSERT_TRUE(read.faults.empty()) << c.name << ": " << read.faults.front();
    ASSERT_EQ(read.list.shots.size(), 2U) << c.name;
    EXPECT_TRUE(read.list.named) << c.name;
    const ListedShot& small = read.list.shots[1];
    EXPECT_EQ(small.row, 3U) << c.name;
    EXPECT_EQ(small.name, "small") << c.name;
    EXPECT_EQ(small.values.nose, nbl::Nose::kTaperedFlat) << c.name;
    EXPECT_EQ(small.values.diameterIn, 3) << c.name;
    EXPECT_EQ(read.list.shots[0].values.weightLb, 105) << c.name;
    EXPECT_FALSE(small.values.plateQuality) << c.name;
  }
}

TEST(ShotList, ReadsQuotesEmptyCellsAndUnits) {
  const ShotListRead read = Read(
      "weight,name,diameter\n"
      "5.896701,\"6 in, \"\"AP\"\"\",\n"
      ",\"two\nlines\",152.4\n",
      Units::kMetric);
  ASSERT_TRUE(read.faults.empty()) << read.faults.front();
  ASSERT_EQ(read.list.shots.size(), 2U);
  EXPECT_EQ(read.list.shots[0].name, "6 in, \"AP\"");
  EXPECT_FALSE(read.list.shots[0].values.diameterIn);
  EXPECT_DOUBLE_EQ(*read.list.shots[0].values.weightLb, 5.896701 / 0.45359237);
  EXPECT_EQ(read.list.shots[1].name, "two\nlines");
  EXPECT_EQ(read.list.shots[1].row, 3U);
  EXPECT_DOUBLE_EQ(*read.list.shots[1].values.diameterIn, 6);
  EXPECT_FALSE(read.list.shots[1].values.weightLb);
}

TEST(ShotList, NamesEveryBadRowItsColumnValueAndWhatItAccepts) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> faults;
  } cases[] = {
      {"empty", "", {"is empty (accepted: a header row naming the columns, then one row per shot)"}},
      {"only blank lines", "\r\n\n",
       {"is empty (accepted: a header row naming the columns, then one row per shot)"}},
      {"header only", "diameter\n",
       {"has a header but no shots (accepted: a header row naming the columns, then one row "
        "per shot)"}},
      {"no header", "6,105\n",
       {"row 1 is not a header: '6' is not a column (accepted: a first row naming the "
        "columns, among name, nose, diameter, weight, quality, density, material or "
        "shatter)"}},
      {"unknown and twice", "diameter,speed,diameter\n3,1,3\n",
       {"row 1: column 'speed' is not known (accepted: name, nose, diameter, weight, quality, "
        "density, material or shatter)",
        "row 1: column 'diameter' is named twice (accepted: each once)"}},
      {"bad cells",
       "name,diameter,weight,nose\n"
       "a,0,13,full\n"
       "b,3,13,full\n"
       "c,x,-1,round\n"
       "\n"
       "d,3,13\n"
       "e,3,\"13\"x,full\n",
       {"row 2, diameter: '0' is out of range (accepted: inches, greater than 0)",
        "row 4, diameter: 'x' is not a number (accepted: inches, greater than 0)",
        "row 4, weight: '-1' is out of range (accepted: pounds, greater than 0)",
        "row 4, nose: 'round' is not accepted (accepted: full or tapered)",
        "row 5 is blank (accepted: blank lines only at the end)",
        "row 6 has 3 cells (accepted: 4, one per column of the header)",
        "row 7: text after a quoted cell's closing quote (accepted: a comma or the line end)"}},
      {"metric", "diameter\n0\n",
       {"row 2, diameter: '0' is out of range (accepted: millimetres, greater than 0)"}},
      // A row gives its density or its material; the header may name both.
      {"material", "name,density,material\na,0.1,\nb,,steel\nc,0.1,titanium\nd,,copper\n",
       {"row 4: density and material exclude each other (accepted: one of them in a row)",
        "row 5, material: 'copper' is not accepted (accepted: steel, aluminium or titanium)"}},
      {"unclosed quote", "name\n\"open\n",
       {"row 2: a quoted cell is not closed (accepted: a closing quote)"}},
  };
  for (const auto& c : cases) {
    const ShotListRead read =
        Read(c.text, std::string_view(c.name) == "metric" ? Units::kMetric : Units::kEnglish);
    EXPECT_EQ(read.faults, c.faults) << c.name;
    EXPECT_TRUE(read.list.shots.empty()) << c.name;
  }
}

TEST(ShotList, ListsTwentyBadRowsAndCountsTheRest) {
  std::string text = "weight\n";
  for (int row = 0; row < 25; ++row) text += "-1\n";
  const ShotListRead read = Read(text);
  ASSERT_EQ(read.faults.size(), kMostBadRowsListed + 1);
  EXPECT_EQ(read.faults.front(), "row 2, weight: '-1' is out of range (accepted: pounds, greater than 0)");
  EXPECT_EQ(read.faults[kMostBadRowsListed - 1].substr(0, 7), "row 21,");
  EXPECT_EQ(read.faults.back(), "5 more bad rows not listed");
}

// The lines of a CSV output without its header, line ends kept.
std::vector<std::string> DataLines(const std::string& csv) {
  std::vector<std::string> lines;
  std::size_t start = csv.find('\n') + 1;
  while (start < csv.size()) {
    const std::size_t end = csv.find('\n', start) + 1;
    lines.push_back(csv.substr(start, end - start));
    start = end;
  }
  return lines;
}

// Each shot's part of the output against a separate run of the program
// with that shot's options: the CSV rows after the shot's cells, the JSON
// objects without the name, the text parts after their heading.
TEST(ShotList, EachShotGivesTheBytesOfItsOwnRun) {
  const std::string list =
      "name,nose,diameter,weight,shatter,material\n"
      "big,full,6,105,,\n"
      "\"tapered, light\",tapered,2,4,1.2,aluminium\n"
      ",,,,,\n";
  // Each shot as options, and its cells before the table's in CSV.
  const std::vector<std::vector<std::string>> shots = {
      {"--nose", "full", "--diameter", "6", "--weight", "105"},
      {"--nose", "tapered", "--diameter", "2", "--weight", "4", "--shatter", "1.2", "--material",
       "aluminium"},
      {}};
  const std::vector<std::string> shotCells = {"big,full,6,105,1,0.2833,0.8,",
                                              "\"tapered, light\",tapered,2,4,1,0.0972,1.2,",
                                              ",full,3,13,1,0.2833,0.8,"};
  const std::vector<std::vector<std::string>> modes = {
      {"--thickness", "0.5:1:0.25", "--obliquity", "0,40"},
      {"--plate", "0.7", "--velocity", "1500", "--obliquity", "10,60"},
      {"--perforated-by", "1200", "--obliquity", "0,30"},
  };
  for (const std::vector<std::string>& mode : modes) {
    for (const char* format : {"csv", "json", "text"}) {
      std::vector<std::string> arguments = mode;
      arguments.insert(arguments.end(), {"--format", format});
      const nbl_table_test::TableRun listed = RunWithList(list, arguments);
      ASSERT_EQ(listed.outcome, TableRunOutcome::kWritten) << listed.err;
      std::string expected = std::string(format) == "json" ? "[\n" : "";
      std::vector<std::string> expectedRows;
      for (std::size_t index = 0; index < shots.size(); ++index) {
        std::vector<std::string> alone = arguments;
        alone.insert(alone.end(), shots[index].begin(), shots[index].end());
        const nbl_table_test::TableRun run = RunTable(alone);
        ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << run.err;
        if (std::string(format) == "csv") {
          for (const std::string& line : DataLines(run.out)) {
            expectedRows.push_back(shotCells[index] + line);
          }
        } else if (std::string(format) == "json") {
          std::string object = run.out.substr(0, run.out.size() - 1);
          const std::string name = index == 0 ? "big" : index == 1 ? "tapered, light" : "";
          object.insert(object.find("\"nose\""), "\"name\": \"" + name + "\",\n    ");
          expected += (index > 0 ? ",\n" : "") + object;
        } else {
          const std::string heading = index == 0   ? "Shot big (row 2)\n"
                                      : index == 1 ? "Shot tapered, light (row 3)\n"
                                                   : "Shot at row 4\n";
          expected += (index > 0 ? "\n" : "") + heading + run.out;
        }
      }
      if (std::string(format) == "json") expected += "\n]\n";
      if (std::string(format) == "csv") {
        EXPECT_EQ(DataLines(listed.out), expectedRows) << mode.front() << " " << format;
      } else {
        EXPECT_EQ(listed.out, expected) << mode.front() << " " << format;
      }
    }
  }
}

// Enough shots for the output to be made on several threads.
TEST(ShotList, AManyShotListGivesTheRowsOfItsShotsInOrder) {
  std::string list = "diameter,weight\n";
  constexpr int kShots = 9000;
  for (int shot = 0; shot < kShots; ++shot) {
    list += std::to_string(1 + shot % 26) + "." + std::to_string(shot % 10) + "," +
            std::to_string(2 + shot % 301) + "\n";
  }
  const nbl_table_test::TableRun listed = RunWithList(list, {"--plate", "0.5", "--format", "csv"});
  ASSERT_EQ(listed.outcome, TableRunOutcome::kWritten) << listed.err;
  const std::vector<std::string> rows = DataLines(listed.out);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kShots));
  for (int shot = 0; shot < kShots; shot += 97) {
    const std::string diameter = std::to_string(1 + shot % 26) + "." + std::to_string(shot % 10);
    const nbl_table_test::TableRun alone = RunTable(
        {"--plate", "0.5", "--format", "csv", "--diameter", diameter, "--weight",
         std::to_string(2 + shot % 301)});
    const std::string row = DataLines(alone.out).front();
    const std::string& listedRow = rows[static_cast<std::size_t>(shot)];
    EXPECT_TRUE(listedRow.ends_with(row)) << shot << ": " << listedRow << " vs " << row;
  }
}

}  // namespace

// A list long enough for its rows to be read and checked on several
// threads: the faults come in the rows' order, the list's own (a blank
// row inside) among the cells', and the whole shots' faults after a read
// without any; the first 20 bad rows are listed.
TEST(ShotList, AManyShotListListsItsFaultsInRowOrder) {
  constexpr int kRows = 9000;  // data rows; file rows 2 .. kRows + 1
  const auto listWith = [](const std::map<int, std::string>& lines) {
    std::string list = "name,diameter,weight\n";
    for (int row = 2; row <= kRows + 1; ++row) {
      const auto line = lines.find(row);
      list += line != lines.end() ? line->second : "g" + std::to_string(row) + ",3,13";
      list += "\n";
    }
    return list;
  };
  const ShotListRead read =
      Read(listWith({{20, "a,x,13"}, {4000, ""}, {4001, "b,3,-2"}, {8999, "c,3"}}));
  EXPECT_EQ(read.faults,
            (std::vector<std::string>{
                "row 20, diameter: 'x' is not a number (accepted: inches, greater than 0)",
                "row 4000 is blank (accepted: blank lines only at the end)",
                "row 4001, weight: '-2' is out of range (accepted: pounds, greater than 0)",
                "row 8999 has 2 cells (accepted: 3, one per column of the header)"}));
  EXPECT_TRUE(read.list.shots.empty());

  std::map<int, std::string> tooLarge;
  for (int row = 100; row <= kRows; row += 400) tooLarge[row] = "big,1e30,13";
  const nbl_table_test::TableRun run = RunWithList(listWith(tooLarge), {"--plate", "0.5"});
  EXPECT_EQ(run.outcome, TableRunOutcome::kBadArguments);
  EXPECT_TRUE(run.out.empty());
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < run.err.size();) {
    const std::size_t end = run.err.find('\n', start);
    lines.push_back(run.err.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), kMostBadRowsListed);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    EXPECT_TRUE(lines[index].starts_with("nbl-table: --shots: row " +
                                         std::to_string(100 + 400 * index) + ": diameter 1e+30"))
        << lines[index];
  }
}

namespace {

// A list read for its rows: the same faults as ReadShotList, and each
// shot read again the same as ReadShotList keeps it.
TEST(ShotRows, ReadEachShotAgainAsTheListKeepsIt) {
  const struct {
    const char* name;
    std::string text;
    Units units;
  } cases[] = {
      {"quoted names, crlf, bom, blank lines at the end",
       "\xEF\xBB\xBFname,weight,diameter,nose,shatter\r\n"
       "\"6 in, \"\"AP\"\"\",105,6,full,\r\n"
       ",13,3,tapered,1.2\r\n"
       "\"two\nlines\",,,,0.9\r\n\r\n",
       Units::kEnglish},
      {"metric, no name column, no last line end", "diameter,density,weight\n152.4,7.85,47.6\n76.2,,",
       Units::kMetric},
      {"bad rows", "name,diameter\na,0\nb,3\n\nc,x\n", Units::kEnglish},
      {"a quote inside a cell", "name,diameter\na\"b,3\n", Units::kEnglish},
      {"header only", "diameter\n", Units::kEnglish},
  };
  for (const auto& c : cases) {
    const ShotListRead list = Read(c.text, c.units);
    std::istringstream in(c.text);
    const ShotRowsRead rows = ReadShotRows(in, c.units);
    EXPECT_EQ(rows.faults, list.faults) << c.name;
    EXPECT_EQ(rows.rows.named, list.list.named) << c.name;
    ASSERT_EQ(rows.rows.places.size(), list.list.shots.size()) << c.name;
    ShotRowRoom room;
    ListedShot shot;
    for (std::size_t index = 0; index < list.list.shots.size(); ++index) {
      ReadShotAgain(rows.rows, index, shot, room);
      const ListedShot& kept = list.list.shots[index];
      EXPECT_EQ(shot.row, kept.row) << c.name << ", shot " << index;
      EXPECT_EQ(shot.name, kept.name) << c.name << ", shot " << index;
      EXPECT_EQ(shot.values.nose, kept.values.nose) << c.name << ", shot " << index;
      EXPECT_EQ(shot.values.diameterIn, kept.values.diameterIn) << c.name << ", shot " << index;
      EXPECT_EQ(shot.values.weightLb, kept.values.weightLb) << c.name << ", shot " << index;
      EXPECT_EQ(shot.values.plateDensityLbPerIn3, kept.values.plateDensityLbPerIn3)
          << c.name << ", shot " << index;
      EXPECT_EQ(shot.values.shatterNormalCal, kept.values.shatterNormalCal)
          << c.name << ", shot " << index;
    }
  }
  // The first case's shots, as the list gives them: the rows differ from
  // the shots' places, and the names from the cells' text.
  const ShotListRead first = Read(cases[0].text);
  ASSERT_EQ(first.list.shots.size(), 3U);
  EXPECT_EQ(first.list.shots[0].name, "6 in, \"AP\"");
  EXPECT_EQ(first.list.shots[2].name, "two\nlines");
  EXPECT_EQ(first.list.shots[2].row, 4U);
  EXPECT_FALSE(Read(cases[2].text).faults.empty());
}

}  // namespace

namespace {

// A list of `count` shots whose diameter is `big` at the given rows and 3
// elsewhere, with a bad cell or a blank line where `broken` says.
std::string ListOf(int count, const std::map<int, std::string>& broken = {}) {
  std::string list = "name,diameter\n";
  for (int row = 2; row <= count + 1; ++row) {
    const auto line = broken.find(row);
    list += (line != broken.end() ? line->second : "g" + std::to_string(row) + ",3") + "\n";
  }
  return list;
}

// Refuses a shot of more than 100 inches, as the core's check of a whole
// shot refuses one.
std::optional<std::string> NotTooLarge(const ListedShot& shot) {
  if (shot.values.diameterIn.value_or(0) <= 100) return std::nullopt;
  return "row " + std::to_string(shot.row) + ": too large";
}

// A maker of output ahead that writes each shot's index and row on a line,
// refusing a batch that holds a shot NotTooLarge refuses, or one of
// `refused`.
ShotsAhead LineMaker(std::size_t mostBytes, std::set<std::size_t> refused = {}) {
  ShotsAhead ahead;
  ahead.mostBytes = mostBytes;
  ahead.workPerShot = 10;
  ahead.make = [refused](std::size_t first, std::span<const ListedShot> shots,
                         const ShotListShape&, OutputText& text, DataNote&) {
    for (std::size_t at = 0; at < shots.size(); ++at) {
      if (NotTooLarge(shots[at]) || refused.contains(first + at)) return false;
      text.Append(std::to_string(first + at) + " " + std::to_string(shots[at].row) + "\n");
    }
    return true;
  };
  return ahead;
}

// The lines LineMaker writes for shots 0 .. count - 1 of ListOf.
std::string LinesOfShots(std::size_t count) {
  std::string lines;
  for (std::size_t index = 0; index < count; ++index) {
    lines += std::to_string(index) + " " + std::to_string(index + 2) + "\n";
  }
  return lines;
}

// What is made ahead follows on from the first shot, each shot once, up
// to the first batch not made; the faults are those of a read without
// it, whichever batches the maker refuses.
TEST(ShotRows, OutputMadeAheadFollowsOnFromTheFirstShotAndKeepsTheFaults) {
  constexpr int kShots = 9000;  // enough for batches on several threads
  const struct {
    const char* name;
    std::string list;
    ShotsAhead ahead;
    std::size_t leastMade;  // shots
    std::size_t mostMade;
  } cases[] = {
      {"every batch made", ListOf(kShots), LineMaker(1 << 30), kShots, kShots},
      // The batch holding shot 999 is refused: those before it are
      // made (a batch holds fewer than 999 shots), none after it.
      {"a batch refused", ListOf(kShots), LineMaker(1 << 30, {999}), 1, 999},
      {"past the bytes held", ListOf(kShots), LineMaker(100), 0, kShots / 2},
      {"a shot too large", ListOf(kShots, {{5000, "big,1000"}}), LineMaker(1 << 30), 0, 0},
      {"bad rows and shots among them",
       ListOf(kShots, {{30, "a,x"}, {31, "b,1000"}, {4000, ""}, {4001, "c,1000"}, {8000, "d,-1"}}),
       LineMaker(1 << 30), 0, 0},
  };
  // And read on workers started ahead, one set for every case.
  PieceWorkers workers;
  for (const auto& c : cases) {
    std::istringstream without(c.list);
    const ShotRowsRead expected = ReadShotRows(without, Units::kEnglish, NotTooLarge);
    std::istringstream in(c.list);
    const ShotRowsRead read = ReadShotRows(in, Units::kEnglish, NotTooLarge, &c.ahead);
    EXPECT_EQ(read.faults, expected.faults) << c.name;
    EXPECT_EQ(read.shotFaults, expected.shotFaults) << c.name;
    std::istringstream again(c.list);
    const ShotRowsRead onWorkers =
        ReadShotRows(again, Units::kEnglish, NotTooLarge, &c.ahead, &workers);
    EXPECT_EQ(onWorkers.faults, expected.faults) << c.name;
    EXPECT_EQ(onWorkers.shotFaults, expected.shotFaults) << c.name;
    std::string madeOnWorkers;
    for (const MadeAhead& batch : onWorkers.ahead) madeOnWorkers += batch.text;
    EXPECT_EQ(madeOnWorkers, LinesOfShots(onWorkers.ahead.empty() ? 0 : onWorkers.ahead.back().end))
        << c.name;
    std::string made;
    std::size_t end = 0;
    for (const MadeAhead& batch : read.ahead) {
      EXPECT_EQ(batch.first, end) << c.name;
      end = batch.end;
      made += batch.text;
    }
    EXPECT_GE(end, c.leastMade) << c.name;
    EXPECT_LE(end, c.mostMade) << c.name;
    EXPECT_EQ(made, LinesOfShots(end)) << c.name;
  }
}

}  // namespace

// A list whose output is more than is held ahead: the shots made ahead
// and those made as they are written join as one run. In JSON each shot
// of this list takes about 900 bytes, so 10,000 of them pass the 4 MiB
// held; a list of each thousand of them, each made ahead whole, gives
// its objects.
TEST(ShotList, AListPastTheOutputHeldAheadJoinsItsParts) {
  constexpr int kShots = 10000;
  constexpr int kPart = 1000;
  const auto rowOf = [](int shot) {
    return "gun " + std::to_string(shot) + "," + std::to_string(1 + shot % 17) + "." +
           std::to_string(shot % 10) + "," + std::to_string(2 + shot % 301) + "\n";
  };
  const std::vector<std::string> arguments = {"--plate", "0.5", "--format", "json"};
  std::string list = "name,diameter,weight\n";
  std::string objects;
  for (int first = 0; first < kShots; first += kPart) {
    std::string part = "name,diameter,weight\n";
    for (int shot = first; shot < first + kPart; ++shot) part += rowOf(shot);
    list += part.substr(part.find('\n') + 1);
    const nbl_table_test::TableRun run = RunWithList(part, arguments);
    ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << run.err;
    // The part's objects, without its "[\n" and "\n]\n".
    objects += (first > 0 ? ",\n" : "") + run.out.substr(2, run.out.size() - 5);
  }
  const nbl_table_test::TableRun whole = RunWithList(list, arguments);
  ASSERT_EQ(whole.outcome, TableRunOutcome::kWritten) << whole.err;
  ASSERT_GT(whole.out.size(), std::size_t{6} << 20);
  EXPECT_EQ(whole.out, "[\n" + objects + "\n]\n");
  // The note of the whole list, whose shots are all made ahead in CSV.
  const nbl_table_test::TableRun csv = RunWithList(list, {"--plate", "0.5", "--format", "csv"});
  EXPECT_EQ(whole.err, csv.err);
  EXPECT_NE(whole.err.find("of 10000 shots"), std::string::npos) << whole.err;
}

namespace {

// A list in a file of its own, in a folder of its own removed with it.
class ListFile {
 public:
  explicit ListFile(const std::string& text) {
    std::string folder = (std::filesystem::temp_directory_path() / "nbl-list-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = folder;
    std::ofstream(Path(), std::ios::binary) << text;
  }
  ~ListFile() {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  ListFile(const ListFile&) = delete;
  ListFile& operator=(const ListFile&) = delete;
  [[nodiscard]] std::string Path() const { return (folder_ / "shots.csv").string(); }

 private:
  std::filesystem::path folder_;
};

// A list long enough in a file is read, and its output made, on workers
// started before it is read: its bytes, faults and note are those of the
// same list on standard input (read on the call's own threads), in each
// way its output is made: ahead as it is read, as it is written, the
// inverse.
TEST(ShotList, ALongListInAFileGivesTheBytesOfTheSameListOnStandardInput) {
  const auto listOf = [](int shots, std::size_t nameBytes, const std::map<int, std::string>& rows) {
    std::string list = "name,nose,diameter,weight\n";
    for (int shot = 0; shot < shots; ++shot) {
      const auto row = rows.find(shot);
      std::string name = "gun " + std::to_string(shot);
      name.resize(std::max(name.size(), nameBytes), '.');
      list += row != rows.end() ? row->second
                                : name + "," + (shot % 3 != 0 ? "full" : "tapered") + "," +
                                      std::to_string(1 + shot % 17) + "." +
                                      std::to_string(shot % 10) + "," +
                                      std::to_string(2 + shot % 301);
      list += "\n";
    }
    return list;
  };
  const struct {
    const char* name;
    std::string list;
    std::vector<std::string> arguments;
  } cases[] = {
      {"made as read", listOf(3000, 0, {}), {"--plate", "0.5", "--format", "csv"}},
      {"made as read, text", listOf(3000, 0, {}), {"--plate", "0.5,1", "--obliquity", "0,30"}},
      {"made as written", listOf(800, 0, {}), {"--thickness", "0:2:0.01", "--format", "json"}},
      {"the inverse", listOf(120, 150, {}), {"--perforated-by", "1500", "--format", "csv"}},
      {"bad rows", listOf(3000, 0, {{40, "a,full,x,13"}, {2500, "b,full,3,-1"}}),
       {"--plate", "0.5"}},
      {"a shot refused", listOf(3000, 0, {{1234, "big,full,1e30,13"}}), {"--plate", "0.5"}},
  };
  for (const auto& c : cases) {
    const ListFile file(c.list);
    ASSERT_GE(std::filesystem::file_size(file.Path()), std::uintmax_t{16} << 10) << c.name;
    std::vector<std::string> fromFile = {"--shots", file.Path()};
    fromFile.insert(fromFile.end(), c.arguments.begin(), c.arguments.end());
    const nbl_table_test::TableRun read = RunTable(fromFile);
    const nbl_table_test::TableRun piped = RunWithList(c.list, c.arguments);
    EXPECT_EQ(read.outcome, piped.outcome) << c.name;
    EXPECT_EQ(read.out, piped.out) << c.name;
    // The faults name the list as it was given.
    std::string err = read.err;
    const std::string named = "--shots '" + file.Path() + "'";
    for (std::size_t at = err.find(named); at != std::string::npos; at = err.find(named, at)) {
      err.replace(at, named.size(), "--shots -");
    }
    EXPECT_EQ(err, piped.err) << c.name;
    EXPECT_FALSE(piped.out.empty() && piped.err.empty()) << c.name;
  }
}

}  // namespace
