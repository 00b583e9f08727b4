// Pieces made in batches and written in order: the same bytes whichever
// threads make them, on workers started ahead as on the call's own, and
// the workers started ahead do make batches, call after call.
#include "tables/ordered_output.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Piece i is the line "piece i".
std::string LinesOfPieces(std::size_t count) {
  std::string text;
  for (std::size_t piece = 0; piece < count; ++piece) text += "piece " + std::to_string(piece) + "\n";
  return text;
}

MakePieces LineMaker() {
  return [](std::size_t first, std::size_t end, OutputText& text) -> std::optional<nbl::InputError> {
    for (std::size_t piece = first; piece < end; ++piece) text << "piece " << std::to_string(piece) << '\n';
    return std::nullopt;
  };
}

std::string Written(std::size_t count, std::size_t rowsPerPiece, const MakePieces& make,
                    PieceWorkers* workers, std::optional<nbl::InputError>& error) {
  std::ostringstream out;
  OutputText text(&out);
  error = WritePiecesInOrder(count, rowsPerPiece, make, text, 1, 0, workers);
  text.Flush();
  return out.str();
}

TEST(OrderedOutput, WorkersStartedAheadWriteThePiecesInOrderCallAfterCall) {
  const struct {
    std::size_t pieces;
    std::size_t rowsPerPiece;
  } cases[] = {
      {1, 1},          // one piece, made by the caller
      {3, 10},         // too little work for threads
      {20000, 1},      // many batches of pieces of a row
      {500, 64},       // batches of a few pieces
      {40000, 3},      // more batches than the workers let wait
  };
  PieceWorkers workers;
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      std::optional<nbl::InputError> error;
      EXPECT_EQ(Written(c.pieces, c.rowsPerPiece, LineMaker(), &workers, error),
                LinesOfPieces(c.pieces))
          << c.pieces << " pieces, round " << round;
      EXPECT_FALSE(error);
    }
  }
}

// An error stops the writing at the batch that has it: what comes before
// it is written, nothing after it; and the workers serve the next call.
TEST(OrderedOutput, AnErrorOnAWorkerStopsTheWritingAtItsBatch) {
  constexpr std::size_t kPieces = 20000;
  constexpr std::size_t kBad = 12345;
  const MakePieces make = [](std::size_t first, std::size_t end,
                             OutputText& text) -> std::optional<nbl::InputError> {
    for (std::size_t piece = first; piece < end; ++piece) {
      if (piece == kBad) {
        nbl::InputError error;
        error.message = "piece 12345 cannot be made";
        return error;
      }
      text << "piece " << std::to_string(piece) << '\n';
    }
    return std::nullopt;
  };
  PieceWorkers workers;
  std::optional<nbl::InputError> error;
  const std::string written = Written(kPieces, 1, make, &workers, error);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message, "piece 12345 cannot be made");
  EXPECT_TRUE(LinesOfPieces(kBad).starts_with(written));
  EXPECT_GE(written.size(), LinesOfPieces(kBad - 1024).size());
  EXPECT_EQ(Written(kPieces, 1, LineMaker(), &workers, error), LinesOfPieces(kPieces));
  EXPECT_FALSE(error);
}

// The workers started ahead make batches: in the first batch the
// caller's thread makes, it waits until a piece has been made on another
// thread (at most ten seconds, after which the test fails).
TEST(OrderedOutput, TheWorkersStartedAheadMakeBatches) {
  PieceWorkers workers;
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex mutex;
  std::condition_variable madeElsewhere;
  bool elsewhere = false;
  bool callerWaited = false;
  const MakePieces make = [&](std::size_t first, std::size_t end,
                              OutputText& text) -> std::optional<nbl::InputError> {
    std::unique_lock<std::mutex> lock(mutex);
    if (std::this_thread::get_id() != caller) {
      elsewhere = true;
      madeElsewhere.notify_all();
    } else if (!callerWaited) {
      callerWaited = true;
      madeElsewhere.wait_for(lock, std::chrono::seconds(10), [&] { return elsewhere; });
    }
    lock.unlock();
    return LineMaker()(first, end, text);
  };
  std::optional<nbl::InputError> error;
  EXPECT_EQ(Written(20000, 1, make, &workers, error), LinesOfPieces(20000));
  EXPECT_TRUE(elsewhere) << "no piece was made on a worker";
}

// Workers stopped while they are still being started end without a
// call given them (a hang here, or a sanitizer's report, is the fault).
TEST(OrderedOutput, WorkersStoppedAtOnceEnd) {
  for (int round = 0; round < 50; ++round) const PieceWorkers workers;
}

}  // namespace
