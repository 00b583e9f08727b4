// The text that nbl-table's writers make, on its way out: a buffer that
// passes its bytes on to a stream in blocks of a fixed size as it fills,
// so a table of any length needs only that much memory; or, without a
// stream, keeps everything in blocks of that size, for a piece of the
// output made on a worker thread and handed on whole. The first write that fails is kept with its
// reason (errno), and from then on everything is dropped, so the caller
// can stop at once. The hot paths write cells straight into the buffer
// (Room, then Commit); the rest append text.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class OutputText {
 public:
  // Bytes passed on in one write: large enough that the writes cost
  // little, small enough to stay in the cache.
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 17;

  // Passes the text on to `sink` in blocks; null: keeps it all.
  explicit OutputText(std::ostream* sink);
  OutputText(const OutputText&) = delete;
  OutputText& operator=(const OutputText&) = delete;

  void Append(std::string_view text);
  void Append(char c) {
    if (end_ == limit_) MakeRoom(1);
    *end_++ = c;
  }

  // At least `count` characters of room at the returned position; the
  // caller writes there and hands the end to Commit. Requires: count at
  // most kBlockBytes.
  [[nodiscard]] char* Room(std::size_t count) {
    if (static_cast<std::size_t>(limit_ - end_) < count) MakeRoom(count);
    return end_;
  }
  void Commit(char* end) { end_ = end; }

  // Passes on what is held (with a sink); then flushes the sink.
  void Flush();

  // Without a sink: forgets the text held, keeping its room for the next.
  void Clear();

  // Without a sink: appends everything held to `other`, in order.
  void AppendTo(OutputText& other) const;
  // Without a sink: everything held, as one text.
  [[nodiscard]] std::string Text() const;

  // A write to the sink failed; errno of that failure (0 when unknown).
  [[nodiscard]] bool Failed() const { return failed_; }
  [[nodiscard]] int FailureErrno() const { return failureErrno_; }

 private:
  void MakeRoom(std::size_t count);
  void StartBlock();
  [[nodiscard]] std::string_view HeldInBlock() const {
    return {block_.bytes.get(), static_cast<std::size_t>(end_ - block_.bytes.get())};
  }
  void PassOn();
  void Write(std::string_view text);

  std::ostream* const sink_;
  // A block of kBlockBytes, left uninitialised: its pages are touched
  // only as they are written.
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0;
  };
  // Without a sink, the blocks filled before the one being written.
  std::vector<Block> filled_;
  std::vector<Block> spare_;  // emptied by Clear
  Block block_;  // being written; allocated at the first write
  char* end_ = nullptr;    // of the text held
  char* limit_ = nullptr;  // of the room
  bool failed_ = false;
  int failureErrno_ = 0;
};

inline OutputText& operator<<(OutputText& out, std::string_view text) {
  out.Append(text);
  return out;
}
inline OutputText& operator<<(OutputText& out, char c) {
  out.Append(c);
  return out;
}
