// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/stringroutines.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/casename.h"

namespace zefirano {
namespace {

// One input with the expected result of each routine. Each routine removes only its own run at the
// end: "dog ." strips to "dog " because the blank stops the punctuation run.
struct TrimCase {
  std::string input;
  std::string trimmed;   // TrimTrailingBlanks
  std::string stripped;  // StripTrailingPunctuation
};

class TrailingRuns : public ::testing::TestWithParam<TrimCase> {};

// Both routines run on the same input, so each row shows how they differ on one string.
TEST_P(TrailingRuns, RemovesOnlyTheLastRun) {
  EXPECT_EQ(TrimTrailingBlanks(GetParam().input), GetParam().trimmed);
  EXPECT_EQ(StripTrailingPunctuation(GetParam().input), GetParam().stripped);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TrailingRuns,
    ::testing::Values(TrimCase{"", "", ""}, TrimCase{"   ", "", "   "},
                      TrimCase{" dog  ", " dog", " dog  "}, TrimCase{"dog?!.", "dog?!.", "dog"},
                      TrimCase{"dog .", "dog .", "dog "}, TrimCase{"(dog)", "(dog)", "(dog"},
                      TrimCase{"don't", "don't", "don't"}, TrimCase{"dogs'", "dogs'", "dogs"},
                      // Tab, CR, LF and the no-break space are not blanks.
                      TrimCase{"dog\t", "dog\t", "dog\t"},
                      TrimCase{"dog\r\n", "dog\r\n", "dog\r\n"},
                      TrimCase{"dog\xA0", "dog\xA0", "dog\xA0"},
                      // All 13 marks go; the hyphen, brackets and typographic quotes stay.
                      TrimCase{"x!\"'(),.:;<=>?", "x!\"'(),.:;<=>?", "x"},
                      TrimCase{"dog-", "dog-", "dog-"}, TrimCase{"dog]", "dog]", "dog]"},
                      TrimCase{"dog\x94", "dog\x94", "dog\x94"}, TrimCase{"?!", "?!", ""}));

// Tries all 256 byte values, the high ones through a char cast, so any extra or missing member of
// the set changes the count.
TEST(Punctuation, SetHoldsExactlyThirteenCharacters) {
  int count = 0;
  for (int c = 0; c < 256; ++c) count += isTrailingPunctuation(static_cast<char>(c)) ? 1 : 0;
  EXPECT_EQ(count, 13);
}

// text is cut at both ends by any character of characters; trimmed is the expected result.
struct BothEndsCase {
  const char* name;
  std::string text;
  std::string characters;
  std::string trimmed;
};

class TrimBothEnds : public ::testing::TestWithParam<BothEndsCase> {};

// Only the ends are cut: "\ta \t b\r" with " \t\r" gives "a \t b", and the inner tab stays.
TEST_P(TrimBothEnds, CutsTheCharactersAtEitherEndOnly) {
  EXPECT_EQ(trim(GetParam().text, GetParam().characters), GetParam().trimmed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TrimBothEnds,
    ::testing::Values(BothEndsCase{"Empty", "", " ", ""},
                      BothEndsCase{"OnlyBlanks", "   ", " ", ""},
                      BothEndsCase{"BlanksAround", "  a b  ", " ", "a b"},
                      BothEndsCase{"TabIsNoBlank", "\ta\t", " ", "\ta\t"},
                      BothEndsCase{"DictdBlanks", " \t\ra b\r\n", " \t\r", "a b\r\n"},
                      BothEndsCase{"InnerKept", "\ta \t b\r", " \t\r", "a \t b"},
                      BothEndsCase{"NothingToCut", "a", " \t\r", "a"}),
    testing::CaseName());

struct SplitCase {
  std::string line;
  std::string before;
  std::string after;
};

class SeparatorSplit : public ::testing::TestWithParam<SplitCase> {};

// The first separator decides the split: "CAT == GATTO == MICIO" gives "CAT" and "GATTO == MICIO".
// With no separator, the whole line is before it and nothing is after it.
TEST_P(SeparatorSplit, SplitsAtTheFirstSeparator) {
  EXPECT_EQ(TextBefore(GetParam().line, " == "), GetParam().before);
  EXPECT_EQ(TextAfter(GetParam().line, " == "), GetParam().after);
}

// The long rows put the separator past byte 255 and make the Italian part 400 bytes long.
INSTANTIATE_TEST_SUITE_P(
    Table, SeparatorSplit,
    ::testing::Values(SplitCase{"CAT == GATTO", "CAT", "GATTO"},
                      SplitCase{"BLACK CAT == GATTO NERO", "BLACK CAT", "GATTO NERO"},
                      SplitCase{"CAT == GATTO == MICIO", "CAT", "GATTO == MICIO"},
                      SplitCase{"CAT FOOD", "CAT FOOD", ""}, SplitCase{" == REST", "", "REST"},
                      SplitCase{"CAT == ", "CAT", ""}, SplitCase{"", "", ""},
                      // Long lines split at the true separator, with the whole Italian part.
                      SplitCase{std::string(299, 'A') + " == " + std::string(400, 'b'),
                                std::string(299, 'A'), std::string(400, 'b')},
                      SplitCase{std::string(255, 'A') + " == X", std::string(255, 'A'), "X"}));

// An empty separator is treated as absent, the same as "CAT FOOD" above.
TEST(SeparatorSplit, EmptySeparatorNeverOccurs) {
  EXPECT_EQ(TextBefore("CAT", ""), "CAT");
  EXPECT_EQ(TextAfter("CAT", ""), "");
}

struct CountCase {
  std::string text;
  std::string part;
  int count;
};

class Occurrences : public ::testing::TestWithParam<CountCase> {};

// Overlaps count ("AAA" holds "AA" twice) and the match is case-sensitive. An empty part counts
// once per byte, so "CATS" gives 4 and "" gives 0.
TEST_P(Occurrences, CountsEveryStartingPosition) {
  EXPECT_EQ(CountOccurrences(GetParam().text, GetParam().part), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Table, Occurrences,
                         ::testing::Values(CountCase{"AAA", "AA", 2}, CountCase{"", "CAT", 0},
                                           CountCase{"", "", 0}, CountCase{"CATS", "", 4},
                                           CountCase{"CA", "CAT", 0},
                                           CountCase{"EDUCATION", "CAT", 1},
                                           CountCase{"CAT CATCAT", "CAT", 3},
                                           CountCase{"cat", "CAT", 0}));

}  // namespace
}  // namespace zefirano
