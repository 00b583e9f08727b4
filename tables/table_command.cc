#include "tables/table_command.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tables/command_line.h"
#include "tables/data_note.h"
#include "tables/ordered_output.h"
#include "tables/output_text.h"
#include "tables/perforation.h"
#include "tables/perforation_output.h"
#include "tables/shot_list.h"
#include "tables/svg_chart.h"
#include "tables/table_output.h"
#include "tables/thickness_tables.h"
#include "tables/units.h"

namespace {

TableRunOutcome BadArguments(std::string_view error, std::ostream& err) {
  err << "nbl-table: " << error << '\n';
  return TableRunOutcome::kBadArguments;
}

// ": " and the reason for errno `reason`; empty when it is not known.
std::string Reason(int reason) {
  return reason != 0 ? std::string(": ") + std::strerror(reason) : std::string();
}

// A shot of the list as one thread last read it again, kept while the
// runs of that shot are made; or shots read already, from `givenFirst`
// on (a batch of the list as it is read).
struct ShotAtHand {
  std::size_t index = std::numeric_limits<std::size_t>::max();  // none yet
  ListedShot shot;
  ShotRowRoom room;
  std::span<const ListedShot> given;
  std::size_t givenFirst = 0;
};

// The runs of a command: the command line's own, or one per shot of a
// list, each with the command line's values where the shot gives none;
// with several striking velocities, one run per velocity of each shot in
// turn, each with that velocity in `velocityField` of its request. A
// shot is read again from the list for its runs, into the ShotAtHand of
// the caller, which one thread keeps.
class Runs {
 public:
  Runs(const TableRequest& request, const ShotRows* shots,
       const std::vector<double>& velocitiesFps = {},
       std::optional<double> TableRequest::* velocityField = &TableRequest::velocityFps)
      : request_(request),
        shots_(shots),
        list_(shots != nullptr),
        named_(shots != nullptr && shots->named),
        shotCount_(shots != nullptr ? shots->places.size() : 1),
        velocitiesFps_(velocitiesFps),
        velocityField_(velocityField) {}
  // The runs of a list of that shape being read, whose shots are all
  // given in the hands the runs are asked for with.
  Runs(const TableRequest& request, const ShotListShape& shape,
       const std::vector<double>& velocitiesFps)
      : request_(request),
        shots_(nullptr),
        list_(true),
        named_(shape.named),
        shotCount_(shape.shotCount),
        velocitiesFps_(velocitiesFps),
        velocityField_(&TableRequest::velocityFps) {}

  [[nodiscard]] bool Shots() const { return list_; }
  [[nodiscard]] bool Named() const { return named_; }
  [[nodiscard]] bool Velocities() const { return velocitiesFps_.size() > 1; }
  [[nodiscard]] std::size_t ShotCount() const { return shotCount_; }
  [[nodiscard]] std::size_t Count() const { return ShotCount() * VelocityCount(); }
  // The runs of each shot: one per striking velocity.
  [[nodiscard]] std::size_t VelocityCount() const { return Velocities() ? velocitiesFps_.size() : 1; }
  [[nodiscard]] TableRequest RequestOf(std::size_t index, ShotAtHand& hand) const {
    TableRequest request;
    RequestInto(index, hand, request);
    return request;
  }
  // The same into `request`, in its room.
  void RequestInto(std::size_t index, ShotAtHand& hand, TableRequest& request) const {
    request = request_;
    if (list_) PutShot(request, ShotOf(index / VelocityCount(), hand).values);
    if (Velocities()) request.*velocityField_ = velocitiesFps_[index % VelocityCount()];
  }
  // The request of a shot at the first velocity.
  [[nodiscard]] TableRequest RequestOfShot(std::size_t shot, ShotAtHand& hand) const {
    return list_ ? WithShot(request_, ShotOf(shot, hand).values) : request_;
  }
  // The shot's row in the list; none for the command line's own.
  [[nodiscard]] std::optional<std::size_t> RowOf(std::size_t index, ShotAtHand& hand) const {
    if (!list_) return std::nullopt;
    return ShotOf(index / VelocityCount(), hand).row;
  }
  // Whether the run is its shot's first, the one the data note judges:
  // the velocities of a shot share its data.
  [[nodiscard]] bool FirstOfShot(std::size_t index) const { return index % VelocityCount() == 0; }
  // How the run is headed: nothing for the command line's own. The name
  // lives as long as `hand` holds the shot.
  [[nodiscard]] std::optional<ShotLabel> LabelOf(std::size_t index, ShotAtHand& hand) const {
    if (!list_) return std::nullopt;
    const ListedShot& shot = ShotOf(index / VelocityCount(), hand);
    return ShotLabel{
        .row = shot.row, .name = shot.name, .named = named_, .first = index == 0};
  }
  // The shot's name in a chart's legend: its name, or its row.
  [[nodiscard]] std::string LegendName(std::size_t shotIndex, ShotAtHand& hand) const {
    const ListedShot& shot = ShotOf(shotIndex, hand);
    return shot.name.empty() ? "row " + std::to_string(shot.row) : shot.name;
  }

 private:
  // The shot at `shotIndex`: given in `hand`, or read again unless
  // `hand` holds it.
  const ListedShot& ShotOf(std::size_t shotIndex, ShotAtHand& hand) const {
    if (shotIndex - hand.givenFirst < hand.given.size()) {
      return hand.given[shotIndex - hand.givenFirst];
    }
    if (hand.index != shotIndex) {
      ReadShotAgain(*shots_, shotIndex, hand.shot, hand.room);
      hand.index = shotIndex;
    }
    return hand.shot;
  }

  const TableRequest& request_;
  const ShotRows* shots_;  // to read the shots again from
  const bool list_;
  const bool named_;
  const std::size_t shotCount_;
  const std::vector<double>& velocitiesFps_;
  std::optional<double> TableRequest::* velocityField_;
};

// A refusal of the core in the units of the command line, with the hint
// of a diameter that reads as millimetres.
std::string Refusal(const nbl::InputError& error, Units units) {
  return ErrorInUnits(error, units) + MetricHint(error, units);
}

// Writes the chart to standard output (`out`).
bool WriteChartOut(const ChartLines& lines, std::ostream& out, std::ostream& err) {
  OutputText text(&out);
  if (const std::optional<nbl::InputError> error = WriteSvgChart(text, lines)) {
    err << "nbl-table: " << error->message << '\n';
    return false;
  }
  text.Flush();
  if (!text.Failed()) return true;
  if (text.FailureErrno() != EPIPE) {
    err << "nbl-table: cannot write the chart to standard output" << Reason(text.FailureErrno())
        << '\n';
  }
  return false;
}

// Writes the chart to `path` ("-": standard output); on failure says why
// on `err`.
bool WriteChartFile(const std::string& path, const ChartLines& lines, std::ostream& out,
                    std::ostream& err) {
  if (path == "-") return WriteChartOut(lines, out, err);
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

// The chart's lines: one per obliquity of the command line's run, or one
// per shot at the first obliquity. Requires: every run prepared before.
ChartLines LinesOf(const Runs& runs, const PreparedTables& first) {
  if (!runs.Shots()) return ObliquityLines(first);
  ChartLines lines;
  lines.units = first.Request().units;
  lines.shots = true;
  ShotAtHand hand;
  for (std::size_t index = 0; index < runs.ShotCount(); ++index) {
    const nbl::Result<PreparedTables> run =
        PreparedTables::Prepare(runs.RequestOfShot(index, hand));
    lines.lines.push_back(
        {.run = run.value().Runs().front(), .shot = runs.LegendName(index, hand)});
  }
  lines.table = [&runs, tableHand = ShotAtHand()](
                    std::size_t index) mutable -> nbl::Result<nbl::Table> {
    const nbl::Result<PreparedTables> run =
        PreparedTables::Prepare(runs.RequestOfShot(index, tableHand));
    if (!run.ok()) return run.error();
    return run.value().ComputeTable(0);
  };
  return lines;
}

// How the tables' writing ended: a reader that went away (a closed pipe)
// ends the run quietly, as it ends any other program that writes to it.
TableRunOutcome Finished(OutputText& text, std::string_view where, std::ostream& err) {
  text.Flush();
  if (!text.Failed()) return TableRunOutcome::kWritten;
  if (text.FailureErrno() == EPIPE) return TableRunOutcome::kOutputClosed;
  err << "nbl-table: cannot write the tables to " << where << Reason(text.FailureErrno())
      << '\n';
  return TableRunOutcome::kCannotWrite;
}

// A run written whole ends with its note, unless --quiet: after the
// output, so that it is the last line a reader at a terminal sees, and
// never after an error.
TableRunOutcome Noted(TableRunOutcome outcome, const CommandLine& commandLine,
                      const DataNote& note, std::ostream& err) {
  if (outcome == TableRunOutcome::kWritten && !commandLine.quiet) {
    err << note.Line(commandLine.request.units);
  }
  return outcome;
}

// The plates the inverse tries at each obliquity, for sharing out the work.
constexpr std::size_t kGridPlates = 6000;

// The rows of a part of a long table, and the least parts that one batch
// of the ordered output takes: about 3,000 rows a batch, so that the
// 30,005 rows of five obliquities make ten batches, while a run of
// millions of rows does not hand over a batch every 1,000 rows (measured:
// batches of one part made the 4.8-million-row CSV a third slower).
constexpr std::size_t kRowsPerCutPart = 1024;
constexpr std::size_t kLeastPartsPerBatch = 3;

// Writes the inverse of every run, one run a piece.
std::optional<nbl::InputError> WritePerforations(const CommandLine& commandLine,
                                                 const Runs& runs, DataNote& note,
                                                 PieceWorkers* workers, OutputText& text) {
  const PerforationWriter writer(commandLine.format, commandLine.request.units, runs.Shots(),
                                 runs.Named(), runs.Velocities());
  writer.Start(text);
  const MakePieces makeRuns = [&writer, &runs, &note](std::size_t first, std::size_t end,
                                                      OutputText& piece)
      -> std::optional<nbl::InputError> {
    ShotAtHand hand;
    for (std::size_t index = first; index < end && !piece.Failed(); ++index) {
      const nbl::Result<PerforationSet> set = ComputePerforation(runs.RequestOf(index, hand));
      if (!set.ok()) return set.error();
      note.Add(set.value().request.nose, ExtrapolatedInPerforation(set.value()),
               runs.RowOf(index, hand), runs.ShotCount());
      const std::optional<ShotLabel> label = runs.LabelOf(index, hand);
      writer.Run(set.value(), label ? &*label : nullptr, piece, index == 0);
    }
    return std::nullopt;
  };
  const std::size_t rowsPerRun = commandLine.request.obliquitiesDeg.size() * kGridPlates;
  std::optional<nbl::InputError> error =
      WritePiecesInOrder(runs.Count(), rowsPerRun, makeRuns, text, 1, 0, workers);
  if (!error) writer.End(text);
  return error;
}

// The pieces of the tables of every run, in order: a part of the table
// of one obliquity of one run. A long table is cut into parts of about a
// batch, so that its rows are shared out on threads and no more than a
// part of it is held at once.
class TablePieces {
 public:
  TablePieces(const TableWriter& writer, const Runs& runs, const PreparedTables& first)
      : writer_(writer),
        runs_(runs),
        first_(first),
        tablesPerRun_(first.TableCount()),
        partsPerTable_(first.PartsPerTable()),
        piecesPerRun_(tablesPerRun_ * partsPerTable_) {}

  // The pieces of each shot's runs, one after another.
  [[nodiscard]] std::size_t PiecesPerShot() const {
    return runs_.VelocityCount() * piecesPerRun_;
  }
  [[nodiscard]] std::size_t Count() const { return runs_.Count() * piecesPerRun_; }
  // The rows of a piece, and what making one costs in rows: each run but
  // a lone one is prepared again, at each obliquity, the work shared by
  // its pieces.
  [[nodiscard]] std::size_t RowsPerPiece() const {
    return (first_.RowsPerTable() + partsPerTable_ - 1) / partsPerTable_;
  }
  [[nodiscard]] std::size_t WorkPerPiece() const {
    return RowsPerPiece() +
           (runs_.Count() > 1 ? kRowsPerShotPrepared * tablesPerRun_ / piecesPerRun_ : 0);
  }

  // Makes pieces firstPiece .. end - 1 into `piece`, their note into
  // `note`, the shots read from `hand`.
  std::optional<nbl::InputError> Make(std::size_t firstPiece, std::size_t end, OutputText& piece,
                                      DataNote& note, ShotAtHand& hand) const {
    // The run of the pieces at hand: prepared again for each shot and
    // velocity, in the room of the one before.
    const std::size_t rowsPerPart = writer_.Cuts() ? kRowsPerCutPart : 0;
    TableRequest request;
    PreparedTables preparedRun;
    std::size_t preparedIndex = std::numeric_limits<std::size_t>::max();
    for (std::size_t index = firstPiece; index < end && !piece.Failed(); ++index) {
      const std::size_t runIndex = index / piecesPerRun_;
      const std::size_t tableIndex = index % piecesPerRun_ / partsPerTable_;
      const std::size_t part = index % partsPerTable_;
      if (runs_.Count() > 1 && runIndex != preparedIndex) {
        runs_.RequestInto(runIndex, hand, request);
        if (std::optional<nbl::InputError> error =
                preparedRun.PrepareAgain(request, rowsPerPart, &first_)) {
          return error;
        }
        preparedIndex = runIndex;
      }
      const PreparedTables& run = runs_.Count() > 1 ? preparedRun : first_;
      const std::optional<ShotLabel> label = runs_.LabelOf(runIndex, hand);
      const ShotLabel* shot = label ? &*label : nullptr;
      if (tableIndex == 0 && part == 0) {
        if (runs_.FirstOfShot(runIndex)) {
          note.Add(run.Request().nose, ExtrapolatedInTables(run), runs_.RowOf(runIndex, hand),
                   runs_.ShotCount());
        }
        writer_.RunStart(run, shot, piece, runIndex == 0);
      }
      const nbl::Result<nbl::Table> table = run.ComputeTablePart(tableIndex, part);
      if (!table.ok()) return table.error();
      writer_.Table(run, shot, tableIndex, table.value(), piece, part > 0);
      if (tableIndex + 1 == tablesPerRun_ && part + 1 == partsPerTable_) writer_.RunEnd(piece);
    }
    return std::nullopt;
  }

 private:
  const TableWriter& writer_;
  const Runs& runs_;
  const PreparedTables& first_;
  const std::size_t tablesPerRun_;
  const std::size_t partsPerTable_;
  const std::size_t piecesPerRun_;
};

// Writes the tables of every run, one table a piece, in order: the output
// made ahead of them first, when the list's reading made some.
std::optional<nbl::InputError> WriteTables(const CommandLine& commandLine, const Runs& runs,
                                           const PreparedTables& first,
                                           const std::vector<MadeAhead>& ahead, DataNote& note,
                                           PieceWorkers* workers, OutputText& text) {
  const TableWriter writer(commandLine.format, commandLine.request, runs.Shots(), runs.Named(),
                           runs.Velocities());
  const TablePieces pieces(writer, runs, first);
  writer.Start(text);
  // The pieces of the shots made ahead.
  std::size_t madePieces = 0;
  for (const MadeAhead& made : ahead) {
    text.Append(made.text);
    note.Add(*made.note);
    madePieces = made.end * pieces.PiecesPerShot();
  }
  // The note of a batch is gathered apart and added once, so that the
  // threads do not take turns at the run's note for every shot.
  const MakePieces makeTables = [&](std::size_t firstPiece, std::size_t end,
                                    OutputText& piece) -> std::optional<nbl::InputError> {
    DataNote batchNote;
    ShotAtHand hand;
    std::optional<nbl::InputError> error =
        pieces.Make(madePieces + firstPiece, madePieces + end, piece, batchNote, hand);
    note.Add(batchNote);
    return error;
  };
  std::optional<nbl::InputError> error =
      text.Failed() ? std::nullopt
                    : WritePiecesInOrder(pieces.Count() - madePieces, pieces.RowsPerPiece(),
                                         makeTables, text, kLeastPartsPerBatch,
                                         pieces.WorkPerPiece(), workers);
  if (!error) writer.End(text);
  return error;
}

// Output of a list's shots made ahead as it is read: for tables of a few
// rows a shot (a list of guns at a plate or two, say), where reading and
// preparing each shot again would cost more than its rows. Not for long
// tables, nor for the inverse: there the rows' work is most of it, and
// their output too large to hold.
constexpr std::size_t kMostRowsAheadPerShot = 64;
// The most bytes made ahead, held until every row is checked.
constexpr std::size_t kMostBytesAhead = std::size_t{4} << 20;

// The output made ahead for the command line's list, or nothing when it
// is not made ahead. Its maker reads `commandLine`.
std::optional<ShotsAhead> AheadFor(const CommandLine& commandLine) {
  const TableRequest& request = commandLine.request;
  if (request.perforatedByFps || (commandLine.plotPath == "-" && !commandLine.outputPath)) {
    return std::nullopt;
  }
  const std::size_t velocities = std::max<std::size_t>(1, commandLine.velocitiesFps.size());
  std::size_t plates = request.platesCal.size() + request.platesIn.size();
  if (!GivesPlates(request)) {
    // About the range's plates; a range the core will refuse is not made
    // ahead (nor a step of NaN, which no comparison holds).
    const nbl::ThicknessRange& range = request.range;
    const double steps = (range.toCal - range.fromCal) / range.stepCal;
    if (!(steps >= 0 && steps < kMostRowsAheadPerShot)) return std::nullopt;
    plates = static_cast<std::size_t>(steps) + 2;
  }
  const std::size_t rowsPerShot = velocities * request.obliquitiesDeg.size() * plates;
  if (rowsPerShot > kMostRowsAheadPerShot) return std::nullopt;
  ShotsAhead ahead;
  ahead.mostBytes = kMostBytesAhead;
  // A shot is prepared (and so checked) again for each velocity.
  ahead.workPerShot = velocities * kRowsPerShotPrepared + rowsPerShot;
  ahead.make = [&commandLine](std::size_t first, std::span<const ListedShot> shots,
                              const ShotListShape& shape, OutputText& text, DataNote& note) {
    const Runs runs(commandLine.request, shape, commandLine.velocitiesFps);
    ShotAtHand hand;
    hand.given = shots;
    hand.givenFirst = first;
    // The batch's first run stands for the list's first: a list's runs
    // share the range, and the pieces of every run are alike.
    const nbl::Result<PreparedTables> batchFirst =
        PreparedTables::Prepare(runs.RequestOf(first * runs.VelocityCount(), hand));
    if (!batchFirst.ok()) return false;
    const TableWriter writer(commandLine.format, commandLine.request, runs.Shots(), runs.Named(),
                             runs.Velocities());
    const TablePieces pieces(writer, runs, batchFirst.value());
    const std::size_t perShot = pieces.PiecesPerShot();
    return !pieces.Make(first * perShot, (first + shots.size()) * perShot, text, note, hand);
  };
  return ahead;
}

// The check of every shot as a whole (the core's checks of its values
// together, with the command line's), made as the list's rows are read:
// the line of a bad shot.
ShotCheck WholeShotCheck(const TableRequest& request) {
  return [&request](const ListedShot& shot) -> std::optional<std::string> {
    const std::optional<nbl::InputError> error = PreparedTables::Check(request, shot.values);
    if (!error) return std::nullopt;
    return "row " + std::to_string(shot.row) + ": " + Refusal(*error, request.units);
  };
}

// A list file this long (some 500 to 1,500 shots) is read and its output
// made on workers started before it is read, while it is read: by the
// time its rows are found they are running.
constexpr std::uintmax_t kLeastBytesOfLongList = 16 << 10;

// Whether `path` names a file of a long list. Not standard input: its
// length is not known before it is read.
bool LongListFile(const std::string& path) {
  if (path == "-") return false;
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(path, error);
  return !error && bytes >= kLeastBytesOfLongList;
}

// Reads the list of shots the command line names; on a fault, writes
// every line of it on `err`.
std::optional<ShotRowsRead> ReadShots(const CommandLine& commandLine, PieceWorkers* workers,
                                      std::istream* in, std::ostream& err) {
  const std::string& path = *commandLine.shotsPath;
  const TableRequest& request = commandLine.request;
  const std::optional<ShotsAhead> ahead = AheadFor(commandLine);
  const std::string where = path == "-" ? "--shots -" : "--shots '" + path + "'";
  const auto faults = [&err, &where](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) err << "nbl-table: " << where << ": " << line << '\n';
    return std::nullopt;
  };
  const auto readFrom = [&](std::istream& list) -> std::optional<ShotRowsRead> {
    ShotRowsRead read =
        ReadShotRows(list, request.units, WholeShotCheck(request), ahead ? &*ahead : nullptr,
                     workers);
    if (!read.faults.empty()) return faults(read.faults);
    return read;
  };
  if (path == "-") {
    if (in == nullptr) return faults({"no standard input to read (accepted: a file name)"});
    return readFrom(*in);
  }
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    return faults({"cannot be read: " + std::string(std::strerror(EISDIR))});
  }
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return faults({"cannot be read" + Reason(errno) + " (accepted: a readable file)"});
  }
  return readFrom(file);
}

// Where the tables go: standard output, the file of --output, or nowhere
// when the chart takes standard output and no --output is given.
class TablesOutput {
 public:
  // Opens the file of --output; on failure says why on `err`.
  bool Open(const CommandLine& commandLine, std::ostream& out, std::ostream& err) {
    const std::optional<std::string>& path = commandLine.outputPath;
    if (!path || *path == "-") {
      if (!path && commandLine.plotPath == "-") return true;
      stream_ = &out;
      return true;
    }
    where_ = "'" + *path + "'";
    errno = 0;
    file_.open(*path, std::ios::binary | std::ios::trunc);
    if (file_) {
      stream_ = &file_;
      return true;
    }
    err << "nbl-table: cannot write the tables to " << where_ << Reason(errno) << '\n';
    return false;
  }
  // Null when the tables are not written.
  [[nodiscard]] std::ostream* Stream() const { return stream_; }
  [[nodiscard]] const std::string& Where() const { return where_; }
  // Closes the file, with any fault the close finds.
  [[nodiscard]] int Close() {
    if (!file_.is_open()) return 0;
    errno = 0;
    file_.close();
    return file_ ? 0 : (errno != 0 ? errno : EIO);
  }

 private:
  std::ofstream file_;
  std::ostream* stream_ = nullptr;
  std::string where_ = "standard output";
};

// The end of a run written to `output`: a file that cannot be closed
// whole is a write that failed.
TableRunOutcome Closed(TableRunOutcome outcome, TablesOutput& output, std::ostream& err) {
  const int reason = output.Close();
  if (outcome != TableRunOutcome::kWritten || reason == 0) return outcome;
  err << "nbl-table: cannot write the tables to " << output.Where() << Reason(reason) << '\n';
  return TableRunOutcome::kCannotWrite;
}

TableRunOutcome Answer(const CommandLine& commandLine, const ShotRowsRead* read,
                       PieceWorkers* workers, std::ostream& out, std::ostream& err) {
  const Units units = commandLine.request.units;
  const bool inverse = commandLine.request.perforatedByFps.has_value();
  const Runs runs(commandLine.request, read != nullptr ? &read->rows : nullptr,
                  inverse ? commandLine.perforatedByFps : commandLine.velocitiesFps,
                  inverse ? &TableRequest::perforatedByFps : &TableRequest::velocityFps);
  if (read != nullptr) {
    for (const std::string& fault : read->shotFaults) {
      err << "nbl-table: --shots: " << fault << '\n';
    }
    if (!read->shotFaults.empty()) return TableRunOutcome::kBadArguments;
  }
  TablesOutput output;
  DataNote note;
  if (inverse) {
    if (!output.Open(commandLine, out, err)) return TableRunOutcome::kCannotWrite;
    OutputText text(output.Stream());
    if (const std::optional<nbl::InputError> error =
            WritePerforations(commandLine, runs, note, workers, text)) {
      return BadArguments(Refusal(*error, units), err);
    }
    return Noted(Closed(Finished(text, output.Where(), err), output, err), commandLine, note, err);
  }
  const std::size_t rowsPerPart =
      TableWriter(commandLine.format, commandLine.request).Cuts() ? kRowsPerCutPart : 0;
  ShotAtHand firstHand;
  const nbl::Result<PreparedTables> first =
      PreparedTables::Prepare(runs.RequestOf(0, firstHand), rowsPerPart);
  if (!first.ok()) return BadArguments(Refusal(first.error(), units), err);
  // The chart comes first, so a chart that cannot be written leaves no
  // half-finished run on standard output.
  if (commandLine.plotPath &&
      !WriteChartFile(*commandLine.plotPath, LinesOf(runs, first.value()), out, err)) {
    return TableRunOutcome::kCannotWrite;
  }
  if (!output.Open(commandLine, out, err)) return TableRunOutcome::kCannotWrite;
  if (output.Stream() == nullptr) return TableRunOutcome::kWritten;
  OutputText text(output.Stream());
  const std::vector<MadeAhead> noneAhead;
  if (const std::optional<nbl::InputError> error =
          WriteTables(commandLine, runs, first.value(), read != nullptr ? read->ahead : noneAhead,
                      note, workers, text)) {
    return BadArguments(error->message, err);
  }
  return Noted(Closed(Finished(text, output.Where(), err), output, err), commandLine, note, err);
}

}  // namespace

TableRunOutcome RunTableCommand(std::span<const std::string_view> arguments, std::ostream& out,
                                std::ostream& err, std::istream* in) {
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  switch (parsed.action) {
    case CommandAction::kHelp: return TableRunOutcome::kHelp;
    case CommandAction::kVersion: return TableRunOutcome::kVersion;
    case CommandAction::kBadArguments: return BadArguments(parsed.error, err);
    case CommandAction::kRun: break;
  }
  const CommandLine& commandLine = parsed.commandLine;
  if (!commandLine.shotsPath) return Answer(commandLine, nullptr, nullptr, out, err);
  std::optional<PieceWorkers> workers;
  if (LongListFile(*commandLine.shotsPath)) workers.emplace();
  const std::optional<ShotRowsRead> shots =
      ReadShots(commandLine, workers ? &*workers : nullptr, in, err);
  if (!shots) return TableRunOutcome::kBadArguments;
  return Answer(commandLine, &*shots, workers ? &*workers : nullptr, out, err);
}
