// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/cleanquery.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/casename.h"

namespace zefirano {
namespace {

// selection is the text as picked; query is what CleanQuery must give for it.
struct CleanCase {
  const char* name;
  std::string selection;
  std::string query;
};

class CleanQueryTable : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanQueryTable, CleansTheSelection) {
  EXPECT_EQ(CleanQuery(GetParam().selection), GetParam().query);
}

// Some trailing marks and blanks go, up to a limit: three blank-stop pairs go whole, while a
// fourth pair leaves ' .'. A tab or line break after a stop keeps the whole tail. Leading marks
// and blanks stay, and an apostrophe goes only at the end. Only ASCII letters are raised, so bytes
// above 127 pass unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, CleanQueryTable,
    ::testing::Values(CleanCase{"Empty", "", ""}, CleanCase{"PlainWord", "cat", "CAT"},
                      CleanCase{"BlanksAndMarksOnly", "?!", ""},
                      CleanCase{"ThreeSpacedStops", " . . .", ""},
                      CleanCase{"ThreeBlankStopPairs", "dog . . .", "DOG"},
                      CleanCase{"FourBlankStopPairsKeepOne", "dog . . . .", "DOG ."},
                      CleanCase{"SeveralMarksInOneRun", "dog?!", "DOG"},
                      CleanCase{"RunsBetweenBlanks", "dog ) .", "DOG"},
                      CleanCase{"SevenRunsFromABlank", "dog. . . ", "DOG"},
                      CleanCase{"EighthRunStays", "dog. . . . ", "DOG."},
                      CleanCase{"LeadingParenthesisStays", "(dog)", "(DOG"},
                      CleanCase{"LeadingBlankStays", " dog", " DOG"},
                      CleanCase{"LineBreakStays", "dog .\r\n", "DOG .\r\n"},
                      CleanCase{"TabStays", "dog.\t", "DOG.\t"},
                      CleanCase{"InnerApostropheStays", "don't", "DON'T"},
                      CleanCase{"TrailingApostropheGoes", "dogs'", "DOGS"},
                      CleanCase{"InnerCommaStays", "cats, dogs", "CATS, DOGS"},
                      CleanCase{"HyphenStays", "dog-", "DOG-"},
                      CleanCase{"BracketStays", "dog]", "DOG]"},
                      CleanCase{"TypographicQuoteStays", "dog\x94", "DOG\x94"},
                      CleanCase{"OnlyAsciiLettersGoUp", "caf\xE9 \xE0", "CAF\xE9 \xE0"},
                      CleanCase{"NoBreakSpaceIsNoBlank", "dog\xA0", "DOG\xA0"}),
    testing::CaseName());

// The first pass leaves 'DOG .', as in FourBlankStopPairsKeepOne; the second pass takes that as
// its selection and strips the rest.
TEST(CleanQuery, CleaningTwiceFinishesALongTail) {
  // A query that kept a mark is cleaned once more when the clipboard yields nothing new.
  EXPECT_EQ(CleanQuery(CleanQuery("dog . . . .")), "DOG");
}

}  // namespace
}  // namespace zefirano
