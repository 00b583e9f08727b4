#include "tables/output_text.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// A block's bytes, left uninitialised.
std::unique_ptr<char[]> UninitialisedBlock() {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
  return std::make_unique_for_overwrite<char[]>(OutputText::kBlockBytes);
#else
  // The web page's library has no make_unique_for_overwrite yet.
  return std::unique_ptr<char[]>(new char[OutputText::kBlockBytes]);
#endif
}

}  // namespace

OutputText::OutputText(std::ostream* sink) : sink_(sink) {}

void OutputText::Append(std::string_view text) {
  // A long text (a piece made on another thread) goes on as it is.
  if (sink_ != nullptr && text.size() >= kBlockBytes) {
    PassOn();
    Write(text);
    return;
  }
  while (!text.empty()) {
    const std::size_t room = static_cast<std::size_t>(limit_ - end_);
    if (room >= text.size()) {
      std::memcpy(end_, text.data(), text.size());
      end_ += text.size();
      return;
    }
    if (room > 0) std::memcpy(end_, text.data(), room);
    end_ += room;
    text.remove_prefix(room);
    MakeRoom(1);
  }
}

void OutputText::StartBlock() {
  if (spare_.empty()) {
    block_.bytes = UninitialisedBlock();
  } else {
    block_ = std::move(spare_.back());
    spare_.pop_back();
  }
  end_ = block_.bytes.get();
  limit_ = end_ + kBlockBytes;
}

void OutputText::MakeRoom([[maybe_unused]] std::size_t count) {
  assert(count <= kBlockBytes);
  if (!block_.bytes) {
    StartBlock();
    return;
  }
  if (sink_ != nullptr) {
    PassOn();
    return;
  }
  // Kept text: the block is put aside as it stands, and a new one begun.
  block_.used = HeldInBlock().size();
  filled_.push_back(std::move(block_));
  StartBlock();
}

void OutputText::Clear() {
  for (Block& block : filled_) spare_.push_back(std::move(block));
  filled_.clear();
  end_ = block_.bytes.get();
}

void OutputText::AppendTo(OutputText& other) const {
  if (other.sink_ == nullptr) {
    for (const Block& block : filled_) other.Append({block.bytes.get(), block.used});
    other.Append(HeldInBlock());
    return;
  }
  // Filled blocks go on to the sink as they are, without a copy.
  for (const Block& block : filled_) {
    other.PassOn();
    other.Write({block.bytes.get(), block.used});
  }
  other.Append(HeldInBlock());
}

std::string OutputText::Text() const {
  std::string text;
  for (const Block& block : filled_) text.append(block.bytes.get(), block.used);
  text.append(HeldInBlock());
  return text;
}

void OutputText::PassOn() {
  const std::string_view held = HeldInBlock();
  end_ = block_.bytes.get();
  Write(held);
}

void OutputText::Write(std::string_view text) {
  if (failed_ || text.empty()) return;
  errno = 0;
  sink_->write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!*sink_) {
    failed_ = true;
    failureErrno_ = errno;
  }
}

void OutputText::Flush() {
  if (sink_ == nullptr) return;
  PassOn();
  if (failed_) return;
  errno = 0;
  sink_->flush();
  if (!*sink_) {
    failed_ = true;
    failureErrno_ = errno;
  }
}
