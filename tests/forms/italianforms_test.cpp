// SPDX-License-Identifier: GPL-3.0-or-later
// Italian queries for the reverse dictionary: elisions, base forms and the lookup with them.
#include "forms/italianforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lookup/resultlines.h"
#include "lookup/runlookup.h"
#include "tests/support/tempfolder.h"

namespace zefirano {
namespace {

using Lines = std::vector<std::string>;

// The selection is put in capitals with its accented letters kept, the punctuation around it is
// trimmed, and the 0x92 byte inside becomes a plain apostrophe.
TEST(ItalianQuery, KeepsAccentsAndCutsEdgesAsAReaderSelects) {
  EXPECT_EQ(italianQueryFromSelection("citt\xE0"), "CITT\xC0");
  EXPECT_EQ(italianQueryFromSelection("\xABperch\xE9?\xBB"), "PERCH\xC9");
  // The literal is split because 'a' is a hex digit: written as one literal, "\x92anno" would read
  // as the single escape \x92a followed by "nno".
  EXPECT_EQ(italianQueryFromSelection("l\x92"
                                      "anno,"),
            "L'ANNO");
}

// A query and the word left once its elided prefix is removed, or "" when no elision applies.
struct ElisionCase {
  const char* query;
  const char* opened;
};

class Elision : public ::testing::TestWithParam<ElisionCase> {};

TEST_P(Elision, OpensArticlesPrepositionsAndPronounsOnly) {
  EXPECT_EQ(openElision(GetParam().query), GetParam().opened);
}

// The prefixes removed differ in length (L', UN', C', DELL', ALL', QUEST'). "" is expected for an
// apostrophe at the end, at the start, twice in a word, or not at all.
INSTANTIATE_TEST_SUITE_P(
    Forms, Elision,
    ::testing::Values(ElisionCase{"DELL'ACQUA", "ACQUA"}, ElisionCase{"L'ANNO", "ANNO"},
                      ElisionCase{"UN'ORA", "ORA"}, ElisionCase{"ALL'ESTERO", "ESTERO"},
                      ElisionCase{"C'\xC8", "\xC8"}, ElisionCase{"QUEST'ANNO", "ANNO"},
                      ElisionCase{"PO'", ""},  // apocope, no elision
                      ElisionCase{"UN PO'", ""}, ElisionCase{"ROCK'N'ROLL", ""},  // not Italian
                      ElisionCase{"'ANNO", ""}, ElisionCase{"ACQUA", ""}));

// The table of forms: the base must be among the candidates, before the wrong bases a
// stemmer of the word list gives (CASE: CASO, from Hunspell's it_IT).
struct BaseCase {
  const char* form;
  const char* base;
  // An empty string skips the check that a worse guess comes later.
  const char* after;  // a candidate that must come later, or ""
};

class ItalianBase : public ::testing::TestWithParam<BaseCase> {};

// The base must be among the candidates, and the form itself must never be. If the later candidate
// is missing, find returns end, which is after every found position, so the ordering check still
// passes.
TEST_P(ItalianBase, FindsTheBaseBeforeWorseGuesses) {
  const std::vector<std::string> candidates = italianBaseFormCandidates(GetParam().form);
  const auto base = std::find(candidates.begin(), candidates.end(), GetParam().base);
  ASSERT_NE(base, candidates.end()) << GetParam().form;
  // Tests the first character to tell an empty string from a given candidate.
  if (*GetParam().after != '\0') {
    const auto after = std::find(candidates.begin(), candidates.end(), GetParam().after);
    EXPECT_LT(base, after) << GetParam().form;
  }
  EXPECT_EQ(std::find(candidates.begin(), candidates.end(), GetParam().form), candidates.end());
}

// The rows reach past simple endings: irregular verbs (VADO gives ANDARE, SONO gives ESSERE), a
// one-byte form with ESSERE as its base, and plurals whose spelling changes (UOMINI gives UOMO,
// ATTRICI gives ATTORE).
INSTANTIATE_TEST_SUITE_P(Forms, ItalianBase,
                         ::testing::Values(
                             // plurals and feminines
                             BaseCase{"CASE", "CASA", "CASO"}, BaseCase{"BELLE", "BELLO", ""},
                             BaseCase{"BELLA", "BELLO", ""}, BaseCase{"GATTI", "GATTO", ""},
                             BaseCase{"CANI", "CANE", ""}, BaseCase{"BANCHE", "BANCA", ""},
                             BaseCase{"BANCHI", "BANCO", ""}, BaseCase{"LAGHI", "LAGO", ""},
                             BaseCase{"BOLLETTE", "BOLLETTA", ""},
                             BaseCase{"ARANCE", "ARANCIA", ""}, BaseCase{"ATTRICI", "ATTORE", ""},
                             BaseCase{"UOMINI", "UOMO", ""}, BaseCase{"AMICI", "AMICO", ""},
                             // participles and gerunds
                             BaseCase{"ANDATO", "ANDARE", ""}, BaseCase{"MANGIATE", "MANGIARE", ""},
                             BaseCase{"VENDUTO", "VENDERE", ""}, BaseCase{"DORMITA", "DORMIRE", ""},
                             BaseCase{"PARLANDO", "PARLARE", ""}, BaseCase{"FATTO", "FARE", ""},
                             BaseCase{"DETTO", "DIRE", ""}, BaseCase{"VISTO", "VEDERE", ""},
                             // conjugated verbs
                             BaseCase{"VADO", "ANDARE", ""}, BaseCase{"SONO", "ESSERE", ""},
                             BaseCase{"\xC8", "ESSERE", ""}, BaseCase{"HANNO", "AVERE", ""},
                             BaseCase{"PARLO", "PARLARE", ""}, BaseCase{"MANGI", "MANGIARE", ""},
                             BaseCase{"PARLANO", "PARLARE", ""}, BaseCase{"CREDONO", "CREDERE", ""},
                             BaseCase{"FINISCE", "FINIRE", ""},
                             BaseCase{"PARLAVANO", "PARLARE", ""},
                             BaseCase{"CERCHIAMO", "CERCARE", ""},
                             BaseCase{"CERCHER\xD2", "CERCARE", ""},
                             BaseCase{"PARLEREBBE", "PARLARE", ""}, BaseCase{"VEDE", "VEDERE", ""},
                             BaseCase{"PU\xD2", "POTERE", ""}));

// An invariable word, a two-letter word and a three-word phrase get no candidates at all.
TEST(ItalianBase, InvariableAndShortWordsGetNoRuleGuesses) {
  EXPECT_TRUE(italianBaseFormCandidates("CITT\xC0").empty());
  EXPECT_TRUE(italianBaseFormCandidates("IL").empty());
  EXPECT_TRUE(italianBaseFormCandidates("FARE LA SPESA").empty());
}

// A reverse dictionary with the bases of the table and the wrong guesses a loose rule reaches.
class ItalianLookup : public ::testing::Test {
 protected:
  // Each initial gets a file of "HEADWORD == TRANSLATION" lines ended by CRLF. D, G, L and V get
  // empty files, so queries with those initials (DELL'ACQUA, GATTI, L'ANNO, VADO) find no entry
  // under their own form.
  ItalianLookup() {
    temp.write("dizionari/ie_A.txt",
               "ACQUA == WATER\r\nALL'ESTERO == ABROAD\r\nANDARE == GO\r\nANDATO == GONE\r\n"
               "ANNO == YEAR\r\n");
    temp.write("dizionari/ie_B.txt", "BELLO == BEAUTIFUL\r\n");
    temp.write("dizionari/ie_C.txt", "CASA == HOME; HOUSE\r\nCASO == CASE; CHANCE\r\n");
    temp.write("dizionari/ie_E.txt", "ESTERO == FOREIGN\r\n");
    for (const char* initial : {"D", "G", "L", "V"}) {
      temp.write(std::string("dizionari/ie_") + initial + ".txt", "");
    }
  }
  // Runs the lookup without the sweep, on the reverse view of the folder with the Italian options,
  // and returns the lines collected.
  Lines lookUp(std::string_view query) {
    LineList lines;
    PlainProgress progress;
    RunLookup(query, false, DictionaryFolder(temp.path() + "/dizionari").reverse(), lines, progress,
              italianLookupOptions());
    return lines.lines();
  }
  // The fixture owns the folder, so each lookUp within one test reads the same files.
  testing::TempFolder temp;
};

TEST_F(ItalianLookup, BasesStandInForAFormWithNoEntryAndFollowAnEntry) {
  // CASE has no entry, so its candidate bases stand in for it, in candidate order: CASA before
  // CASO.
  EXPECT_EQ(lookUp("CASE"), (Lines{"CASA == HOME; HOUSE", "CASO == CASE; CHANCE"}));
  EXPECT_EQ(lookUp("BELLE"), (Lines{"BELLO == BEAUTIFUL"}));
  // VADO has no entry, and its base ANDARE is found through the Italian base forms.
  EXPECT_EQ(lookUp("VADO"), (Lines{"ANDARE == GO"}));
  // DELL'ACQUA has no entry; once the elision is opened, ACQUA is looked up instead.
  EXPECT_EQ(lookUp("DELL'ACQUA"), (Lines{"ACQUA == WATER"}));
  EXPECT_EQ(lookUp("L'ANNO"), (Lines{"ANNO == YEAR"}));
  // The exact entry first, then the word after the elision.
  EXPECT_EQ(lookUp("ALL'ESTERO"), (Lines{"ALL'ESTERO == ABROAD", "ESTERO == FOREIGN"}));
  // A participle with an entry of its own keeps it first; its regular base is not added.
  EXPECT_EQ(lookUp("ANDATO"), (Lines{"ANDATO == GONE"}));
  // A base form that has its own entry shows that entry alone.
  EXPECT_EQ(lookUp("CASA"), (Lines{"CASA == HOME; HOUSE"}));
  // GATTO, the base of GATTI, has no entry either, so the lookup gives no line.
  EXPECT_TRUE(lookUp("GATTI").empty());
}

}  // namespace
}  // namespace zefirano
