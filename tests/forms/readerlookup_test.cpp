// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's lookup: the real base forms of a word, shown beside its own entry or in its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "forms/baseforms.h"
#include "forms/lemmalist.h"
#include "forms/lemmatable.h"
#include "forms/taggedcountlist.h"
#include "forms/taggedcounttable.h"
#include "forms/wordclass.h"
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
  return !LemmaTable::wordNet().empty() && ExceptionTable::builtWithWordNet() &&
         !TaggedCountTable::wordNet().empty();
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

// The words whose base should stand beside their own entry, and the words whose look-alike
// base should not (USER: USE, EVENING: EVEN), each with its own entry.
const testing::TestDictionary& besideDictionary() {
  static const auto* const dictionary = [] {
    auto* d = new testing::TestDictionary;
    d->file('A', "ADDRESS == INDIRIZZARE\r\nADDRESSED == INDIRIZZATO\r\n");
    d->file('B', "BE == ESSERE\r\n");
    d->file('D', "DO == FARE\r\nDOE == DAINA\r\nDOES == FA\r\n");
    d->file('E', "END == FINE\r\nENDING == FINALE\r\nEVEN == PARI\r\nEVENING == SERA\r\n");
    d->file('H', "HA == AH\r\nHAS == HA\r\nHAVE == AVERE\r\nHI == CIAO\r\nHIS == SUO\r\n");
    d->file('I', "IT == ESSO\r\nITS == SUO\r\n");
    d->file('J', "JUDGE == GIUDICE\r\nJUDGES == GIUDICI\r\n");
    d->file('N', "NEW == NUOVO\r\nNEWS == NOTIZIE\r\n");
    d->file('O', "OWN == PROPRIO\r\nOWNER == PROPRIETARIO\r\n");
    d->file('R',
            "RESOLVE == RISOLVERE\r\nRESOLVING == RISOLUZIONE\r\nRESTRICT == LIMITARE\r\n"
            "RESTRICTING == RESTRITTIVO\r\n");
    d->file('U', "USE == USO\r\nUSER == UTENTE\r\n");
    d->file('W', "WA == WA\r\nWAS == ERA\r\nWELCOME == ACCOGLIERE\r\nWELCOMING == ACCOGLIENTE\r\n");
    return d;
  }();
  return *dictionary;
}

struct BesideCase {
  const char* name;
  std::string query;
  Lines reader;  // with WordNet, in the reader's mode; without it, the first line alone
};

class BaseBesideEntryTable : public ::testing::TestWithParam<BesideCase> {};

TEST_P(BaseBesideEntryTable, ShowsACommonBaseOfTheRulesPartOfSpeechOnly) {
  const BesideCase& c = GetParam();
  const auto lookUpBeside = [&](bool baseForms) {
    LineList lines;
    PlainProgress progress;
    RunLookup(c.query, false, besideDictionary().folder(), lines, progress,
              readerLookupOptions(baseForms));
    return lines.lines();
  };
  const Lines own{c.reader.front()};
  EXPECT_EQ(lookUpBeside(false), own);
  EXPECT_EQ(lookUpBeside(true), builtWithWordNet() ? c.reader : own);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BaseBesideEntryTable,
    ::testing::Values(
        BesideCase{
            "WelcomingWelcome", "WELCOMING", {"WELCOMING == ACCOGLIENTE", "WELCOME == ACCOGLIERE"}},
        BesideCase{"JudgesJudge", "JUDGES", {"JUDGES == GIUDICI", "JUDGE == GIUDICE"}},
        BesideCase{"EndingEnd", "ENDING", {"ENDING == FINALE", "END == FINE"}},
        BesideCase{
            "ResolvingResolve", "RESOLVING", {"RESOLVING == RISOLUZIONE", "RESOLVE == RISOLVERE"}},
        BesideCase{"AddressedAddress",
                   "ADDRESSED",
                   {"ADDRESSED == INDIRIZZATO", "ADDRESS == INDIRIZZARE"}},
        BesideCase{"RestrictingRestrict",
                   "RESTRICTING",
                   {"RESTRICTING == RESTRITTIVO", "RESTRICT == LIMITARE"}},
        // USE is no adjective, NEW no noun or verb; DOES, HAS, WAS and ITS are closed-class
        // words, and HAS and WAS have their bases from the exception lists alone; the verb
        // EVEN is in no tagged text.
        BesideCase{"UserNeverUse", "USER", {"USER == UTENTE"}},
        BesideCase{"NewsNeverNew", "NEWS", {"NEWS == NOTIZIE"}},
        BesideCase{"DoesNeverDoe", "DOES", {"DOES == FA"}},
        BesideCase{"HasNeverHa", "HAS", {"HAS == HA", "HAVE == AVERE"}},
        BesideCase{"WasNeverWa", "WAS", {"WAS == ERA", "BE == ESSERE"}},
        BesideCase{"ItsNeverIt", "ITS", {"ITS == SUO"}},
        BesideCase{"EveningNeverEven", "EVENING", {"EVENING == SERA"}},
        // HI is a noun, OWN an adjective; but HIS is a closed-class word, and OWNER a noun of
        // its own.
        BesideCase{"HisNeverHi", "HIS", {"HIS == SUO"}},
        BesideCase{"OwnerNeverOwn", "OWNER", {"OWNER == PROPRIETARIO"}}),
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

// Tagged counts as WordNet's would give them, and the lemmas they belong to, for the words of
// the tables and the rules' corner cases; kCommonBaseCount decides between ABUSE
// (exactly that many) and FROST (one fewer).
const TaggedCountTable& handCounts() {
  static const std::string common = std::to_string(kCommonBaseCount);
  static const std::string fewer = std::to_string(kCommonBaseCount - 1);
  static const std::string nouns = "IT\t30\nJUDGE\t9\nUSE\t118\n";
  static const std::string verbs = "ABUSE\t" + common + "\nADDRESS\t31\nDO\t976\nEND\t92\nFROST\t" +
                                   fewer +
                                   "\nHAVE\t2372\nHOP\t120\nHOPE\t9\nJUDGE\t26\nRESOLVE\t25\n" +
                                   "RESTRICT\t20\nSTOP\t50\nTAP\t16\nUSE\t624\nWELCOME\t21\n";
  static const std::string adjectives = "CLOSE\t86\nEVEN\t50\nIN\t3\nNEW\t366\nOWN\t259\n";
  static const TaggedCountTable table(nouns, verbs, adjectives, "");
  return table;
}

LemmaTable handLemmasWithCounts() {
  return LemmaTable(
      "CLOSER\nDOE\nEND\nHA\nIT\nJUDGE\nOWNER\nUSE\nWA\nWELCOME\n",
      "ABUSE\nADDRESS\nDO\nEND\nEVEN\nFROST\nHAVE\nHOP\nHOPE\nJUDGE\nRESOLVE\nRESTRICT\n"
      "STOP\nTAP\nTAPE\nUSE\nWELCOME\n",
      "CLOSE\nEVEN\nIN\nINNER\nNEW\nOWN\nWELCOME\n", "CLOSER\n");
}

constexpr const char* kIrregularLines[] = {"HAS\tHAVE", "WAS\tBE"};

struct CommonBaseCase {
  const char* name;
  std::string query;
  std::vector<std::string> bases;
  std::size_t besideEntry;
};

class CommonBaseTable : public ::testing::TestWithParam<CommonBaseCase> {};

TEST_P(CommonBaseTable, PutsTheCommonRuleBaseFirstAndBesideTheEntry) {
  const ExceptionTable exceptions{std::span<const char* const>(kIrregularLines)};
  const BaseFormList forms =
      realBaseForms(GetParam().query, exceptions, handLemmasWithCounts(), handCounts());
  EXPECT_EQ(forms.bases, GetParam().bases);
  EXPECT_EQ(forms.besideEntry, GetParam().besideEntry);
  EXPECT_TRUE(forms.everyBase);
  // Without counts no base a rule makes is beside the entry, and the bases are the same.
  const BaseFormList uncounted =
      realBaseForms(GetParam().query, exceptions, handLemmasWithCounts());
  EXPECT_EQ(std::set<std::string>(uncounted.bases.begin(), uncounted.bases.end()),
            std::set<std::string>(forms.bases.begin(), forms.bases.end()));
  if (exceptions.basesOf(GetParam().query).empty()) {
    EXPECT_EQ(uncounted.besideEntry, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommonBaseTable,
    ::testing::Values(CommonBaseCase{"WelcomingWelcome", "WELCOMING", {"WELCOME"}, 1},
                      // The noun JUDGE is tagged 9 times, the verb 26: the more common counts.
                      CommonBaseCase{"JudgesJudge", "JUDGES", {"JUDGE"}, 1},
                      CommonBaseCase{"EndingEnd", "ENDING", {"END"}, 1},
                      CommonBaseCase{"ResolvingResolve", "RESOLVING", {"RESOLVE"}, 1},
                      CommonBaseCase{"AddressedAddress", "ADDRESSED", {"ADDRESS"}, 1},
                      CommonBaseCase{"RestrictingRestrict", "RESTRICTING", {"RESTRICT"}, 1},
                      CommonBaseCase{"AsCommonAsNeeded", "ABUSED", {"ABUSE"}, 1},
                      CommonBaseCase{"OneTooFew", "FROSTED", {"FROST"}, 0},
                      // A base that is no lemma of its rule's part of speech is no base at all.
                      CommonBaseCase{"UserNeverUse", "USER", {}, 0},
                      CommonBaseCase{"NewsNeverNew", "NEWS", {}, 0},
                      // The verb EVEN is never tagged; the adjective's count is not the verb's.
                      CommonBaseCase{"EveningNeverEven", "EVENING", {"EVEN"}, 0},
                      // Closed-class words: the word (DOES, ITS) or the base (INNER: IN).
                      CommonBaseCase{"DoesNeitherDoeNorDo", "DOES", {"DOE", "DO"}, 0},
                      CommonBaseCase{"ItsNeverIt", "ITS", {"IT"}, 0},
                      CommonBaseCase{"InnerNeverIn", "INNER", {"IN"}, 0},
                      // An auxiliary takes no base a rule makes, however common (HAVE is no
                      // closed-class base: it is a verb of its own too).
                      CommonBaseCase{"HavingNeverHave", "HAVING", {"HAVE"}, 0},
                      // The exception lists alone.
                      CommonBaseCase{"HasHaveNeverHa", "HAS", {"HAVE"}, 1},
                      CommonBaseCase{"WasBeNeverWa", "WAS", {"BE"}, 1},
                      // The rules' order decides between spellings, not the counts: HOPED is HOPE,
                      // however common HOP; TAPED is TAPE, which is never tagged, and never TAP.
                      CommonBaseCase{"HopedIsHopeNotHop", "HOPED", {"HOPE", "HOP"}, 1},
                      CommonBaseCase{"TapedIsNeverTap", "TAPED", {"TAPE", "TAP"}, 0},
                      CommonBaseCase{"DoubledConsonant", "STOPPING", {"STOP"}, 1},
                      // -ER: an agent noun is a word of its own; a comparative WordNet has as an
                      // adverb too is not.
                      CommonBaseCase{"OwnerNeverOwn", "OWNER", {"OWN"}, 0},
                      CommonBaseCase{"CloserClose", "CLOSER", {"CLOSE"}, 1},
                      // A possessive takes no base beside its entry; the owner stands in for it.
                      CommonBaseCase{"Possessive", "JUDGE'S", {"JUDGE"}, 0}),
    testing::CaseName());

TEST(TaggedCountList, SumsTheSensesOfEachLemmaByPartOfSpeech) {
  std::istringstream cntlist(
      "welcome%2:41:00:: 1 17\n"
      "welcome%2:32:00:: 2 4\n"
      "welcome%1:04:00:: 1 2\n"
      "fine%5:00:00:good:01 1 5\n"
      "fine%3:00:01:: 2 3\n"
      "well%4:02:00:: 1 9\n"
      "turn_off%2:35:00:: 1 6\n"
      "caf\xC3\xA9%1:13:00:: 1 7\n"
      "broken line\n"
      "nothing%9:00:00:: 1 4\n");
  TaggedCountList list;
  list.addList(cntlist);
  using Counts = std::map<std::string, unsigned>;
  EXPECT_EQ(list.counts(0), (Counts{{"WELCOME", 2}}));
  EXPECT_EQ(list.counts(1), (Counts{{"TURN OFF", 6}, {"WELCOME", 21}}));
  EXPECT_EQ(list.counts(2), (Counts{{"FINE", 8}}));
  EXPECT_EQ(list.counts(3), (Counts{{"WELL", 9}}));
  std::ostringstream source;
  list.writeSource(source, true);
  EXPECT_EQ(source.str(),
            "inline constexpr bool kCountsFromWordNet = true;\n"
            "inline constexpr char kNounCounts[] =\n    \"WELCOME\\t2\\n\";\n"
            "inline constexpr char kVerbCounts[] =\n    \"TURN OFF\\t6\\n\"\n"
            "    \"WELCOME\\t21\\n\";\n"
            "inline constexpr char kAdjectiveCounts[] =\n    \"FINE\\t8\\n\";\n"
            "inline constexpr char kAdverbCounts[] =\n    \"WELL\\t9\\n\";\n");
}

TEST(TaggedCountTable, FindsEachLemmasCountInItsPartOfSpeech) {
  const TaggedCountTable counts("CAT\t25\nCAT BURGLAR\t1\nCATS\t3\nDOG\t40\n", "CAT\t2\n", "", "");
  EXPECT_EQ(counts.countOf("CAT", kNoun), 25u);
  EXPECT_EQ(counts.countOf("CAT BURGLAR", kNoun), 1u);
  EXPECT_EQ(counts.countOf("CATS", kNoun), 3u);
  EXPECT_EQ(counts.countOf("DOG", kNoun), 40u);
  EXPECT_EQ(counts.countOf("CAT", kVerb), 2u);
  for (const char* absent : {"", "CA", "CAT BURGLARS", "COW", "ZEBRA", "\t", "\n"})
    EXPECT_EQ(counts.countOf(absent, kNoun), 0u) << absent;
  EXPECT_EQ(counts.countOf("DOG", kVerb), 0u);
  EXPECT_EQ(counts.countOf("CAT", kAdjective), 0u);
  // Only one part of speech at a time.
  EXPECT_EQ(counts.countOf("CAT", static_cast<PartOfSpeech>(kNoun | kVerb)), 0u);
  EXPECT_EQ(counts.countOf("CAT", static_cast<PartOfSpeech>(16)), 0u);
  EXPECT_FALSE(counts.empty());
  EXPECT_TRUE(TaggedCountTable::none().empty());
}

TEST(TaggedCountTable, WordNetsCountsAreThere) {
  if (std::getenv("ZEFIRANO_EXPECT_NO_WORDNET") != nullptr) {
    EXPECT_TRUE(TaggedCountTable::wordNet().empty());
    return;
  }
  if (TaggedCountTable::wordNet().empty()) GTEST_SKIP() << "built without WordNet's cntlist.rev";
  const TaggedCountTable& counts = TaggedCountTable::wordNet();
  EXPECT_GE(counts.countOf("WELCOME", kVerb), kCommonBaseCount);
  EXPECT_GE(counts.countOf("TURN OFF", kVerb), 1u);
  EXPECT_EQ(counts.countOf("EVEN", kVerb), 0u);
  EXPECT_GT(counts.countOf("EVEN", kAdjective), 0u);
}

TEST(WordClass, ClosedClassesAndParticles) {
  for (const char* word : {"ITS", "HIS", "THIS", "THE", "OF", "AND", "LEST", "DOES", "WAS", "MUST"})
    EXPECT_TRUE(isClosedClass(word)) << word;
  // Particles that are no preposition are open-class words: BACKS gets its base.
  for (const char* word : {"AWAY", "BACK", "APART", "TOGETHER"}) {
    EXPECT_FALSE(isClosedClass(word)) << word;
    EXPECT_EQ(wordClassesOf(word), kParticle) << word;
  }
  EXPECT_EQ(wordClassesOf("OFF"), kPreposition | kParticle);
  EXPECT_EQ(wordClassesOf("THAT"), kPronoun | kDeterminer | kConjunction);
  for (const char* word : {"", "CAT", "WELCOME", "its", "ITS ", "DOING"})
    EXPECT_EQ(wordClassesOf(word), 0u) << word;
}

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
