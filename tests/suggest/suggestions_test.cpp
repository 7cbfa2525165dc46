// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggest/suggestions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/casename.h"
#include "tests/support/dictionary.h"

namespace zefirano {
namespace {

using Words = std::vector<std::string>;

const testing::TestDictionary& smallDictionary() {
  static const auto* const dictionary = [] {
    auto* d = new testing::TestDictionary;
    d->file('C', "CAT == GATTO\r\nCATS == GATTI\r\nCOT == BRANDA\r\nCUT == TAGLIO\r\n");
    d->file('G', "GIVE == DARE\r\nGIVE UP == RINUNCIARE\r\n");
    d->file('R', "RECEIVE == RICEVERE\r\nRECEIPT == RICEVUTA\r\n");
    d->file('U', "U == U\r\nUMBRELLA == OMBRELLO\r\n");
    d->file('X', "XYLOPHONE == XILOFONO\r\n");
    return d;
  }();
  return *dictionary;
}

// One speller for every test: loading Hunspell's dictionaries takes a while.
Speller& englishSpeller() {
  static Speller speller;
  return speller;
}

struct SuggestCase {
  const char* name;
  std::string query;
  Words suggestions;
};

class SuggestTable : public ::testing::TestWithParam<SuggestCase> {};

TEST_P(SuggestTable, OffersHeadwordsThatHaveEntries) {
  if (englishSpeller().dictionaryCount() == 0) GTEST_SKIP() << "no English Hunspell dictionary";
  EXPECT_EQ(suggestHeadwords(GetParam().query, smallDictionary().folder(), englishSpeller()),
            GetParam().suggestions);
}

INSTANTIATE_TEST_SUITE_P(Table, SuggestTable,
                         ::testing::Values(
                             // Misspellings: Hunspell's suggestions that the dictionary has.
                             SuggestCase{"Recieve", "RECIEVE", {"RECEIVE"}},
                             SuggestCase{"Umbrela", "UMBRELA", {"UMBRELLA"}},
                             // A fragment caught by a sloppy drag: its words that have an entry.
                             SuggestCase{"SloppyFragment", "GIVE U", {"GIVE", "U"}},
                             // Hunspell knows no such word: the nearest headwords by edit distance.
                             SuggestCase{"Xylophonw", "XYLOPHONW", {"XYLOPHONE"}},
                             // No near neighbour at all.
                             SuggestCase{"NoNeighbour", "QZXWVQ", {}},
                             SuggestCase{"Empty", "", {}}),
                         testing::CaseName());

TEST(Speller, LoadsAtTheFirstSuggestionAndSurvivesMissingFiles) {
  Speller missing(std::vector<SpellingDictionary>{{"/nonexistent/xx.aff", "/nonexistent/xx.dic"}});
  EXPECT_FALSE(missing.loaded());
  EXPECT_EQ(missing.suggest("recieve"), Words{});
  EXPECT_TRUE(missing.loaded());
  EXPECT_EQ(missing.dictionaryCount(), 0u);
  // Without a speller the nearest headwords still come.
  EXPECT_EQ(suggestHeadwords("CAX", smallDictionary().folder(), missing), (Words{"CAT"}));
}

struct DistanceCase {
  const char* name;
  std::string a;
  std::string b;
  std::size_t distance;  // with a limit of 3
};

class EditDistanceTable : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(EditDistanceTable, CountsEditsUpToTheLimit) {
  EXPECT_EQ(editDistance(GetParam().a, GetParam().b, 3), GetParam().distance);
  EXPECT_EQ(editDistance(GetParam().b, GetParam().a, 3), GetParam().distance);
}

INSTANTIATE_TEST_SUITE_P(Table, EditDistanceTable,
                         ::testing::Values(DistanceCase{"Same", "CAT", "CAT", 0},
                                           DistanceCase{"Substitution", "CAT", "COT", 1},
                                           DistanceCase{"Insertion", "CAT", "CATS", 1},
                                           DistanceCase{"Swap", "RECIEVE", "RECEIVE", 1},
                                           DistanceCase{"Two", "UMBRELA", "UMBRELLA", 1},
                                           DistanceCase{"EmptyAndWord", "", "CAT", 3},
                                           DistanceCase{"BeyondTheLimit", "CAT", "ELEPHANT", 4},
                                           DistanceCase{"FarButSameLength", "ABCDEF", "UVWXYZ", 4}),
                         testing::CaseName());

TEST(nearestHeadwords, NearestFirstAtMostCountFromTheQuerysFile) {
  EXPECT_EQ(nearestHeadwords("CAX", smallDictionary().folder()), (Words{"CAT"}));
  // Four letters: one edit at most (CAT and CUT are two away).
  EXPECT_EQ(nearestHeadwords("COTS", smallDictionary().folder()), (Words{"CATS", "COT"}));
  EXPECT_EQ(nearestHeadwords("COTS", smallDictionary().folder(), 1), (Words{"CATS"}));
  // Five letters or more: two edits, the nearer first.
  EXPECT_EQ(nearestHeadwords("RECEIPTE", smallDictionary().folder()),
            (Words{"RECEIPT", "RECEIVE"}));
  // A file that does not exist holds no headword.
  EXPECT_EQ(nearestHeadwords("ZAT", smallDictionary().folder()), Words{});
}

}  // namespace
}  // namespace zefirano
