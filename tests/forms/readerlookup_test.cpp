// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's lookup: the real base forms of a word, shown beside its own entry or in its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "forms/baseforms.h"
#include "forms/lemmalist.h"
#include "forms/lemmatable.h"
#include "lookup/runlookup.h"
#include "tests/support/casename.h"
#include "tests/support/dictionary.h"

namespace zefirano {
namespace {

using Lines = std::vector<std::string>;

// A small dictionary with the words whose bases the reader should see, and the wrong bases a
// loose rule would show (BET, NEW, USE, SERVE, DOE, HA, WA).
const testing::TestDictionary& readerDictionary() {
  static const auto* const dictionary = [] {
    auto* d = new testing::TestDictionary;
    d->file('B', "BE == ESSERE\r\nBET == SCOMMESSA\r\nBETTER == MEGLIO\r\n");
    d->file('C', "CAFE == CAFFE\r\nCAT == GATTO\r\n");
    d->file('D', "DO == FARE\r\nDOE == DAINA\r\nDOES == FA\r\n");
    d->file('F', "FIND == TROVARE\r\nFOUND == FONDARE\r\n");
    d->file('G', "GOOD == BUONO\r\n");
    d->file('H', "HA == AH\r\nHAS == HA\r\nHAVE == AVERE\r\nHOUSE == CASA\r\n");
    d->file('L', "LEAF == FOGLIA\r\nLEAVE == LASCIARE\r\nLEFT == SINISTRA\r\n");
    d->file('N', "NAIVE == INGENUO\r\nNEW == NUOVO\r\nNEWS == NOTIZIE\r\n");
    d->file('R', "ROLE == RUOLO\r\nRUN == CORRERE\r\nRUNNING == CORSA\r\n");
    d->file('S', "SAW == SEGA\r\nSEE == VEDERE\r\nSERVE == SERVIRE\r\n");
    d->file('T', "THINK == PENSARE\r\nTHOUGHT == PENSIERO\r\n");
    d->file('U', "USE == USO\r\n");
    d->file('W', "WA == WA\r\nWAS == ERA\r\nWELL == BENE\r\n");
    d->file(0xC9, "");
    d->fillSweepList();
    return d;
  }();
  return *dictionary;
}

Lines lookUp(std::string_view query, bool baseForms) {
  LineList lines;
  PlainProgress progress;
  RunLookup(query, false, readerDictionary().folder(), lines, progress,
            readerLookupOptions(baseForms));
  return lines.lines();
}

bool builtWithWordNet() {
  return !LemmaTable::wordNet().empty() && ExceptionTable::builtWithWordNet();
}

struct ReaderCase {
  const char* name;
  std::string query;
  Lines reader;     // with WordNet, in the reader's mode
  Lines plain;      // without the reader's mode: the exact headword alone
  Lines noWordNet;  // in the reader's mode of a build without WordNet: the first base alone
};

class ReaderLookupTable : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderLookupTable, ShowsTheRealBasesOnly) {
  const ReaderCase& c = GetParam();
  EXPECT_EQ(lookUp(c.query, false), c.plain);
  if (builtWithWordNet()) {
    EXPECT_EQ(lookUp(c.query, true), c.reader);
  } else {
    EXPECT_EQ(lookUp(c.query, true), c.noWordNet);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReaderLookupTable,
    ::testing::Values(
        // Irregular bases beside the word's own entry.
        ReaderCase{
            "SawSee", "SAW", {"SAW == SEGA", "SEE == VEDERE"}, {"SAW == SEGA"}, {"SAW == SEGA"}},
        ReaderCase{"ThoughtThink",
                   "THOUGHT",
                   {"THOUGHT == PENSIERO", "THINK == PENSARE"},
                   {"THOUGHT == PENSIERO"},
                   {"THOUGHT == PENSIERO"}},
        ReaderCase{"LeftLeave",
                   "LEFT",
                   {"LEFT == SINISTRA", "LEAVE == LASCIARE"},
                   {"LEFT == SINISTRA"},
                   {"LEFT == SINISTRA"}},
        ReaderCase{"FoundFind",
                   "FOUND",
                   {"FOUND == FONDARE", "FIND == TROVARE"},
                   {"FOUND == FONDARE"},
                   {"FOUND == FONDARE"}},
        ReaderCase{"RunningRun",
                   "RUNNING",
                   {"RUNNING == CORSA", "RUN == CORRERE"},
                   {"RUNNING == CORSA"},
                   {"RUNNING == CORSA"}},
        // Two bases, noun first; and adjective, then adverb; never BET.
        // (Without WordNet, the rules' first guess that has an entry: -S gives LEAVE.)
        ReaderCase{"LeavesLeafLeave",
                   "LEAVES",
                   {"LEAF == FOGLIA", "LEAVE == LASCIARE"},
                   {},
                   {"LEAVE == LASCIARE"}},
        ReaderCase{"BetterGoodWellNeverBet",
                   "BETTER",
                   {"BETTER == MEGLIO", "GOOD == BUONO", "WELL == BENE"},
                   {"BETTER == MEGLIO"},
                   {"BETTER == MEGLIO"}},
        // The rules never add a base beside an entry: DOE, HA and WA are real nouns, but no base
        // of DOES, HAS, WAS; HAVE and BE are (irregular).
        ReaderCase{"DoesNeverDoe", "DOES", {"DOES == FA"}, {"DOES == FA"}, {"DOES == FA"}},
        ReaderCase{
            "HasNeverHa", "HAS", {"HAS == HA", "HAVE == AVERE"}, {"HAS == HA"}, {"HAS == HA"}},
        ReaderCase{
            "WasNeverWa", "WAS", {"WAS == ERA", "BE == ESSERE"}, {"WAS == ERA"}, {"WAS == ERA"}},
        ReaderCase{
            "NewsNeverNew", "NEWS", {"NEWS == NOTIZIE"}, {"NEWS == NOTIZIE"}, {"NEWS == NOTIZIE"}},
        // Without an entry, a rule's guess must be a lemma of its rule's part of speech: USE and
        // SERVE are no adjectives, so -ER gives nothing.
        ReaderCase{"UserNeverUse", "USER", {}, {}, {"USE == USO"}},
        ReaderCase{"ServerNeverServe", "SERVER", {}, {}, {"SERVE == SERVIRE"}},
        ReaderCase{"HousesHouse", "HOUSES", {"HOUSE == CASA"}, {}, {"HOUSE == CASA"}},
        // Accented letters folded when the accented word has no entry.
        ReaderCase{"CafeAccented", "CAF\xC9", {"CAFE == CAFFE"}, {}, {"CAFE == CAFFE"}},
        ReaderCase{"NaiveDiaeresis", "NA\xCFVE", {"NAIVE == INGENUO"}, {}, {"NAIVE == INGENUO"}},
        ReaderCase{"RoleCircumflex", "R\xD4LE", {"ROLE == RUOLO"}, {}, {"ROLE == RUOLO"}},
        ReaderCase{"WordWithoutBase", "CAT", {"CAT == GATTO"}, {"CAT == GATTO"}, {"CAT == GATTO"}}),
    testing::CaseName());

TEST(ReaderLookup, SweepStillSearchesTheSelection) {
  LineList lines;
  PlainProgress progress;
  RunLookup("SAW", true, readerDictionary().folder(), lines, progress, readerLookupOptions(true));
  ASSERT_GE(lines.lines().size(), 2u);
  EXPECT_EQ(lines.lines().front(), "SAW == SEGA");
  const auto divider = std::find(lines.lines().begin(), lines.lines().end(), kDivider);
  ASSERT_NE(divider, lines.lines().end());
  // After the divider, only entries that contain SAW.
  for (auto line = divider + 1; line != lines.lines().end(); ++line)
    EXPECT_NE(line->find("SAW"), std::string::npos) << *line;
}

// The lists of a hand-made table, so that the rules are checked the same with or without
// WordNet in the build.
constexpr const char* kLines[] = {"BETTER\tGOOD\tWELL", "LEAVES\tLEAF\tLEAVE", "SAW\tSEE"};

LemmaTable handLemmas() {
  // nouns, verbs, adjectives, adverbs; each sorted, each lemma ended by a line feed.
  return LemmaTable("BET\nCAT\nDOE\nHOUSE\nPOLICEMAN\nUSE\n",
                    "BET\nCRY\nDO\nHOP\nHOPE\nSTOP\nUSE\n", "BIG\nGOOD\nHAPPY\nNEW\n", "WELL\n");
}

struct RealBaseCase {
  const char* name;
  std::string query;
  std::vector<std::string> bases;
  std::size_t irregular;
};

class RealBaseTable : public ::testing::TestWithParam<RealBaseCase> {};

TEST_P(RealBaseTable, KeepsTheLemmasOfTheRulesPartOfSpeech) {
  const ExceptionTable exceptions{std::span<const char* const>(kLines)};
  const BaseFormList forms = realBaseForms(GetParam().query, exceptions, handLemmas());
  EXPECT_EQ(forms.bases, GetParam().bases);
  EXPECT_EQ(forms.besideEntry, GetParam().irregular);
  EXPECT_TRUE(forms.everyBase);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RealBaseTable,
    ::testing::Values(RealBaseCase{"Irregular", "BETTER", {"GOOD", "WELL"}, 2},
                      RealBaseCase{"IrregularNounAndVerb", "LEAVES", {"LEAF", "LEAVE"}, 2},
                      RealBaseCase{"NounBeforeVerb", "DOES", {"DOE", "DO"}, 0},
                      RealBaseCase{"NoAdjectiveUse", "USER", {}, 0},
                      RealBaseCase{"AdjectiveRule", "BIGGER", {"BIG"}, 0},
                      RealBaseCase{"AdjectiveY", "HAPPIEST", {"HAPPY"}, 0},
                      RealBaseCase{"VerbY", "CRIED", {"CRY"}, 0},
                      RealBaseCase{"VerbE", "HOPED", {"HOPE", "HOP"}, 0},
                      RealBaseCase{"DoubledConsonant", "STOPPING", {"STOP"}, 0},
                      RealBaseCase{"NounMen", "POLICEMEN", {"POLICEMAN"}, 0},
                      RealBaseCase{"NoNounNew", "NEWS", {}, 0},
                      RealBaseCase{"Possessive", "CAT'S", {"CAT"}, 0},
                      RealBaseCase{"PossessiveOfAPlural", "HOUSES'", {"HOUSES", "HOUSE"}, 0},
                      RealBaseCase{"PhraseWord", "BLACK CATS", {"BLACK CAT"}, 0},
                      RealBaseCase{"PhraseIrregularWord", "I SAW", {"I SEE"}, 0},
                      RealBaseCase{"NoRuleForOtherBytes", "CAF\xC9S", {}, 0},
                      RealBaseCase{"Empty", "", {}, 0}),
    testing::CaseName());

TEST(LemmaTable, FindsEveryLemmaAndNothingElse) {
  const LemmaTable lemmas = handLemmas();
  EXPECT_EQ(lemmas.partsOf("BET"), kNoun | kVerb);
  EXPECT_EQ(lemmas.partsOf("CAT"), kNoun);
  EXPECT_EQ(lemmas.partsOf("USE"), kNoun | kVerb);
  EXPECT_EQ(lemmas.partsOf("WELL"), kAdverb);
  for (const char* absent : {"", "A", "BE", "BETS", "CA", "CATS", "ZZZ", "USED", "\n"})
    EXPECT_EQ(lemmas.partsOf(absent), 0u) << absent;
  EXPECT_FALSE(lemmas.empty());
  EXPECT_TRUE(LemmaTable("", "", "", "").empty());
  EXPECT_EQ(LemmaTable("", "", "", "").partsOf("CAT"), 0u);
}

TEST(LemmaList, ReadsTheFirstWordOfEachIndexLine) {
  std::istringstream index(
      "  1 This software and database is being provided\n"
      "black_cat n 1 1 @ 1 0 02124589\n"
      "cat n 8 5 @ ~ 8 1 02121808\n"
      "caf\xC3\xA9 n 1 0\n"
      "a n 3 1 @ 3 0 0\n");
  LemmaList list;
  list.addIndex(index);
  EXPECT_EQ(list.lemmas(), (std::set<std::string>{"A", "BLACK CAT", "CAT"}));
  std::ostringstream source;
  list.writeSource(source, "kLemmas");
  EXPECT_EQ(
      source.str(),
      "inline constexpr char kLemmas[] =\n    \"A\\n\"\n    \"BLACK CAT\\n\"\n    \"CAT\\n\";\n");
}

TEST(LemmaTable, WordNetsListsHoldKnownLemmas) {
  if (std::getenv("ZEFIRANO_EXPECT_NO_WORDNET") != nullptr) {
    EXPECT_TRUE(LemmaTable::wordNet().empty());
    return;
  }
  if (LemmaTable::wordNet().empty()) GTEST_SKIP() << "built without WordNet's index files";
  const LemmaTable& lemmas = LemmaTable::wordNet();
  EXPECT_EQ(lemmas.partsOf("CAT"), kNoun | kVerb);
  EXPECT_EQ(lemmas.partsOf("GOOD"), kNoun | kAdjective | kAdverb);
  EXPECT_EQ(lemmas.partsOf("NEW") & (kNoun | kVerb), 0u);
  EXPECT_NE(lemmas.partsOf("BLACK CAT"), 0u);
  EXPECT_EQ(lemmas.partsOf("USERS"), 0u);
}

}  // namespace
}  // namespace zefirano
