#include "tables/table_command.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "tables/command_line.h"
#include "tables/perforation.h"
#include "tables/perforation_output.h"
#include "tables/svg_chart.h"
#include "tables/table_output.h"
#include "tables/thickness_tables.h"
#include "tables/units.h"

namespace {

TableRunOutcome BadArguments(std::string_view error, std::ostream& err) {
  err << "nbl-table: " << error << '\n';
  return TableRunOutcome::kBadArguments;
}

// Writes the chart; on failure says why on `err`.
bool WriteChartFile(const std::string& path, const TableSet& set, std::ostream& err) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) {
    WriteSvgChart(file, set);
    file.close();
  }
  if (file) return true;
  const int reason = errno;
  err << "nbl-table: cannot write the chart to '" << path << "'"
      << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()) << '\n';
  return false;
}

void WriteTables(std::ostream& out, const TableSet& set, OutputFormat format) {
  switch (format) {
    case OutputFormat::kText: WriteTextTables(out, set); return;
    case OutputFormat::kCsv: WriteCsv(out, set); return;
    case OutputFormat::kJson: WriteJson(out, set); return;
  }
}

void WritePerforation(std::ostream& out, const PerforationSet& set, OutputFormat format) {
  switch (format) {
    case OutputFormat::kText: WritePerforationText(out, set); return;
    case OutputFormat::kCsv: WritePerforationCsv(out, set); return;
    case OutputFormat::kJson: WritePerforationJson(out, set); return;
  }
}

TableRunOutcome Finished(std::ostream& out, std::ostream& err) {
  out.flush();
  if (!out) {
    err << "nbl-table: cannot write the tables to standard output\n";
    return TableRunOutcome::kCannotWrite;
  }
  return TableRunOutcome::kWritten;
}

TableRunOutcome AnswerPerforation(const CommandLine& commandLine, std::ostream& out, std::ostream& err) {
  const nbl::Result<PerforationSet> set = ComputePerforation(commandLine.request);
  if (!set.ok()) return BadArguments(ErrorInUnits(set.error(), commandLine.request.units), err);
  WritePerforation(out, set.value(), commandLine.format);
  return Finished(out, err);
}

TableRunOutcome AnswerTables(const CommandLine& commandLine, std::ostream& out, std::ostream& err) {
  const nbl::Result<TableSet> set = ComputeTables(commandLine.request);
  if (!set.ok()) return BadArguments(ErrorInUnits(set.error(), commandLine.request.units), err);
  // The chart comes first, so a chart that cannot be written leaves no
  // half-finished run on standard output.
  errno = 0;
  if (commandLine.plotPath && !WriteChartFile(*commandLine.plotPath, set.value(), err)) {
    return TableRunOutcome::kCannotWrite;
  }
  WriteTables(out, set.value(), commandLine.format);
  return Finished(out, err);
}

}  // namespace

TableRunOutcome RunTableCommand(std::span<const std::string_view> arguments, std::ostream& out,
                                std::ostream& err) {
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  switch (parsed.action) {
    case CommandAction::kHelp: return TableRunOutcome::kHelp;
    case CommandAction::kVersion: return TableRunOutcome::kVersion;
    case CommandAction::kBadArguments: return BadArguments(parsed.error, err);
    case CommandAction::kRun: break;
  }
  const CommandLine& commandLine = parsed.commandLine;
  if (commandLine.request.perforatedByFps) return AnswerPerforation(commandLine, out, err);
  return AnswerTables(commandLine, out, err);
}
