// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's lookup with the phrases of the sentence, against phrases given by the test, and
// the outcome that tells how each headword was reached.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "lookup/runlookup.h"
#include "tests/support/casename.h"
#include "tests/support/dictionary.h"
#include "tests/support/ioerror.h"

namespace zefirano {
namespace {

using Lines = std::vector<std::string>;

constexpr HeadwordRoute kExact = HeadwordRoute::kExact;
constexpr HeadwordRoute kBase = HeadwordRoute::kBaseForm;
constexpr HeadwordRoute kPhrase = HeadwordRoute::kPhrase;

// Phrases and bases as the forms library would make them, fixed per query, so that these tests
// check the lookup and not the rules.
const std::map<std::string, Lines> kPhrases = {
    {"TURNS", {"TURNS THE HEATING OFF", "TURN THE HEATING OFF", "TURN OFF", "TURN"}},
    {"OFF", {"TURN OFF", "QUUX OFF", "/OFF"}},
    {"GAVE", {"GIVE IT UP", "GIVE UP", "GIVE UP"}},
    {"PUT", {"PUT OFF", "PUT UP WITH", "PUT UP"}},
    {"CAT", {"BLACK CAT", "CAT"}},
    {"CATS", {"BLACK CATS", "BLACK CAT"}},
};
const std::map<std::string, BaseFormList> kBases = {
    {"TURNS", {{"TURN"}, 0, true}},
    {"GAVE", {{"GIVE"}, 1, true}},
    {"CATS", {{"BLACK CAT", "CAT"}, 0, false}},
};

struct Reached {
  std::string line;
  HeadwordRoute route;
};

class PhraseLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    dictionary.file('B', "BLACK CAT == GATTO NERO\r\n");
    dictionary.file('C', "CAT == GATTO\r\nCATS == GATTI\r\n");
    dictionary.file('D', "DOE == DAINA\r\n");
    dictionary.file('G', "GIVE == DARE\r\nGIVE UP == RINUNCIARE\r\nGAVE == DIEDE\r\n");
    dictionary.file('O', "OFF == SPENTO\r\n");
    dictionary.file('P', "PUT UP == ALLOGGIARE\r\nPUT == METTERE\r\nPUT OFF == RIMANDARE\r\n");
    dictionary.file('T', "TURN OFF == SPEGNERE\r\nTURN == GIRARE\r\n");
  }

  // The reader's lookup of query with the context "...", or without a context.
  std::vector<Reached> lookUp(const std::string& query, bool baseForms = true, bool context = true,
                              bool sweep = false) {
    LookupOptions options;
    options.baseForms = baseForms;
    options.baseFormList = [](std::string_view text) {
      const auto found = kBases.find(std::string(text));
      return found == kBases.end() ? BaseFormList{} : found->second;
    };
    options.phraseList = [this](std::string_view text, const LookupContext& around) {
      ++phraseCalls;
      EXPECT_EQ(around.text, "the text around");
      EXPECT_EQ(around.offset, 4u);
      EXPECT_EQ(around.length, 4u);
      const auto found = kPhrases.find(std::string(text));
      return found == kPhrases.end() ? Lines{} : found->second;
    };
    if (context) options.context = LookupContext{"the text around", 4, 4};
    const LookupOutcome outcome =
        RunLookup(query, sweep, dictionary.folder(), lines, progress, options);
    std::vector<Reached> reached;
    for (const ReachedHeadword& headword : outcome.headwords) {
      const std::string& line = lines.lines().at(reached.size());
      EXPECT_EQ(line.rfind(headword.headword + " == ", 0), 0u) << line;
      reached.push_back({line, headword.route});
    }
    return reached;
  }

  testing::TestDictionary dictionary;
  LineList lines;
  testing::RecordingProgress progress;
  int phraseCalls = 0;
};

bool operator==(const Reached& a, const Reached& b) {
  return a.line == b.line && a.route == b.route;
}
void PrintTo(const Reached& reached, std::ostream* out) {
  *out << '"' << reached.line << "\" " << static_cast<int>(reached.route);
}

struct PhraseCase {
  const char* name;
  std::string query;
  std::vector<Reached> reached;
};

class PhraseTable : public PhraseLookup, public ::testing::WithParamInterface<PhraseCase> {};

TEST_P(PhraseTable, PhrasesComeBeforeTheQuerysOwnEntry) {
  EXPECT_EQ(lookUp(GetParam().query), GetParam().reached);
  EXPECT_EQ(phraseCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Phrases, PhraseTable,
    ::testing::Values(
        // The phrase in the order of the list, then the base in the query's place. TURN, a
        // phrase of the list and a base, is shown as the base.
        PhraseCase{"PhraseThenBase",
                   "TURNS",
                   {{"TURN OFF == SPEGNERE", kPhrase}, {"TURN == GIRARE", kBase}}},
        // Phrases in another file, in a file that does not exist, in a file no name can hold.
        PhraseCase{"PhraseThenOwnEntry",
                   "OFF",
                   {{"TURN OFF == SPEGNERE", kPhrase}, {"OFF == SPENTO", kExact}}},
        // A phrase listed twice is shown once; the base beside the entry comes after it.
        PhraseCase{"PhraseBeforeOwnEntryAndItsBase",
                   "GAVE",
                   {{"GIVE UP == RINUNCIARE", kPhrase},
                    {"GAVE == DIEDE", kExact},
                    {"GIVE == DARE", kBase}}},
        // Every phrase found, in the list's order, not the file's.
        PhraseCase{"PhrasesInTheListsOrder",
                   "PUT",
                   {{"PUT OFF == RIMANDARE", kPhrase},
                    {"PUT UP == ALLOGGIARE", kPhrase},
                    {"PUT == METTERE", kExact}}},
        // The query itself among the phrases is the query's entry.
        PhraseCase{"QueryAmongThePhrases",
                   "CAT",
                   {{"BLACK CAT == GATTO NERO", kPhrase}, {"CAT == GATTO", kExact}}},
        // A phrase that is also a base is shown as the base, where the bases go.
        PhraseCase{"PhraseThatIsABase", "CATS", {{"CATS == GATTI", kExact}}},
        PhraseCase{"NoPhrase", "GIVE", {{"GIVE == DARE", kExact}}},
        PhraseCase{"Nothing", "DOG", {}}),
    testing::CaseName());

TEST_F(PhraseLookup, WithoutAContextNoPhraseIsAskedFor) {
  EXPECT_EQ(lookUp("TURNS", true, false), (std::vector<Reached>{{"TURN == GIRARE", kBase}}));
  EXPECT_EQ(phraseCalls, 0);
}

// The plain lookup takes no phrase and no base, whatever the options hold.
TEST_F(PhraseLookup, PlainLookupIgnoresTheContext) {
  EXPECT_EQ(lookUp("TURNS", false), std::vector<Reached>{});
  EXPECT_EQ(lookUp("OFF", false), (std::vector<Reached>{{"OFF == SPENTO", kExact}}));
  EXPECT_EQ(lookUp("CAT", false), (std::vector<Reached>{{"CAT == GATTO", kExact}}));
  EXPECT_EQ(phraseCalls, 0);
}

TEST_F(PhraseLookup, OutcomeListsNoSweepLine) {
  dictionary.fillSweepList();
  EXPECT_EQ(lookUp("OFF", true, true, true),
            (std::vector<Reached>{{"TURN OFF == SPEGNERE", kPhrase}, {"OFF == SPENTO", kExact}}));
  EXPECT_EQ(lines.lines(),
            (Lines{"TURN OFF == SPEGNERE", "OFF == SPENTO", std::string(kDivider), "OFF == SPENTO",
                   "PUT OFF == RIMANDARE", "TURN OFF == SPEGNERE"}));
  EXPECT_EQ(progress.position(), 0);
}

// A phrase's file that cannot be read fails the lookup, as a base's does.
TEST_F(PhraseLookup, PhraseFileThatCannotBeReadIsAnError) {
  std::remove((dictionary.path() + "/ei_T.txt").c_str());
  dictionary.temp().makeFolder("dizionari/ei_T.txt");
  EXPECT_IO_ERROR(lookUp("OFF"), IoError::Kind::kAccessDenied, "File access denied",
                  dictionary.path() + "/ei_T.txt");
}

// The query's own file must exist, phrases or not.
TEST_F(PhraseLookup, QueryFileMissingIsTheUsualError) {
  std::remove((dictionary.path() + "/ei_O.txt").c_str());
  EXPECT_IO_ERROR(lookUp("OFF"), IoError::Kind::kFileNotFound, "File not found",
                  dictionary.path() + "/ei_O.txt");
}

// Found in one pass over a file of many lines, the phrase after the query.
TEST_F(PhraseLookup, FindsAPhraseAfterTheQueryInALongFile) {
  std::string bytes = "PUT == METTERE\r\n";
  for (int i = 0; i < 30'000; ++i) bytes += "PUTTY" + std::to_string(i) + " == STUCCO\r\n";
  bytes += "PUT UP == ALLOGGIARE\r\n";
  dictionary.file('P', bytes);
  EXPECT_EQ(lookUp("PUT"),
            (std::vector<Reached>{{"PUT UP == ALLOGGIARE", kPhrase}, {"PUT == METTERE", kExact}}));
}

}  // namespace
}  // namespace zefirano
