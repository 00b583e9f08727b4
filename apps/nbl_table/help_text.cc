#include "apps/nbl_table/help_text.h"

#include <string>
#include <string_view>
#include <vector>

#include "tables/command_line.h"
#include "tables/perforation_output.h"
#include "tables/table_output.h"

namespace {

constexpr std::string_view kVersionNumber = "1.0.0";

constexpr std::size_t kHelpIndent = 28;
constexpr std::size_t kHelpWidth = 79;

// The words of `text`, split at each blank.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(' ', start);
    words.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return words;
    start = end + 1;
  }
}

// Appends `text` wrapped at word breaks into lines of at most kHelpWidth,
// the first starting where the line already stands, the rest at `indent`.
void AppendWrapped(std::string& help, std::size_t column, std::string_view text,
                   std::size_t indent) {
  for (std::string_view word : Words(text)) {
    if (column > indent && column + 1 + word.size() > kHelpWidth) {
      help += "\n" + std::string(indent, ' ');
      column = indent;
    } else if (column > indent) {
      help += ' ';
      ++column;
    }
    help += word;
    column += word.size();
  }
  help += '\n';
}

void AppendOption(std::string& help, const OptionHelp& option) {
  std::string head = "  ";
  if (!option.shortName.empty()) head += std::string(option.shortName) + ", ";
  head += "--" + std::string(option.name);
  if (!option.valueName.empty()) head += " " + std::string(option.valueName);
  if (head.size() + 2 > kHelpIndent) {
    help += head + "\n";
    head.clear();
  }
  head.resize(kHelpIndent, ' ');
  help += head;
  AppendWrapped(help, kHelpIndent, option.text, kHelpIndent);
}

void AppendParagraph(std::string& help, std::string_view text) {
  help += "  ";
  AppendWrapped(help, 2, text, 2);
}

// The names of `columns` joined by ", ".
template <typename Columns>
std::string ColumnNames(const Columns& columns) {
  std::string names;
  for (const auto& column : columns) {
    if (!names.empty()) names += ", ";
    names += column.name;
  }
  return names;
}

// The columns of the tables, named from the writers' own lists.
std::string ColumnsText() {
  return ColumnNames(PlateColumns()) + "; with --velocity also " +
         ColumnNames(ReportColumns()) +
         ". The text format heads its columns in words, shows the obliquity above each "
         "table instead of in a column and, with --velocity, the report's columns in "
         "a second table under the first.";
}

constexpr std::string_view kMeaningsText =
    "shattered: the projectile shatters at this plate (its NBL doubled). "
    "sts_shattered: the reference STS plate shattered it at this plate or a "
    "thinner one. above_ceiling_*: the NBL is above 3500 feet/second, where "
    "the dialogue shows >*3500*; the table goes on regardless. hole: the "
    "striking velocity reaches NBL(Actual).";

constexpr std::string_view kNumbersText =
    "Numbers are plain decimals, the shortest that read back as the same "
    "single-precision value: the dialogue's digits. A plate of 0 calibers is "
    "not evaluated and shows both NBLs as 0, as the dialogue does.";

constexpr std::string_view kMissingText =
    "Where the report has no value (NBL above 3500, no hole, or a plate of 0 "
    "calibers) the csv cell is empty, json has null and text shows \"-\". A "
    "value beyond single-precision range (only at absurd inputs) is never "
    "written as inf or nan: the csv cell is empty, json has null and text "
    "shows \"overflow\"; for an NBL, above_ceiling_* then tells +infinity "
    "(true) from -infinity (false).";

std::string PerforationColumnsText() {
  return "With --perforated-by, one row per obliquity: " + ColumnNames(PerforationColumns()) +
         ".";
}

constexpr std::string_view kPerforationMeaningsText =
    "A plate is perforated when the striking velocity reaches its NBL(Actual) "
    "and that NBL is at most 3500 feet/second. thickest_perforated_*: the "
    "thickest plate such that every plate from 0.001 caliber up to it is "
    "perforated; thinnest_stopping_*: the next plate, the thinnest that stops "
    "the shot. Where there is no such plate (even 0.001 caliber stops the "
    "shot, or no plate up to 6 calibers does) the csv cells are empty and "
    "json has null. perforated_again: a thicker plate than the thinnest "
    "stopping one is perforated again, as the NBL need not rise with the "
    "thickness. beyond_6_calibers: every plate up to 6 calibers is perforated.";

constexpr std::string_view kUnitsText =
    "With --units metric, a value given is converted to the English unit the "
    "model computes in, and a value written is converted back: 25.4 mm per "
    "inch, 0.45359237 kg per pound, 0.3048 m/s per foot/second, 27679.9047102 "
    "kg/m3 per pound per cubic inch, 1.3558179483314004 J per foot-pound and "
    "16.387064 cm3 per cubic inch. An input is written back as the shortest "
    "decimal that gives the same value again (1 kg reads 1); a computed value "
    "converted back can differ in its last digit from one worked by hand. A "
    "metric velocity is rounded to the "
    "nearest whole feet/second; the text and json forms show the velocity "
    "used in both units. Names end in _mm, _kg, _kg_per_m3, _mps and "
    "_j_per_cm3 instead of _in, _lb, _lb_per_in3, _fps and _ftlb_per_in3. "
    "The defaults are the same values: 3 in is 76.2 mm, 13 lb 5.896701 kg "
    "and 0.2833 lb/in3 7841.717 kg/m3.";

constexpr std::string_view kListsText =
    "A list is written with commas and no blanks (0,30,60); an option given twice "
    "is an error. Two whole numbers whose second has one or two digits and is no "
    "greater than the first or begins with 0 (22,5 or 2,05) read as a decimal "
    "written with a comma and are refused: write 22.5, or \"22, 5\" for the two values. Each velocity "
    "of --velocity gives its own run, in the order given: in csv each row then "
    "begins with velocity_fps, json is an array of one object per velocity, and "
    "text gives the runs one after the other. --perforated-by takes a list the "
    "same way. Plates of --plate or --plate-in are rows of every table, in the "
    "order given; their thickness_cal and thickness_in columns show each plate as "
    "the model keeps it.";

constexpr std::string_view kLineEndsText =
    "CSV rows end in CRLF (RFC 4180); text and json lines end in LF.";

}  // namespace

std::string HelpText() {
  std::string help =
      "Usage: nbl-table [OPTIONS]\n"
      "\n"
      "Computes the Navy Ballistic Limit (NBL) of a flat-nose steel AP projectile\n"
      "for a range of plate thicknesses, with the same code and to the same last\n"
      "digit as the multi-plate tables of corvane (full flat nose) and tessary\n"
      "(tapered flat nose), without their dialogue, and writes it as a text table,\n"
      "CSV or JSON. Unlike those tables it does not stop at 3500 feet/second.\n"
      "Give the plates with --thickness or --plate.\n"
      "Plates in inches go with --plate-in (in millimetres, --plate-mm).\n"
      "With --perforated-by it answers the inverse question instead: which plates\n"
      "a striking velocity perforates.\n"
      "\n"
      "Options:\n";
  for (const OptionHelp& option : OptionsHelp()) AppendOption(help, option);
  help += "\nColumns, with their units in their names:\n";
  AppendParagraph(help, ColumnsText());
  AppendParagraph(help, kMeaningsText);
  AppendParagraph(help, PerforationColumnsText());
  AppendParagraph(help, kPerforationMeaningsText);
  help += "\nNumbers and missing values:\n";
  AppendParagraph(help, kNumbersText);
  AppendParagraph(help, kMissingText);
  help += "\nUnits:\n";
  AppendParagraph(help, kUnitsText);
  help += "\nLists and line ends:\n";
  AppendParagraph(help, kListsText);
  AppendParagraph(help, kLineEndsText);
  help +=
      "\nExamples:\n"
      "  nbl-table --diameter 16 --weight 2700 --plate-in 13,14.5 --obliquity 0:60:30\n"
      "      --velocity 1500,2000 --format csv -o plates.csv\n"
      "  nbl-table --units metric --diameter 152 --weight 45.4 --thickness 0.1:2:0.1\n"
      "      --obliquity 0,30 --plot - > chart.svg\n";
  help +=
      "\nExit status: 0 when done, 1 when the chart cannot be written, 2 for bad\n"
      "arguments (a message on standard error, nothing on standard output).\n"
      "Tables that cannot be written (a full disk) stop the run at once with 1 and\n"
      "one line; a reader that goes away (a closed pipe) ends it quietly. A bad\n"
      "list of shots gives 2 and a line for each bad cell, up to 20 rows.\n";
  return help;
}

std::string VersionText() { return "nbl-table " + std::string(kVersionNumber) + "\n"; }

std::string UsageHint() {
  return "Usage: nbl-table [OPTIONS]; 'nbl-table --help' lists the options.\n";
}
