/*
 * Checks the column a console tracks while text and numbers are written, and the bytes it passes
 * on and takes in. ScriptedConsole reads from a string and keeps a transcript, echoed lines
 * included, for comparison. GatheringConsole fills in the base class's hooks over a buffer of
 * chosen size and records each piece that comes out; WriteSampleScreens drives both kinds, so that
 * bytes and columns can be compared. Order matters: gathered text has to come out before a read,
 * and the echo of a typed line counts as output after it.
 */
#include "frame/console.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "frame/number_form.h"
#include "frame/number_output.h"
#include "frame/scripted_console.h"

namespace {

// WriteNumber supplies the blank on each side itself, so labels end without one. The trailing
// blank stays even when the line ends right after the number.
TEST(Console, LabelledValueHasOneBlankEachSide) {
  ScriptedConsole console;
  console.WriteText("Projectile Diameter Used is");
  WriteNumber(console, 3);
  console.WriteLine("inches");
  console.WriteText("Plate Thickness (Calibers):");
  WriteNumberLine(console, 0.5f);
  EXPECT_EQ(console.Transcript(),
            "Projectile Diameter Used is 3 inches\n"
            "Plate Thickness (Calibers): .5 \n");
}

TEST(Console, MoveToColumnWritesBlanksOrEndsTheLineFirst) {
  ScriptedConsole console;
  console.WriteText("T/D=");
  WriteNumber(console, 0.55f);
  // "T/D=" takes 4 characters and " .55 " takes 5, which leaves column 10, so three blanks are
  // written to reach 13.
  console.MoveToColumn(13);
  EXPECT_EQ(console.Column(), 13);
  console.WriteText("-T(Actual)=");
  console.MoveToColumn(13);  // already at 24: continue on the next row
  EXPECT_EQ(console.Column(), 13);
  console.MoveToColumn(13);  // already there: nothing written
  EXPECT_EQ(console.Transcript(),
            "T/D= .55    -T(Actual)=\n"
            "            ");
}

TEST(Console, ColumnWrapsAtEightyAndCountsEchoedLines) {
  ScriptedConsole console("12345\n");
  console.WriteText(std::string(79, 'x'));
  // Columns count from 1 and name the place of the next character: 79 characters leave 80, and the
  // 80th fills the row and wraps to 1.
  EXPECT_EQ(console.Column(), 80);
  console.WriteText("y");
  EXPECT_EQ(console.Column(), 1);
  console.WriteText("z");
  EXPECT_EQ(console.Column(), 2);
  console.WriteText("Prompt: ");
  EXPECT_EQ(console.ReadLine(), "12345");
  EXPECT_EQ(console.Column(), 1);
  console.ClearScreen();
  EXPECT_EQ(console.Column(), 1);
  // The first 80 characters are the x's and the y. The transcript goes straight on with z, so
  // wrapping moves the column but writes no line end.
  EXPECT_EQ(console.Transcript().substr(80), "zPrompt: 12345\n\f");
}

TEST(Console, ColumnCountsOnlyWhatFollowsTheLastLineEndOfAWrite) {
  struct Row {
    const char* name;
    std::string_view before;  // written first, on an empty row
    std::string_view text;
    int column;
  };
  // The rows hold string views, so this text needs a named string that outlives them. Its 85
  // characters fill one row of 80 and leave 5, hence column 6.
  const std::string longRow(85, 'x');
  const Row rows[] = {
      {"no line end adds its length", "abc", "defg", 8},
      {"line end first", "abc", "\nde", 3},
      {"line end last", "abc", "de\n", 1},
      {"line end in the middle", "abcdef", "gh\nijk", 4},
      {"several line ends, the last counts", "", "ab\ncdefg\nhi", 3},
      {"carriage return ends the row too", "abcdef", "xy\rz", 2},
      {"carriage return after a line end", "", "\nabc\rde", 3},
      {"a line end alone", "abcdef", "\n", 1},
      {"empty text keeps the column", "abcdef", "", 7},
      {"a long row wraps past 80", "", longRow, 6},
  };
  for (const Row& row : rows) {
    ScriptedConsole console;
    console.WriteText(row.before);
    console.WriteText(row.text);
    EXPECT_EQ(console.Column(), row.column) << row.name;
    EXPECT_EQ(console.Transcript(), std::string(row.before) + std::string(row.text))
        << row.name;
  }
}

TEST(Console, NumbersAndBlanksMoveTheColumnByTheirLength) {
  ScriptedConsole console;
  // This number takes all the room a number can: 13 characters and the trailing blank make 14,
  // with the minus sign standing where a positive number has its leading blank.
  WriteNumber(console, -1.234567e-38f);
  EXPECT_EQ(console.Column(), 1 + kNumberFormMaxLength);
  console.MoveToColumn(kScreenColumns);
  EXPECT_EQ(console.Column(), kScreenColumns);
  // Starting in the last column, the number runs over the row's edge; it is written unbroken, and
  // only its own line end appears.
  WriteNumberLine(console, 0.5f);
  EXPECT_EQ(console.Column(), 1);
  WriteLabelledLine(console, "T=", 2, "in");
  EXPECT_EQ(console.Transcript(),
            "-1.234567E-38 " + std::string(kScreenColumns - 1 - kNumberFormMaxLength, ' ') +
                " .5 \nT= 2 in\n");
}

// A console that gathers its writes in a buffer of the given size, as the
// real console does for a file or a pipe, and keeps each piece that
// reaches Emit. Its input is a script, read as a ScriptedConsole reads it.
class GatheringConsole final : public Console {
 public:
  GatheringConsole(std::size_t bufferBytes, std::string script)
      : Console(bufferBytes),
        script_(std::move(script)),
        reader_([this](char* buffer, std::size_t capacity) {
          // Copies at most what is left of the script. Once that is used up the count is 0, which
          // the reader takes as the end of input.
          const std::size_t count = std::min(capacity, script_.size() - position_);
          std::memcpy(buffer, script_.data() + position_, count);
          position_ += count;
          return count;
        }) {}

  void SetUpScreen() override {}
  [[nodiscard]] const std::vector<std::string>& Pieces() const { return pieces_; }
  [[nodiscard]] std::string Received() const {
    std::string received;
    for (const std::string& piece : pieces_) received += piece;
    return received;
  }

 protected:
  // Each piece is copied into a string of its own, so it stays as it arrived whatever happens to
  // the buffer afterwards.
  void Emit(std::string_view bytes) override { pieces_.emplace_back(bytes); }
  void EmitClearScreen() override { WriteControl("\f"); }
  std::optional<std::string> ReceiveLine(bool& echoed) override {
    // Reports that the typed line has not been shown yet, so the base class writes the echo and
    // its line end itself, into the gathered output.
    echoed = false;
    return reader_.NextLine();
  }
  std::optional<char> ReceiveKey() override { return reader_.NextByte(); }

 private:
  std::string script_;
  std::size_t position_ = 0;
  std::vector<std::string> pieces_;
  // The reader's callback holds this object's address and uses script_ and position_, so the
  // object must stay where it was built.
  ByteReader reader_;
};

// The same writes and reads on any console: a table's first rows, a long
// text, a cleared screen and an echoed line, then a key.
void WriteSampleScreens(Console& console, std::vector<int>& columns) {
  // Longer than a screen row and than the small buffers tried below. Written from column 1, it
  // wraps once and leaves column 21.
  const std::string longText(100, '#');
  // The widest value, 17.997, fills its field: label, number and blanks take 12 characters and end
  // at column 13, so the move that follows has nothing to write.
  for (const float thicknessCal : {0.001f, 0.55f, 1.65f, 17.997f}) {
    WriteLabelled(console, "T/D=", thicknessCal);
    console.MoveToColumn(13);
    WriteLabelled(console, "-T(Actual)=", 3 * thicknessCal);
    console.MoveToColumn(32);
    console.WriteText("-NBL(Actual)=");
    WriteNumber(console, -1.234567e-38f);
    columns.push_back(console.Column());
    console.WriteLine();
  }
  console.WriteText(longText);
  columns.push_back(console.Column());
  console.ClearScreen();
  console.WriteText("Prompt: ");
  (void)console.ReadLine();
  columns.push_back(console.Column());
  WriteNumberLine(console, 1e7f);
  console.WriteText("Key? ");
  (void)console.ReadKey();
}

TEST(GatheredOutput, ArrivesWholeAndInOrderInPiecesNoLargerThanTheBuffer) {
  const std::string script = "typed line\nK";
  ScriptedConsole scripted(script);
  std::vector<int> scriptedColumns;
  WriteSampleScreens(scripted, scriptedColumns);
  // Smaller than a number's room, just above it, and larger than all.
  for (const std::size_t bufferBytes : {1U, 8U, 16U, 17U, 64U, 65536U}) {
    GatheringConsole gathering(bufferBytes, script);
    std::vector<int> columns;
    WriteSampleScreens(gathering, columns);
    // Complete only because WriteSampleScreens ends with a read, which sends out what is still
    // gathered. A write added after that read would stay in the buffer and be missed here.
    EXPECT_EQ(gathering.Received(), scripted.Transcript()) << bufferBytes;
    EXPECT_EQ(columns, scriptedColumns) << bufferBytes;
    // A write longer than the buffer goes on whole, by itself; the longest
    // here is the long text.
    for (const std::string& piece : gathering.Pieces()) {
      EXPECT_LE(piece.size(), std::max<std::size_t>(bufferBytes, 100))
          << bufferBytes << ": " << piece;
    }
  }
  // A buffer that holds all: one piece before each of the two reads.
  GatheringConsole gathering(65536, script);
  std::vector<int> columns;
  WriteSampleScreens(gathering, columns);
  EXPECT_EQ(gathering.Pieces().size(), 2U);
}

TEST(GatheredOutput, ReachesTheScreenBeforeEachReadAndNotBefore) {
  GatheringConsole console(4096, "1\nY");
  console.WriteText("Thickness? ");
  EXPECT_TRUE(console.Pieces().empty());
  EXPECT_EQ(console.ReadLine(), "1");
  console.WriteText("Again? ");
  // The echo "1\n" is not sent at once; it waits in the buffer and goes out together with the next
  // prompt.
  EXPECT_EQ(console.Pieces(), std::vector<std::string>{"Thickness? "});
  EXPECT_EQ(console.ReadKey(), 'Y');
  EXPECT_EQ(console.Pieces(), (std::vector<std::string>{"Thickness? ", "1\nAgain? "}));
  console.WriteText("End");
  // A read that finds no input still sends the gathered text first, so "End" is received although
  // the read throws.
  EXPECT_THROW((void)console.ReadKey(), InputEnded);
  EXPECT_EQ(console.Received(), "Thickness? 1\nAgain? End");
}

TEST(ScriptedInput, LinesDropOneCarriageReturnAndKeepTheLastUnendedLine) {
  ScriptedConsole console("first\r\n\nthird\r\r\nlast");
  EXPECT_EQ(console.ReadLine(), "first");
  EXPECT_EQ(console.ReadLine(), "");
  EXPECT_EQ(console.ReadLine(), "third\r");
  EXPECT_EQ(console.ReadLine(), "last");
  EXPECT_THROW((void)console.ReadLine(), InputEnded);
  // The echo ends every line with "\n", even the last one, which had no line end in the script. Of
  // the two carriage returns after "third", one is kept.
  EXPECT_EQ(console.Transcript(), "first\n\nthird\r\nlast\n");
}

TEST(ScriptedInput, KeysAreSingleBytesIncludingLineEnds) {
  // The length is given because a string built from the bare literal would stop at the zero byte.
  ScriptedConsole console(std::string("y\n\0", 3));
  EXPECT_EQ(console.ReadKey(), 'y');
  EXPECT_EQ(console.ReadKey(), '\n');
  EXPECT_EQ(console.ReadKey(), '\0');
  EXPECT_THROW((void)console.ReadKey(), InputEnded);
  // Keys are not echoed, unlike lines.
  EXPECT_EQ(console.Transcript(), "");
}

TEST(ScriptedInput, LongLinesAndBinaryBytesArriveWhole) {
  // About a million characters. The zero byte must not cut the line short, nor 0xff, which is -1
  // as a signed char, pass for the end of input.
  std::string line(1 << 20, '7');
  line[10] = '\0';
  line[11] = '\xff';
  ScriptedConsole console(line + "\nnext\n");
  EXPECT_EQ(console.ReadLine(), line);
  EXPECT_EQ(console.ReadLine(), "next");
}

}  // namespace
