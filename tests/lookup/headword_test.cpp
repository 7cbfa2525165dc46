// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookup/ioerror.h"
#include "lookup/runlookup.h"
#include "tests/support/casename.h"
#include "tests/support/dictionary.h"
#include "tests/support/ioerror.h"

namespace zefirano {
namespace {

using Lines = std::vector<std::string>;

// A dictionary line with the English and Italian parts that headwordSplit must give for it.
struct SplitCase {
  std::string line;
  std::string english;
  std::string italian;
};

class HeadwordSplit : public ::testing::TestWithParam<SplitCase> {};

// The cut goes at the last equals sign: the English part ends two bytes before it and the Italian
// starts two bytes after, each clipped to the line. For "CAT==GATTO" the last sign is at 4, so
// English is bytes 0 to 1, "CA", and Italian starts at 6, "ATTO".
TEST_P(HeadwordSplit, SplitsAtTheLastEqualsSign) {
  const auto [english, italian] = headwordSplit(GetParam().line);
  EXPECT_EQ(english, GetParam().english);
  EXPECT_EQ(italian, GetParam().italian);
}

// A line with no sign splits as if one stood at 0, so "CAT" gives "" and "T"; a part that would
// end before the start or begin past the end is empty, as in "A==" and "AB=".
INSTANTIATE_TEST_SUITE_P(
    Table, HeadwordSplit,
    ::testing::Values(
        SplitCase{"CAT == GATTO", "CAT", "GATTO"},
        SplitCase{"CAT == GATTO == MICIO", "CAT == GATTO", "MICIO"},
        SplitCase{"CAT==GATTO", "CA", "ATTO"}, SplitCase{"CAT  == GATTO", "CAT ", "GATTO"},
        SplitCase{"CAT ==", "CAT", ""}, SplitCase{"CAT == ", "CAT", ""}, SplitCase{"CAT", "", "T"},
        SplitCase{"X == A = B", "X == ", "B"}, SplitCase{"== X", "", "X"}, SplitCase{"A==", "", ""},
        SplitCase{"AB=", "", ""}, SplitCase{"ABC=", "A", ""},
        // No 16-bit limit: the split holds for lines past 65,535 characters.
        SplitCase{std::string(70'000, 'A') + " == B", std::string(70'000, 'A'), "B"}));

// Each test gets a fresh dictionary folder; the list and the progress live in the fixture, so
// repeated lookUp calls within a test reuse one list.
class Headword : public ::testing::Test {
 protected:
  // Returns the list as the lookup left it; a failing lookup throws its IoError out of here.
  Lines lookUp(std::string_view query, bool sweep = false) {
    RunLookup(query, sweep, dictionary.folder(), lines, progress);
    return lines.lines();
  }

  testing::TestDictionary dictionary;
  LineList lines;
  testing::RecordingProgress progress;
};

TEST_F(Headword, FindsTheEntryOnTheFirstLine) {
  dictionary.file('C', "CAT == GATTO\nCOW == MUCCA\n");
  EXPECT_EQ(lookUp("CAT"), Lines{"CAT == GATTO"});
}

TEST_F(Headword, FindsTheEntryOnALastLineWithoutTerminator) {
  dictionary.file('C', "COW == MUCCA\r\nCAT == GATTO");
  EXPECT_EQ(lookUp("CAT"), Lines{"CAT == GATTO"});
}

TEST_F(Headword, ShowsOnlyTheFirstOfTwoEntries) {
  dictionary.file('C', "CATS == GATTI\nCAT == GATTO\nCAT == MICIO\n");
  EXPECT_EQ(lookUp("CAT"), Lines{"CAT == GATTO"});
}

TEST_F(Headword, ComparesCaseAndTrailingBlanks) {
  dictionary.file('C', "cat == gatto\nCAT  == GATTO\nCA == X\n");
  EXPECT_EQ(lookUp("CAT"), Lines{});
}

// The shown line is rebuilt as English, " == ", Italian, so the split decides both what matches
// and the text shown.
TEST_F(Headword, JoinsTheResultFromTheSplit) {
  dictionary.file('C', "CAT==GATTO\nCOW ==\n");
  EXPECT_EQ(lookUp("CA"), Lines{"CA == ATTO"});
  EXPECT_EQ(lookUp("COW"), Lines{"COW == "});
}

// The split of "X == A = B" gives the English part "X == ", which neither query equals.
TEST_F(Headword, ItalianEqualsSignMovesTheSplit) {
  dictionary.file('X', "X == A = B\n");
  EXPECT_EQ(lookUp("X"), Lines{});
  EXPECT_EQ(lookUp("X =="), Lines{});  // the English part ends in a blank
}

TEST_F(Headword, ByteOrderMarkHidesTheFirstEntry) {
  dictionary.file('C',
                  "\xEF\xBB\xBF"
                  "CAT == GATTO\n");
  EXPECT_EQ(lookUp("CAT"), Lines{});
}

// The reader drops each lone CR before the split, so the line reads "CAT == GATTONERO".
TEST_F(Headword, CarriageReturnsAreDroppedBeforeTheComparison) {
  dictionary.file('C', "C\rAT =\r= GATTO\rNERO\n");
  EXPECT_EQ(lookUp("CAT"), Lines{"CAT == GATTONERO"});
}

TEST_F(Headword, CtrlZEndsTheFileBeforeTheEntry) {
  dictionary.file('C',
                  "COW == MUCCA\n\x1A"
                  "CAT == GATTO\n");
  EXPECT_EQ(lookUp("CAT"), Lines{});
}

TEST_F(Headword, AccentedAndDigitInitialsOpenTheirFiles) {
  dictionary.file(0xC9, "\xC9T\xC9 == ESTATE\n");
  dictionary.file('5', "5 O'CLOCK == LE CINQUE\n");
  EXPECT_EQ(lookUp("\xC9T\xC9"), Lines{"\xC9T\xC9 == ESTATE"});
  EXPECT_EQ(lookUp("5 O'CLOCK"), Lines{"5 O'CLOCK == LE CINQUE"});
}

// 20,000 short lines and a 200,000-byte line put the wanted entry far past the first buffer;
// CAT19999 is the last short line before the long one.
TEST_F(Headword, FindsEntriesAcrossBufferBoundaries) {
  std::string bytes;
  for (int i = 0; i < 20'000; ++i) bytes += "CAT" + std::to_string(i) + " == GATTO\n";
  bytes += std::string(200'000, 'C') + " == LUNGO\n";
  bytes += "CAT == GATTO\n";
  dictionary.file('C', bytes);
  EXPECT_EQ(lookUp("CAT"), Lines{"CAT == GATTO"});
  EXPECT_EQ(lookUp("CAT19999"), Lines{"CAT19999 == GATTO"});
}

// The file name comes from the query's initial, so an empty query opens ei_.txt, which at first is
// missing.
TEST_F(Headword, EmptyQueryOpensTheFileWithoutInitial) {
  EXPECT_THROW(lookUp(""), IoError);
  dictionary.temp().write("dizionari/ei_.txt", "CAT\n");
  // "CAT" has no equals sign: its English part is empty, as the empty query.
  EXPECT_EQ(lookUp(""), Lines{" == T"});
}

// An empty file gives no line and leaves the progress at 0.
TEST_F(Headword, NotFoundIsNoError) {
  dictionary.file('C', "");
  EXPECT_EQ(lookUp("CAT"), Lines{});
  EXPECT_EQ(progress.position(), 0);
}

TEST_F(Headword, EmptiesTheListBeforeLooking) {
  dictionary.file('C', "CAT == GATTO\n");
  lines.add("left over");
  EXPECT_EQ(lookUp("COW"), Lines{});
}

// The headword file of QUIT is gone: the error comes before any sweep file is read, the left-over
// line is still cleared, and progress stands at 0 of 100.
TEST_F(Headword, MissingFileEndsTheLookupBeforeTheSweep) {
  dictionary.fillSweepList();
  std::remove((dictionary.path() + "/ei_Q.txt").c_str());
  lines.add("left over");
  EXPECT_IO_ERROR(lookUp("QUIT", true), IoError::Kind::kFileNotFound, "File not found",
                  dictionary.path() + "/ei_Q.txt");
  EXPECT_EQ(lines.lines(), Lines{});
  EXPECT_EQ(progress.position(), 0);
  EXPECT_EQ(progress.maximum, 100);
}

// Without the folder the error is kInvalidFilename rather than kFileNotFound.
TEST(HeadwordFolder, MissingFolderIsInvalidFilename) {
  testing::TempFolder temp;
  LineList lines;
  PlainProgress progress;
  EXPECT_IO_ERROR(
      RunLookup("CAT", false, DictionaryFolder(temp.path() + "/dizionari"), lines, progress),
      IoError::Kind::kInvalidFilename, "Invalid filename");
}

}  // namespace
}  // namespace zefirano
