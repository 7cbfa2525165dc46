// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookup/ioerror.h"
#include "lookup/runlookup.h"
#include "tests/support/dictionary.h"
#include "tests/support/ioerror.h"

namespace zefirano {
namespace {

using Lines = std::vector<std::string>;
const std::string kDash(kDivider);

class Sweep : public ::testing::Test {
 protected:
  void SetUp() override {
    dictionary.file('C', "CAT == GATTO\nCATCH == PRENDERE\nCOW == MUCCA\n");
    dictionary.file('E', "EDUCATION == ISTRUZIONE\n");
    dictionary.file('S', "SCATTER == SPARGERE\nSEA == MARE, GATTO DI MARE\n");
    dictionary.file(0xC9,
                    "\xC9"
                    "CAT == X\n");
  }

  Lines lookUp(std::string_view query, ResultLines& into) {
    dictionary.fillSweepList();
    RunLookup(query, true, dictionary.folder(), into, progress);
    return list.lines();
  }
  Lines lookUp(std::string_view query) { return lookUp(query, list); }

  // Writes n lines that all contain the query CAT.
  static std::string manyCats(int n, const std::string& prefix) {
    std::string bytes;
    for (int i = 0; i < n; ++i) bytes += prefix + "CAT" + std::to_string(i) + " == G\n";
    return bytes;
  }

  testing::TestDictionary dictionary;
  LineList list;
  testing::RecordingProgress progress;
};

TEST_F(Sweep, AppendsEveryEntryContainingTheQueryInTheOrderOfTheFiles) {
  EXPECT_EQ(lookUp("CAT"), (Lines{"CAT == GATTO", kDash,
                                  "\xC9"
                                  "CAT == X",
                                  "CAT == GATTO", "CATCH == PRENDERE", "EDUCATION == ISTRUZIONE",
                                  "SCATTER == SPARGERE"}));
  EXPECT_TRUE(list.hasSweepEnded());
}

TEST_F(Sweep, ItalianPartNeverMatches) {
  EXPECT_EQ(lookUp("GATTO"), (Lines{kDash}));
}

TEST_F(Sweep, SplitsAtTheFirstSeparator) {
  dictionary.file('D', "DOG == CANE == CAGNOLINO\nDOG FOOD\n == DOG\n");
  EXPECT_EQ(lookUp("DOG"), (Lines{kDash, "DOG == CANE == CAGNOLINO", "DOG FOOD == "}));
}

TEST_F(Sweep, LineWithSeveralOccurrencesIsAppendedOnce) {
  dictionary.file('D', "DODO == DODO\n");
  EXPECT_EQ(lookUp("DO"), (Lines{kDash, "DODO == DODO"}));
}

TEST_F(Sweep, KeepsLongItalianPartsWhole) {
  const std::string italian(1000, 'i');
  const std::string english = std::string(300, 'D') + "OG";
  dictionary.file('D', english + " == " + italian + "\n");
  EXPECT_EQ(lookUp("DOG"), (Lines{kDash, english + " == " + italian}));
}

TEST_F(Sweep, ProgressAdvancesBeforeEachFileAndReturnsToZero) {
  lookUp("CAT");
  std::vector<int> expected = {0, 0, 0};  // start, headword found, start of the sweep
  for (int p = 1; p <= 38; ++p) expected.push_back(p);
  expected.push_back(0);
  EXPECT_EQ(progress.positions, expected);
  EXPECT_EQ(progress.maximum, kSweepProgressMaximum);
}

TEST_F(Sweep, MissingFileEndsTheLookupAndKeepsWhatWasFound) {
  dictionary.fillSweepList();
  std::remove((dictionary.path() + "/ei_\xC3\x80.txt").c_str());
  EXPECT_IO_ERROR(RunLookup("CAT", true, dictionary.folder(), list, progress),
                  IoError::Kind::kFileNotFound, "File not found",
                  dictionary.path() + "/ei_\xC3\x80.txt");
  EXPECT_EQ(list.lines(), (Lines{"CAT == GATTO", kDash,
                                 "\xC9"
                                 "CAT == X"}));
  EXPECT_EQ(progress.position(), 2);
  EXPECT_EQ(progress.maximum, 39);
  EXPECT_FALSE(list.hasSweepEnded());
}

TEST_F(Sweep, CapWithAHeadwordLeavesRoomForNinetyNineMatches) {
  dictionary.file('C', "CAT == GATTO\n" + manyCats(150, ""));
  const Lines lines = lookUp("CAT");
  // Headword, divider, then matches until the list holds 101 lines; the reading of ei_C.txt
  // ends there, and each later file still has its first line examined: EDUCATION and SCATTER.
  ASSERT_EQ(lines.size(), 101u + 2u);
  EXPECT_EQ(lines[2],
            "\xC9"
            "CAT == X");
  EXPECT_EQ(lines[3], "CAT == GATTO");
  EXPECT_EQ(lines[100], "CAT96 == G");
  EXPECT_EQ(lines[101], "EDUCATION == ISTRUZIONE");
  EXPECT_EQ(lines[102], "SCATTER == SPARGERE");
}

TEST_F(Sweep, CapWithoutAHeadwordLeavesRoomForAHundredMatches) {
  dictionary.file(0xC9, "");
  dictionary.file('C', manyCats(150, ""));
  const Lines lines = lookUp("CAT");
  ASSERT_EQ(lines.size(), 103u);
  EXPECT_EQ(lines[0], kDash);
  EXPECT_EQ(lines[100], "CAT99 == G");
  EXPECT_EQ(lines[101], "EDUCATION == ISTRUZIONE");
}

TEST_F(Sweep, AfterTheCapOnlyFirstLinesAreExamined) {
  dictionary.file(0xC9, "");
  dictionary.file(0xC0, manyCats(150, "\xC0"));
  dictionary.file('1', "1 CAT == A\n1 CAT == B\n");
  dictionary.file('2', "NO == NO\n2 CAT == C\n");
  const Lines lines = lookUp("CAT");
  ASSERT_EQ(lines.size(), 101u + 4u);
  EXPECT_EQ(lines[101], "1 CAT == A");
  EXPECT_EQ(lines[102], "CAT == GATTO");
  EXPECT_EQ(lines[103], "EDUCATION == ISTRUZIONE");
  EXPECT_EQ(lines[104], "SCATTER == SPARGERE");
}

// Counts every line as two, as a window does whose lines wrap once.
class WrappedLines : public LineList {
 public:
  int count() const override { return 2 * LineList::count(); }
};

TEST_F(Sweep, CapCountsTheLinesTheListShows) {
  dictionary.file(0xC9, "");
  dictionary.file('C', manyCats(150, ""));
  WrappedLines wrapped;
  dictionary.fillSweepList();
  RunLookup("CAT", true, dictionary.folder(), wrapped, progress);
  // The divider and 50 matches show 102 lines; then the first lines of ei_E.txt and ei_S.txt.
  ASSERT_EQ(wrapped.lines().size(), 51u + 2u);
  EXPECT_EQ(wrapped.lines()[50], "CAT49 == G");
}

// A list that keeps the first 12 bytes of a line, as a window shows the start of a very long
// one: each line is noted as its start and its whole length.
class KeptLines : public LineList {
 public:
  std::size_t keptLineLength() const override { return 12; }
  void add(std::string_view line) override { addCut(line, line.size()); }
  void addCut(std::string_view start, std::size_t length) override {
    LineList::add(std::string(start) + "|" + std::to_string(length));
  }
};

// The sweep hands such a list only the start of each long line, whether the workers gathered
// the lines or the file was read again in its turn; the headword phase's one line comes whole.
TEST_F(Sweep, LinesLongerThanTheListKeepsComeCut) {
  const std::string longest = "DOG == " + std::string(100'000, 'c');
  dictionary.file('D', longest + "\nHOTDOG\nDOG == CANE\n");
  dictionary.fillSweepList();
  for (const unsigned threads : {1u, 2u}) {
    for (const std::size_t held : {LookupOptions().sweepHeldBytes, std::size_t{0}}) {
      KeptLines kept;
      LookupOptions options;
      options.sweepThreads = threads;
      options.sweepHeldBytes = held;
      EXPECT_NO_THROW(RunLookup("DOG", true, dictionary.folder(), kept, progress, options));
      EXPECT_EQ(kept.lines(), (Lines{longest + "|100007", kDash + "|35", "DOG == ccccc|100007",
                                     "HOTDOG == |10", "DOG == CANE|11"}))
          << threads << " thread(s), " << held << " bytes held";
    }
  }
}

TEST_F(Sweep, NotTickedLeavesTheProgressMaximumAlone) {
  dictionary.fillSweepList();
  RunLookup("CAT", false, dictionary.folder(), list, progress);
  EXPECT_EQ(list.lines(), Lines{"CAT == GATTO"});
  EXPECT_EQ(progress.maximum, 100);
  EXPECT_FALSE(list.hasSweepEnded());
}

}  // namespace
}  // namespace zefirano
