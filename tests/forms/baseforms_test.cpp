// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/baseforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/support/casename.h"

namespace zefirano {
namespace {

using Candidates = std::vector<std::string>;

// The words of a small dictionary: the bases the table expects, and words that a candidate in
// the wrong order would find first (BET for BETTER, HOP for HOPED, SKI for SKIES, ...).
const std::set<std::string>& smallDictionary() {
  static const std::set<std::string> words{
      "HOUSE",     "GO",    "CHILD", "RUN",   "STOP",     "GOOD",     "WELL",  "DOG",   "TAKE OFF",
      "BLACK CAT", "GO ON", "CITY",  "BOX",   "MAKE",     "BIG",      "BET",   "HOP",   "HOPE",
      "US",        "USE",   "CAR",   "CARE",  "WRIT",     "WRITE",    "SING",  "SINGE", "PASS",
      "PAS",       "SKI",   "SKY",   "MOVIE", "BE",       "BEE",      "NICE",  "HAPPY", "CRY",
      "POLICEMAN", "WOMAN", "IT",    "WANT",  "FILL",     "PLAY",     "BUS",   "WISH",  "BLACK",
      "CAT",       "TAKE",  "OFF",   "ON",    "GET LOST", "CHILDREN", "LARGE", "AGREE", "BON"};
  return words;
}

// The first candidate the dictionary holds, as the lookup finds it; "" for none.
std::string firstKnown(const Candidates& candidates, const std::set<std::string>& words) {
  const auto found = std::find_if(candidates.begin(), candidates.end(),
                                  [&](const std::string& c) { return words.count(c) > 0; });
  return found == candidates.end() ? std::string() : *found;
}

const ExceptionTable& noExceptions() {
  static const ExceptionTable table{std::span<const char* const>()};
  return table;
}

// Leaves the test when the build had no WordNet exception lists (forms_without_wordnet).
#define SKIP_WITHOUT_WORDNET()                                 \
  if (!ExceptionTable::builtWithWordNet()) {                   \
    GTEST_SKIP() << "built without WordNet's exception lists"; \
  }

struct FormCase {
  const char* name;
  std::string query;
  std::string base;  // the first candidate the small dictionary holds
};

// With WordNet's irregular forms.
class IrregularFormTable : public ::testing::TestWithParam<FormCase> {};

TEST_P(IrregularFormTable, FirstKnownCandidateIsTheBase) {
  SKIP_WITHOUT_WORDNET();
  EXPECT_EQ(firstKnown(baseFormCandidates(GetParam().query), smallDictionary()), GetParam().base);
}

// The program's own table, with or without WordNet.
class BaseFormTable : public ::testing::TestWithParam<FormCase> {};

TEST_P(BaseFormTable, FirstKnownCandidateIsTheBase) {
  EXPECT_EQ(firstKnown(baseFormCandidates(GetParam().query), smallDictionary()), GetParam().base);
}

const FormCase kIrregularCases[] = {
    {"Went", "WENT", "GO"},
    {"Children", "CHILDREN", "CHILD"},
    {"BetterIsGoodBeforeBet", "BETTER", "GOOD"},
    {"TookOff", "TOOK OFF", "TAKE OFF"},
    {"GoesOn", "GOES ON", "GO ON"},
    {"ChildrensIsChildrenFirst", "CHILDREN'S", "CHILDREN"},
    {"WholePhraseException", "GETS LOST", "GET LOST"},
};
INSTANTIATE_TEST_SUITE_P(Irregular, IrregularFormTable, ::testing::ValuesIn(kIrregularCases),
                         testing::CaseName());

// Regular forms find the same base with WordNet's table and without it.
const FormCase kRegularCases[] = {
    {"Houses", "HOUSES", "HOUSE"},
    {"Running", "RUNNING", "RUN"},
    {"Stopped", "STOPPED", "STOP"},
    {"DogApostropheS", "DOG'S", "DOG"},
    {"DogsApostrophe", "DOGS'", "DOG"},
    {"BlackCats", "BLACK CATS", "BLACK CAT"},
    {"Cities", "CITIES", "CITY"},
    {"Boxes", "BOXES", "BOX"},
    {"Making", "MAKING", "MAKE"},
    {"Biggest", "BIGGEST", "BIG"},
    {"Bigger", "BIGGER", "BIG"},
    {"HopedIsHopeNotHop", "HOPED", "HOPE"},
    {"UsedIsUseNotUs", "USED", "USE"},
    {"CaredIsCareNotCar", "CARED", "CARE"},
    {"WritingIsWriteNotWrit", "WRITING", "WRITE"},
    {"SingingIsSingNotSinge", "SINGING", "SING"},
    {"PassedIsPassNotPas", "PASSED", "PASS"},
    {"FilledKeepsItsDoubleL", "FILLED", "FILL"},
    {"WantedHasNoE", "WANTED", "WANT"},
    {"PlayedKeepsY", "PLAYED", "PLAY"},
    {"SkiesIsSkyNotSki", "SKIES", "SKY"},
    {"MoviesIsMovieNotMovy", "MOVIES", "MOVIE"},
    {"BeingIsBeNotBee", "BEING", "BE"},
    {"Agreed", "AGREED", "AGREE"},
    {"Larger", "LARGER", "LARGE"},
    {"Nicer", "NICER", "NICE"},
    {"Happiest", "HAPPIEST", "HAPPY"},
    {"Cried", "CRIED", "CRY"},
    {"Policemen", "POLICEMEN", "POLICEMAN"},
    {"Women", "WOMEN", "WOMAN"},
    {"Buses", "BUSES", "BUS"},
    {"Wishes", "WISHES", "WISH"},
    {"ItsContraction", "IT'S", "IT"},
    {"BaseNotInTheDictionary", "FLOWERS", ""},
    {"NoEndingAtAll", "XYZ", ""},
};
INSTANTIATE_TEST_SUITE_P(Regular, BaseFormTable, ::testing::ValuesIn(kRegularCases),
                         testing::CaseName());

// The rules alone, as a build without WordNet's lists has them.
class RulesAloneTable : public ::testing::TestWithParam<FormCase> {};

TEST_P(RulesAloneTable, FirstKnownCandidateIsTheBase) {
  EXPECT_EQ(firstKnown(baseFormCandidates(GetParam().query, noExceptions()), smallDictionary()),
            GetParam().base);
}

INSTANTIATE_TEST_SUITE_P(Regular, RulesAloneTable, ::testing::ValuesIn(kRegularCases),
                         testing::CaseName());
INSTANTIATE_TEST_SUITE_P(Irregular, RulesAloneTable,
                         ::testing::Values(FormCase{"WentFindsNothing", "WENT", ""},
                                           FormCase{"ChildrenFindsNothing", "CHILDREN", ""},
                                           FormCase{"BetterIsOnlyBet", "BETTER", "BET"},
                                           FormCase{"GoesOnByTheRule", "GOES ON", "GO ON"}),
                         testing::CaseName());

// Whole candidate lists, in order, from the rules alone.
struct OrderCase {
  const char* name;
  std::string query;
  Candidates candidates;
};

class CandidateOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CandidateOrder, ListsEveryCandidateInOrder) {
  EXPECT_EQ(baseFormCandidates(GetParam().query, noExceptions()), GetParam().candidates);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CandidateOrder,
    ::testing::Values(OrderCase{"SBeforeEs", "HOUSES", {"HOUSE", "HOUS"}},
                      OrderCase{"SThenIesThenEs", "CITIES", {"CITIE", "CITY", "CITI"}},
                      OrderCase{"DoubledConsonant", "STOPPED", {"STOPP", "STOP", "STOPPE"}},
                      OrderCase{"ConsonantVowelConsonantTakesEFirst", "HOPED", {"HOPE", "HOP"}},
                      OrderCase{"OtherStemsFirst", "WANTED", {"WANT", "WANTE"}},
                      OrderCase{"IedAfterEd", "CRIED", {"CRI", "CRIE", "CRY"}},
                      OrderCase{"IerAfterEr", "HAPPIER", {"HAPPI", "HAPPIE", "HAPPY"}},
                      OrderCase{"IestAfterEst", "HAPPIEST", {"HAPPI", "HAPPIE", "HAPPY"}},
                      OrderCase{"Men", "POLICEMEN", {"POLICEMAN"}},
                      OrderCase{"DoubleSKeepsItsS", "GLASS", {}},
                      OrderCase{"PossessiveGetsNoOtherRule", "DOG'S", {"DOG"}},
                      OrderCase{"PluralPossessiveThenItsSingular", "DOGS'", {"DOGS", "DOG"}},
                      OrderCase{"NoStemOfOneLetter", "BED", {}},
                      OrderCase{"NoCandidateOfOneLetter", "ASS", {}},
                      OrderCase{"StemOfTwoLetters", "USING", {"USE", "US"}},
                      OrderCase{"InnerApostropheGetsNoRule", "DON'T", {}},
                      OrderCase{"FirstWordThenLastThenTheMiddle",
                                "CATS EAT DOGS' BONES",
                                {"CAT EAT DOGS' BONES", "CATS EAT DOGS' BONE", "CATS EAT DOGS' BON",
                                 "CATS EAT DOGS BONES", "CATS EAT DOG BONES"}},
                      OrderCase{"DoubledBlanksStay", "CATS  DOGS", {"CAT  DOGS", "CATS  DOG"}},
                      OrderCase{"LeadingBlankStays", " CATS", {" CAT"}}),
    testing::CaseName());

// Irregular forms come before the rules, in the order of the lists.
TEST(baseFormCandidates, ExceptionsComeFirst) {
  const std::array<const char*, 2> lines{"BETTER\tGOOD\tWELL", "GETS LOST\tGET LOST"};
  const ExceptionTable table{std::span<const char* const>(lines)};
  EXPECT_EQ(baseFormCandidates("BETTER", table),
            (Candidates{"GOOD", "WELL", "BETT", "BET", "BETTE"}));
  // The whole phrase first; GETS by the rule gives the same phrase again, which is dropped.
  EXPECT_EQ(baseFormCandidates("GETS LOST", table), Candidates{"GET LOST"});
}

// Replacements holding a blank can make the same phrase at two different words.
TEST(baseFormCandidates, PhrasesMadeTwiceAreListedOnce) {
  const std::array<const char*, 3> lines{"GO\tTO GO", "UP\tUP TO", "UP GO\tUP TO GO"};
  const ExceptionTable table{std::span<const char* const>(lines)};
  EXPECT_EQ(baseFormCandidates("UP GO", table), Candidates{"UP TO GO"});
  EXPECT_EQ(baseFormCandidates("UP UP GO GO", table),
            (Candidates{"UP TO UP GO GO", "UP UP GO TO GO", "UP UP TO GO GO"}));
}

TEST(baseFormCandidates, WordNetOrdersNounsVerbsAdjectivesAdverbs) {
  SKIP_WITHOUT_WORDNET();
  EXPECT_EQ(ExceptionTable::wordNet().basesOf("BETTER"),
            (std::vector<std::string_view>{"GOOD", "WELL"}));
  const Candidates better = baseFormCandidates("BETTER");
  ASSERT_GE(better.size(), 3u);
  EXPECT_EQ(better[0], "GOOD");
  EXPECT_EQ(better[1], "WELL");
}

TEST(baseFormCandidates, EmptyAndShortQueriesHaveNone) {
  for (const char* query : {"", "A", "S", "I", "'", "AS", "IS", "'S", "S'", "ED", "ES"}) {
    EXPECT_EQ(baseFormCandidates(query, noExceptions()), Candidates{}) << '"' << query << '"';
  }
  for (const char* query : {"", "A", "S", "'"}) {
    EXPECT_EQ(baseFormCandidates(query), Candidates{}) << '"' << query << '"';
  }
}

TEST(baseFormCandidates, WordsWithOtherBytesGetNoRule) {
  // Lower case, accented capitals (0xC9), the typographic apostrophe (0x92), digits, hyphens.
  for (const char* query : {"houses", "CAF\xC9S", "DOG\x92S", "CATS2", "X-RAYS", "CATS\t"}) {
    EXPECT_EQ(baseFormCandidates(query, noExceptions()), Candidates{}) << query;
  }
  EXPECT_EQ(baseFormCandidates("CAF\xC9 CATS", noExceptions()), Candidates{"CAF\xC9 CAT"});
}

TEST(baseFormCandidates, EveryByteAndPairOfBytesIsSafe) {
  std::string query(2, ' ');
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      query[0] = static_cast<char>(first);
      query[1] = static_cast<char>(second);
      for (const std::string& candidate : baseFormCandidates(query)) EXPECT_NE(candidate, query);
    }
  }
}

// No candidate twice, never the query, never more than the bound: over every irregular form and
// the common words, with and without possessive and plural endings.
TEST(baseFormCandidates, NoDuplicateNoQueryAndBounded) {
  std::vector<std::string> queries{"SEES", "SEEING", "ESSES", "DIES", "DIED", "IES", "ED", "ING"};
  const ExceptionTable& table = ExceptionTable::wordNet();
  for (const char* word : {"THE", "HOUSE", "CHILD", "GO", "BOX", "BUS", "MAN", "RUN", "HAPPY"}) {
    for (const char* ending : {"", "S", "'S", "S'", "ES", "ED", "ING", "ER", "EST", "IES", "MEN"}) {
      queries.push_back(std::string(word) + ending);
    }
  }
  for (std::size_t i = 0; i < table.size(); ++i) queries.emplace_back(table.form(i));
  for (const std::string& query : queries) {
    for (const std::string& phrase : {query, query + " " + query, "THE " + query + " WENT"}) {
      const Candidates candidates = baseFormCandidates(phrase);
      const std::set<std::string> unique(candidates.begin(), candidates.end());
      EXPECT_EQ(unique.size(), candidates.size()) << phrase;
      EXPECT_EQ(unique.count(phrase), 0u) << phrase;
      EXPECT_LE(candidates.size(), kMaxBaseFormCandidates) << phrase;
    }
  }
}

TEST(baseFormCandidates, LongSelectionIsBounded) {
  std::string selection = "CATS";
  for (int i = 0; i < 5000; ++i) selection += " RUNNING DOGS'";
  const Candidates candidates = baseFormCandidates(selection);
  ASSERT_EQ(candidates.size(), kMaxBaseFormCandidates);
  // The first word first (CAT RUNNING ...), then the last (... DOGS, ... DOG).
  // EXPECT_TRUE, not EXPECT_EQ: a failure need not print 70,000 bytes.
  EXPECT_TRUE(candidates[0] == "CAT" + selection.substr(4));
  EXPECT_TRUE(candidates[1] == selection.substr(0, selection.size() - 1));
  EXPECT_TRUE(candidates[2] == selection.substr(0, selection.size() - 2));
}

// A build configured without WordNet's lists (the forms_without_wordnet test) has an empty
// table, and the rules still work.
TEST(ExceptionTable, BuildWithoutWordNetHasAnEmptyTable) {
  if (std::getenv("ZEFIRANO_EXPECT_NO_WORDNET") == nullptr) {
    SKIP_WITHOUT_WORDNET();
    // Irregular forms of each of WordNet's lists: nouns, verbs, adjectives and adverbs.
    const ExceptionTable& table = ExceptionTable::wordNet();
    EXPECT_EQ(table.basesOf("MICE"), std::vector<std::string_view>{"MOUSE"});
    EXPECT_EQ(table.basesOf("CHILDREN"), std::vector<std::string_view>{"CHILD"});
    EXPECT_EQ(table.basesOf("WENT"), std::vector<std::string_view>{"GO"});
    EXPECT_EQ(table.basesOf("BETTER"), (std::vector<std::string_view>{"GOOD", "WELL"}));
    return;
  }
  EXPECT_FALSE(ExceptionTable::builtWithWordNet());
  EXPECT_EQ(ExceptionTable::wordNet().size(), 0u);
  EXPECT_EQ(firstKnown(baseFormCandidates("HOUSES"), smallDictionary()), "HOUSE");
  EXPECT_EQ(baseFormCandidates("WENT"), Candidates{});
}

}  // namespace
}  // namespace zefirano
