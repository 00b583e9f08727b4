// The tables written as they are computed: the output reaches the stream
// in blocks while the run goes on, a large run (made on several threads)
// gives the bytes of its obliquities run one by one, and a write that
// fails stops the run at once, quietly when the reader went away.
#include <algorithm>
#include <cerrno>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tables/output_text.h"
#include "tables/table_command.h"
#include "tests/tables/test_support.h"

namespace {

using nbl_table_test::RunTable;

// A stream's buffer that keeps what it is given, notes the largest single
// write, and fails every write after `failAfter` bytes with `failure` in
// errno.
class RecordingBuffer : public std::streambuf {
 public:
  explicit RecordingBuffer(std::size_t failAfter = std::string::npos, int failure = 0)
      : failAfter_(failAfter), failure_(failure) {}

  std::string text;
  std::size_t largestWrite = 0;
  int failedWrites = 0;

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    const auto size = static_cast<std::size_t>(count);
    largestWrite = std::max(largestWrite, size);
    if (text.size() + size > failAfter_) {
      ++failedWrites;
      errno = failure_;
      return 0;
    }
    text.append(data, size);
    return count;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    return xsputn(&one, 1) == 1 ? c : traits_type::eof();
  }

 private:
  const std::size_t failAfter_;
  const int failure_;
};

struct StreamRun {
  TableRunOutcome outcome = TableRunOutcome::kWritten;
  std::string err;
};

StreamRun RunInto(std::streambuf& buffer, const std::vector<std::string>& arguments) {
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::ostream out(&buffer);
  std::ostringstream err;
  StreamRun run;
  run.outcome = RunTableCommand(views, out, err);
  run.err = err.str();
  return run;
}

// 30,005 rows: enough for the threads.
std::vector<std::string> FiveObliquities(const char* format) {
  return {"--thickness", "0:6:0.001", "--obliquity", "0,20,40,60,80", "--format", format};
}

TEST(Streaming, TheOutputArrivesInBlocks) {
  RecordingBuffer buffer;
  const StreamRun run = RunInto(buffer, FiveObliquities("csv"));
  ASSERT_EQ(run.outcome, TableRunOutcome::kWritten) << run.err;
  EXPECT_GT(buffer.text.size(), 8 * OutputText::kBlockBytes);
  EXPECT_LE(buffer.largestWrite, OutputText::kBlockBytes);
}

// Every piece of each form, made on several threads, against the same
// pieces made one obliquity at a time by one thread.
TEST(Streaming, ALargeRunIsItsObliquitiesRunOneByOne) {
  const char* const obliquities[] = {"0", "20", "40", "60", "80"};
  for (const char* format : {"csv", "text", "json"}) {
    const nbl_table_test::TableRun whole = RunTable(FiveObliquities(format));
    ASSERT_EQ(whole.outcome, TableRunOutcome::kWritten) << whole.err;
    std::string joined;
    std::string jsonRows;
    for (std::size_t index = 0; index < std::size(obliquities); ++index) {
      const nbl_table_test::TableRun one = RunTable(
          {"--thickness", "0:6:0.001", "--obliquity", obliquities[index], "--format", format});
      ASSERT_EQ(one.outcome, TableRunOutcome::kWritten) << one.err;
      const std::string_view text = one.out;
      if (std::string_view(format) == "json") {
        // The rows between the array's brackets.
        const std::size_t start = text.find("\"rows\": [") + 9;
        const std::size_t end = text.rfind("\n  ]");
        jsonRows += (index > 0 ? "," : "") + std::string(text.substr(start, end - start));
        continue;
      }
      // CSV's header and the text form's inputs (up to the blank line
      // before the first obliquity) come once.
      const std::size_t afterInputs =
          std::string_view(format) == "text" ? text.find("\n\n") + 1 : text.find('\n') + 1;
      joined += std::string(index == 0 ? text : text.substr(afterInputs));
    }
    if (std::string_view(format) == "json") {
      const std::size_t start = whole.out.find("\"rows\": [") + 9;
      const std::size_t end = whole.out.rfind("\n  ]");
      EXPECT_TRUE(whole.out.substr(start, end - start) == jsonRows) << format;
    } else {
      EXPECT_TRUE(whole.out == joined) << format;
    }
  }
}

TEST(Streaming, AFailedWriteStopsTheRunAtOnce) {
  const struct {
    const char* name;
    int failure;
    TableRunOutcome outcome;
    std::string err;
  } cases[] = {
      {"full disk", ENOSPC, TableRunOutcome::kCannotWrite,
       "nbl-table: cannot write the tables to standard output: No space left on device\n"},
      {"closed pipe", EPIPE, TableRunOutcome::kOutputClosed, ""},
      {"reason unknown", 0, TableRunOutcome::kCannotWrite,
       "nbl-table: cannot write the tables to standard output\n"},
  };
  for (const auto& c : cases) {
    RecordingBuffer buffer(3 * OutputText::kBlockBytes, c.failure);
    const StreamRun run = RunInto(buffer, FiveObliquities("json"));
    EXPECT_EQ(run.outcome, c.outcome) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(buffer.failedWrites, 1) << c.name;
  }
}

}  // namespace
