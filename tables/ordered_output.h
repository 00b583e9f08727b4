// The output made in pieces and written in order: a table or a shot is a
// piece, and pieces next to each other are made in batches. With enough
// work to pay for them, the batches are made on worker threads, each into
// a text of its own, while this thread writes the finished ones in order,
// so the bytes are those of one thread making every piece; a few batches
// at most are finished and waiting at any time, which bounds the memory.
// Without threads (a small output, one processor, or a build for the web
// page), every piece is made straight into the output.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "core/nbl_core.h"
#include "tables/output_text.h"

// Whether pieces may be made on worker threads: not in the web page's
// module, which is built without them.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kPiecesOnThreads = false;
#else
inline constexpr bool kPiecesOnThreads = true;
#endif

// About what preparing one shot costs, in rows of a table: the core
// checks its values and derives the run's (about a microsecond, where a
// row takes about a tenth of one).
inline constexpr std::size_t kRowsPerShotPrepared = 10;

// Makes pieces first .. end - 1 into `text`; the error of a piece that
// cannot be computed. Called from several threads at once, for different
// pieces; it should stop early once text.Failed().
using MakePieces =
    std::function<std::optional<nbl::InputError>(std::size_t first, std::size_t end,
                                                 OutputText& text)>;

class PieceWorkers;

// Makes pieces 0 .. pieceCount - 1, each of about `rowsPerPiece` rows, and
// writes them to `out` in order. A batch holds at least
// `leastPiecesPerBatch` pieces. `workPerPiece`, when more than the rows,
// is what making a piece costs in rows' worth of work (a piece that
// prepares a shot first, say): the batches are cut by the work, so that
// they share out evenly, and as many are let wait as hold about the
// rows the batches of rows alone would. Stops at the first failed write
// to `out` (out.Failed()) or the first error, which it returns; what was
// made before it is written. With `workers`, its batches are made on
// them.
[[nodiscard]] std::optional<nbl::InputError> WritePiecesInOrder(
    std::size_t pieceCount, std::size_t rowsPerPiece, const MakePieces& make, OutputText& out,
    std::size_t leastPiecesPerBatch = 1, std::size_t workPerPiece = 0,
    PieceWorkers* workers = nullptr);

// The worker threads that make the batches of WritePiecesInOrder: its
// own, started for the call, or started ahead of it by a run that knows
// early that it will make many pieces (a long list of shots, before it
// is read), since a new thread takes up to a millisecond to run here;
// those wait, and serve one call at a time. The caller's thread starts
// two, each of them two more, and so on. Stopped (the destructor), they
// are left to end on their own, not waited for; they share nothing with
// the caller by then. Without threads (the web page's module) there are
// none, and the pieces are made as without them.
class PieceWorkers {
 public:
  // Starts as many as WritePiecesInOrder uses at most on this machine,
  // or `count`.
  PieceWorkers();
  explicit PieceWorkers(unsigned count);
  ~PieceWorkers();
  PieceWorkers(const PieceWorkers&) = delete;
  PieceWorkers& operator=(const PieceWorkers&) = delete;

  // What the workers and the call given them share.
  struct Shared;

 private:
  friend std::optional<nbl::InputError> WritePiecesInOrder(std::size_t, std::size_t,
                                                           const MakePieces&, OutputText&,
                                                           std::size_t, std::size_t,
                                                           PieceWorkers*);
  std::shared_ptr<Shared> shared_;
};
