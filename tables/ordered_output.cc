#include "tables/ordered_output.h"

#include <algorithm>
#include <optional>
#include <vector>

// The web page's module is built without threads.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define NBL_TABLES_THREADS 0
#else
#define NBL_TABLES_THREADS 1
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#endif

#if NBL_TABLES_THREADS

namespace {

// Below this many rows in all (about a millisecond of work, at 100 to 150
// nanoseconds a row), one thread makes the output sooner than others can
// start: a new thread can take as long to begin running.
constexpr std::size_t kRowsForThreads = 8192;
// About this many rows in one batch: enough that handing a batch over
// costs little, few enough that the batches share out evenly.
constexpr std::size_t kRowsPerBatch = 1024;
// At most this many workers: past it, writing is the bottleneck.
constexpr unsigned kMostWorkers = 8;
// Batches cut by their work rather than their rows (shots of a list,
// each prepared) write little for their work: more workers pay, up to
// this many (measured: 14 against 8, 10,000 listed shots 6.43 against
// 6.85 ms; a table of rows 4.40 against 4.26 ms, so not for those).
constexpr unsigned kMostWorkersCutByWork = 14;
// Batches cut by their work rather than their rows (shots of a list,
// each prepared) hold fewer rows, and up to this many times as many of
// them may wait: a worker that finds the window full sleeps, and a
// sleeping thread can take longer to wake than a batch takes to make.
constexpr std::size_t kMostWindowFactor = 4;

class BatchPipeline;

}  // namespace

// The workers wait for a call of WritePiecesInOrder to give them its
// pipeline, make its batches until none is left, and wait for the next.
// They share this with the PieceWorkers that started them: stopped, they
// end on their own, not waited for.
struct PieceWorkers::Shared : std::enable_shared_from_this<PieceWorkers::Shared> {
  // Starts up to `count` more workers. Starting a thread takes long
  // enough that the caller starts two, and each worker two more, so the
  // caller gets on with its own work at once.
  void Spawn(unsigned count);
  void Work();
  // Gives the workers `pipeline`, for at most `most` of them at once.
  void Give(BatchPipeline& pipeline, unsigned most);
  // Takes the pipeline back, once no worker is making its batches.
  void TakeBack();

  std::mutex mutex;
  // Workers wait for a pipeline (or the end); a caller for them to leave
  // it, and at the end for the workers being started.
  std::condition_variable given;
  std::condition_variable left;
  BatchPipeline* pipeline = nullptr;
  std::size_t pipelinesGiven = 0;  // its number, so that each is worked on once
  unsigned most = 0;
  unsigned working = 0;  // on the pipeline
  std::vector<std::thread> workers;
  std::size_t spawned = 0;   // started or being started
  std::size_t spawning = 0;  // being started
  bool stopping = false;
};

namespace {

// The batches, made by the workers and written by the caller in order.
// A batch is made only when it is fewer than `window` ahead of the next
// to write, so at most that many finished texts wait. A worker may start
// late (a new thread takes up to a millisecond to run), so the caller
// makes each batch that is next in order and not yet taken.
class BatchPipeline {
 public:
  // Its batches are made on `workers`, at most `most` of them at once.
  BatchPipeline(std::size_t pieceCount, std::size_t piecesPerBatch, std::size_t window,
                unsigned most, const MakePieces& make, PieceWorkers::Shared& workers)
      : pieceCount_(pieceCount),
        piecesPerBatch_(piecesPerBatch),
        batchCount_((pieceCount + piecesPerBatch - 1) / piecesPerBatch),
        window_(window),
        make_(make),
        slots_(window_),
        workers_(workers) {
    workers_.Give(*this, most);
  }

  ~BatchPipeline() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    space_.notify_all();
    workers_.TakeBack();
  }

  // Writes every batch in order; the first error, after which nothing
  // more is written. The next batch to write, when no worker has taken
  // it yet, is made here, straight into `out`; while it is being made,
  // this thread makes the next not yet taken into its slot, as a worker
  // does, rather than wait.
  std::optional<nbl::InputError> WriteAll(OutputText& out) {
    for (std::size_t batch = 0; batch < batchCount_; ++batch) {
      std::unique_lock<std::mutex> lock(mutex_);
      if (next_ == batch) {
        ++next_;
        lock.unlock();
        const std::optional<nbl::InputError> error = MakeBatch(batch, out);
        if (error) return error;
      } else {
        Slot& slot = slots_[batch % window_];
        while (!slot.finished) {
          if (next_ < batchCount_ && next_ < written_ + window_ && !out.Failed()) {
            const std::size_t other = next_++;
            lock.unlock();
            MakeIntoSlot(other);
            lock.lock();
          } else {
            finished_.wait(lock);
          }
        }
        lock.unlock();
        if (slot.error) return slot.error;
        if (slot.remake) {
          if (std::optional<nbl::InputError> error = MakeBatch(batch, out)) return error;
        } else {
          slot.text.AppendTo(out);
        }
        slot.text.Clear();
        slot.error.reset();
        lock.lock();
        slot.finished = false;
        slot.remake = false;
      }
      if (!lock.owns_lock()) lock.lock();
      ++written_;
      lock.unlock();
      space_.notify_one();
      if (out.Failed()) return std::nullopt;
    }
    return std::nullopt;
  }

 private:
  // A batch's text and how its making ended; the text's room is kept
  // for the batch that uses the slot next.
  struct Slot {
    bool finished = false;
    bool remake = false;  // the worker ran out of memory: the caller makes it
    OutputText text{nullptr};
    std::optional<nbl::InputError> error;
  };

  std::optional<nbl::InputError> MakeBatch(std::size_t batch, OutputText& text) const {
    const std::size_t first = batch * piecesPerBatch_;
    return make_(first, std::min(pieceCount_, first + piecesPerBatch_), text);
  }

  // Makes batches until none is left to make (or the pipeline stops, or
  // memory runs out).
  void MakeBatches() {
    while (true) {
      std::unique_lock<std::mutex> lock(mutex_);
      space_.wait(lock, [this] {
        return stopping_ || next_ >= batchCount_ || next_ < written_ + window_;
      });
      if (stopping_ || next_ >= batchCount_) return;
      const std::size_t batch = next_++;
      lock.unlock();
      // Out of memory, this worker stops, leaving its memory to the others.
      if (!MakeIntoSlot(batch)) return;
    }
  }

  // Makes `batch` into its slot; false when memory ran out, and the
  // caller is to make it again.
  bool MakeIntoSlot(std::size_t batch) {
    Slot& slot = slots_[batch % window_];
    bool outOfMemory = false;
    try {
      slot.error = MakeBatch(batch, slot.text);
    } catch (const std::bad_alloc&) {
      // Under a bound on memory.
      slot.text.Clear();
      slot.remake = true;
      outOfMemory = true;
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      slot.finished = true;
    }
    finished_.notify_all();
    return !outOfMemory;
  }

  friend struct PieceWorkers::Shared;

  const std::size_t pieceCount_;
  const std::size_t piecesPerBatch_;
  const std::size_t batchCount_;
  const std::size_t window_;
  const MakePieces& make_;
  std::vector<Slot> slots_;
  PieceWorkers::Shared& workers_;
  std::mutex mutex_;
  // Workers wait for room in the window (or the end); the caller for a
  // finished batch. Apart, so that a finished batch does not wake every
  // worker, nor a written one every waiter.
  std::condition_variable space_;
  std::condition_variable finished_;
  std::size_t next_ = 0;     // the next batch to make
  std::size_t written_ = 0;  // batches written
  bool stopping_ = false;
};

}  // namespace

void PieceWorkers::Shared::Spawn(unsigned count) {
  for (unsigned started = 0; started < count; ++started) {
    std::size_t index = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex);
      if (stopping || spawned == workers.size()) return;
      index = spawned++;
      ++spawning;
    }
    std::thread worker;
    try {
      worker = std::thread([shared = shared_from_this()] { shared->Work(); });
    } catch (const std::system_error&) {
      // No more threads to be had: the workers there are make the batches.
    }
    const bool running = worker.joinable();
    {
      const std::lock_guard<std::mutex> lock(mutex);
      if (!running) spawned = workers.size();
      workers[index] = std::move(worker);
      --spawning;
    }
    left.notify_all();
    if (!running) return;
  }
}

void PieceWorkers::Shared::Work() {
  Spawn(2);
  std::size_t seen = 0;  // the pipelines worked on
  std::unique_lock<std::mutex> lock(mutex);
  while (true) {
    given.wait(lock, [this, seen] {
      return stopping || (pipeline != nullptr && pipelinesGiven != seen && working < most);
    });
    if (stopping) return;
    seen = pipelinesGiven;
    BatchPipeline& at = *pipeline;
    ++working;
    lock.unlock();
    at.MakeBatches();
    lock.lock();
    --working;
    left.notify_all();
  }
}

void PieceWorkers::Shared::Give(BatchPipeline& handed, unsigned mostWorking) {
  {
    const std::lock_guard<std::mutex> lock(mutex);
    pipeline = &handed;
    ++pipelinesGiven;
    most = mostWorking;
  }
  given.notify_all();
}

void PieceWorkers::Shared::TakeBack() {
  std::unique_lock<std::mutex> lock(mutex);
  pipeline = nullptr;
  left.wait(lock, [this] { return working == 0; });
}

#else

// Without threads, none is started.
struct PieceWorkers::Shared {};

#endif

#if NBL_TABLES_THREADS
PieceWorkers::PieceWorkers()
    : PieceWorkers(static_cast<unsigned>(
          std::min<std::size_t>(std::thread::hardware_concurrency(), kMostWorkersCutByWork))) {}
#else
PieceWorkers::PieceWorkers() : PieceWorkers(0) {}
#endif

PieceWorkers::PieceWorkers(unsigned count) : shared_(std::make_shared<Shared>()) {
#if NBL_TABLES_THREADS
  shared_->workers.resize(count);
  shared_->Spawn(2);
#else
  (void)count;
#endif
}

// The workers are told to stop, and left to end: waiting for each to wake
// and end took a quarter of a millisecond here, at the end of every run
// (10,000 listed shots, 5.44 against 5.17 ms).
PieceWorkers::~PieceWorkers() {
#if NBL_TABLES_THREADS
  std::unique_lock<std::mutex> lock(shared_->mutex);
  shared_->stopping = true;
  shared_->given.notify_all();
  shared_->left.wait(lock, [this] { return shared_->spawning == 0; });
  for (std::thread& worker : shared_->workers) {
    if (worker.joinable()) worker.detach();
  }
#endif
}

std::optional<nbl::InputError> WritePiecesInOrder(std::size_t pieceCount,
                                                  std::size_t rowsPerPiece,
                                                  const MakePieces& make, OutputText& out,
                                                  std::size_t leastPiecesPerBatch,
                                                  std::size_t workPerPiece,
                                                  PieceWorkers* workers) {
  if (pieceCount == 0) return std::nullopt;
#if NBL_TABLES_THREADS
  rowsPerPiece = std::max<std::size_t>(1, rowsPerPiece);
  workPerPiece = std::max(workPerPiece, rowsPerPiece);
  const std::size_t piecesPerBatch =
      std::max<std::size_t>(leastPiecesPerBatch, kRowsPerBatch / workPerPiece);
  const std::size_t batchCount = (pieceCount + piecesPerBatch - 1) / piecesPerBatch;
  // The caller makes batches too; a worker each for the others.
  const unsigned mostWorkers = workPerPiece > rowsPerPiece ? kMostWorkersCutByWork : kMostWorkers;
  const std::size_t threads =
      workers != nullptr ? workers->shared_->workers.size() : std::thread::hardware_concurrency();
  const auto working =
      static_cast<unsigned>(std::min<std::size_t>({batchCount - 1, threads, mostWorkers}));
  if (pieceCount * workPerPiece >= kRowsForThreads && working >= 1) {
    // The waiting batches hold no more rows than workers + 2 batches of
    // kRowsPerBatch rows would.
    const std::size_t batchRows = piecesPerBatch * rowsPerPiece;
    const std::size_t factor =
        std::clamp<std::size_t>(kRowsPerBatch / batchRows, 1, kMostWindowFactor);
    // Without workers started ahead, as many as the batches take are
    // started now.
    std::optional<PieceWorkers> ownWorkers;
    if (workers == nullptr) ownWorkers.emplace(working);
    PieceWorkers& batchWorkers = workers != nullptr ? *workers : *ownWorkers;
    BatchPipeline pipeline(pieceCount, piecesPerBatch, (working + 2) * factor, working, make,
                           *batchWorkers.shared_);
    return pipeline.WriteAll(out);
  }
#else
  (void)rowsPerPiece;
  (void)leastPiecesPerBatch;
  (void)workPerPiece;
  (void)workers;
#endif
  return make(0, pieceCount, out);
}
