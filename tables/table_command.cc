#include "tables/table_command.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "tables/command_line.h"
#include "tables/ordered_output.h"
#include "tables/output_text.h"
#include "tables/perforation.h"
#include "tables/perforation_output.h"
#include "tables/svg_chart.h"
#include "tables/table_output.h"
#include "tables/thickness_tables.h"

namespace {

TableRunOutcome BadArguments(std::string_view error, std::ostream& err) {
  err << "nbl-table: " << error << '\n';
  return TableRunOutcome::kBadArguments;
}

// ": " and the reason for errno `reason`; empty when it is not known.
std::string Reason(int reason) {
  return reason != 0 ? std::string(": ") + std::strerror(reason) : std::string();
}

// Writes the chart; on failure says why on `err`.
bool WriteChartFile(const std::string& path, const ChartLines& lines, std::ostream& err) {
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  int reason = errno;
  if (file) {
    OutputText text(&file);
    const std::optional<nbl::InputError> error = WriteSvgChart(text, lines);
    if (error) {
      err << "nbl-table: " << error->message << '\n';
      return false;
    }
    text.Flush();
    reason = text.FailureErrno();
    errno = 0;
    file.close();
    if (reason == 0) reason = errno;
  }
  if (file) return true;
  err << "nbl-table: cannot write the chart to '" << path << "'" << Reason(reason) << '\n';
  return false;
}

// How the tables' writing ended: a reader that went away (a closed pipe)
// ends the run quietly, as it ends any other program that writes to it.
TableRunOutcome Finished(OutputText& text, std::ostream& err) {
  text.Flush();
  if (!text.Failed()) return TableRunOutcome::kWritten;
  if (text.FailureErrno() == EPIPE) return TableRunOutcome::kOutputClosed;
  err << "nbl-table: cannot write the tables to standard output" << Reason(text.FailureErrno())
      << '\n';
  return TableRunOutcome::kCannotWrite;
}

TableRunOutcome AnswerPerforation(const CommandLine& commandLine, std::ostream& out,
                                  std::ostream& err) {
  const nbl::Result<PerforationSet> set = ComputePerforation(commandLine.request);
  if (!set.ok()) return BadArguments(set.error().message, err);
  OutputText text(&out);
  WritePerforation(text, set.value(), commandLine.format);
  return Finished(text, err);
}

// The tables of the run, one at a time, written in order.
std::optional<nbl::InputError> WriteRunTables(const TableWriter& writer,
                                              const PreparedTables& run, OutputText& text) {
  writer.RunStart(run, text);
  const MakePieces makeTables = [&writer, &run](std::size_t first, std::size_t end,
                                                OutputText& piece)
      -> std::optional<nbl::InputError> {
    for (std::size_t index = first; index < end && !piece.Failed(); ++index) {
      const nbl::Result<nbl::Table> table = run.ComputeTable(index);
      if (!table.ok()) return table.error();
      writer.Table(run, index, table.value(), piece);
    }
    return std::nullopt;
  };
  std::optional<nbl::InputError> error =
      WritePiecesInOrder(run.TableCount(), run.RowsPerTable(), makeTables, text);
  if (!error) writer.RunEnd(run, text);
  return error;
}

TableRunOutcome AnswerTables(const CommandLine& commandLine, std::ostream& out,
                             std::ostream& err) {
  const nbl::Result<PreparedTables> prepared = PreparedTables::Prepare(commandLine.request);
  if (!prepared.ok()) return BadArguments(prepared.error().message, err);
  // The chart comes first, so a chart that cannot be written leaves no
  // half-finished run on standard output.
  if (commandLine.plotPath &&
      !WriteChartFile(*commandLine.plotPath, ObliquityLines(prepared.value()), err)) {
    return TableRunOutcome::kCannotWrite;
  }
  const TableWriter writer(commandLine.format, commandLine.request);
  OutputText text(&out);
  writer.Start(text);
  if (const std::optional<nbl::InputError> error = WriteRunTables(writer, prepared.value(), text)) {
    return BadArguments(error->message, err);
  }
  writer.End(text);
  return Finished(text, err);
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
