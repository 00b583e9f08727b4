#include "frame/console.h"

#include <string>

#include <gtest/gtest.h>

#include "frame/scripted_console.h"

namespace {

TEST(Console, LabelledValueHasOneBlankEachSide) {
  ScriptedConsole console;
  console.WriteText("Projectile Diameter Used is");
  console.WriteNumber(3);
  console.WriteLine("inches");
  console.WriteText("Plate Thickness (Calibers):");
  console.WriteNumberLine(0.5f);
  EXPECT_EQ(console.Transcript(),
            "Projectile Diameter Used is 3 inches\n"
            "Plate Thickness (Calibers): .5 \n");
}

TEST(Console, MoveToColumnWritesBlanksOrEndsTheLineFirst) {
  ScriptedConsole console;
  console.WriteText("T/D=");
  console.WriteNumber(0.55f);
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
  EXPECT_EQ(console.Transcript().substr(80), "zPrompt: 12345\n\f");
}

TEST(ScriptedInput, LinesDropOneCarriageReturnAndKeepTheLastUnendedLine) {
  ScriptedConsole console("first\r\n\nthird\r\r\nlast");
  EXPECT_EQ(console.ReadLine(), "first");
  EXPECT_EQ(console.ReadLine(), "");
  EXPECT_EQ(console.ReadLine(), "third\r");
  EXPECT_EQ(console.ReadLine(), "last");
  EXPECT_THROW((void)console.ReadLine(), InputEnded);
  EXPECT_EQ(console.Transcript(), "first\n\nthird\r\nlast\n");
}

TEST(ScriptedInput, KeysAreSingleBytesIncludingLineEnds) {
  ScriptedConsole console(std::string("y\n\0", 3));
  EXPECT_EQ(console.ReadKey(), 'y');
  EXPECT_EQ(console.ReadKey(), '\n');
  EXPECT_EQ(console.ReadKey(), '\0');
  EXPECT_THROW((void)console.ReadKey(), InputEnded);
  EXPECT_EQ(console.Transcript(), "");
}

TEST(ScriptedInput, LongLinesAndBinaryBytesArriveWhole) {
  std::string line(1 << 20, '7');
  line[10] = '\0';
  line[11] = '\xff';
  ScriptedConsole console(line + "\nnext\n");
  EXPECT_EQ(console.ReadLine(), line);
  EXPECT_EQ(console.ReadLine(), "next");
}

}  // namespace
