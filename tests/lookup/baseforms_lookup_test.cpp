// SPDX-License-Identifier: GPL-3.0-or-later
// The headword lookup with base forms, against candidates given by the test.
#include <gtest/gtest.h>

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

// Candidates as a rule set would make them, fixed per query, so that these tests check the
// lookup and not the rules.
const std::map<std::string, Lines> kCandidates = {
    {"HOUSES", {"HOUSE", "HOUS"}},
    {"WENT", {"GO", "WEND"}},
    {"WENDS", {"WEND", "GO"}},
    {"CHILDREN", {"CHILD"}},
    {"RUNNING", {"RUNN", "RUN", "RUNNE"}},
    {"STOPPED", {"STOPP", "STOP", "STOPPE"}},
    {"BETTER", {"GOOD", "WELL", "BETT"}},
    {"DOG'S", {"DOG"}},
    {"DOGS'", {"DOG", "DOGS"}},
    {"TOOK OFF", {"TAKE OFF"}},
    {"BLACK CATS", {"BLACK CAT"}},
    {"FLIES", {"FLY", "FLIE"}},
    {"CATS", {"CAT"}},
    {"AXES", {"AXIS", "AXE"}},
    {"QUUXES", {"ZQUUX", "QUUX"}},
    {"SLASHES", {"/ETC", "SLASH"}},
    {"MICE", {"MOUSE"}},
    {"KNIVES", {"KNIFE"}},
    {"ZAGS", {"ZAG"}},
    {"LICE", {"LOUSE"}},
};

Lines fakeCandidates(std::string_view query) {
  const auto found = kCandidates.find(std::string(query));
  return found == kCandidates.end() ? Lines{} : found->second;
}

class BaseFormLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    dictionary.file('A', "AXE == ASCIA\nAXIS == ASSE\n");
    dictionary.file('B', "BLACK CAT == GATTO NERO\n");
    dictionary.file('C', "CATS == GATTI\nCHILD == BAMBINO\nCAT == GATTO\n");
    dictionary.file('D', "DOG == CANE\nDOGS == CANI\n");
    dictionary.file('F', "FLYING == VOLANTE\n");
    // The first of two entries of a base form, as stored (lower case, no CR).
    dictionary.file('G', "GOOD == buono\r\nGO == ANDARE\nGO == MUOVERSI\n");
    dictionary.file('H', "HOUSEBOAT == CASA GALLEGGIANTE\nHOUSE == casa\r\nHOUS == X\n");
    // A CR inside a line is dropped before the comparison.
    dictionary.file('K', "KNI\rFE == COLTELLO\n");
    // A Ctrl-Z at a line start ends the file before the base form.
    // The query's own entry after a Ctrl-Z, its base form's before it: two searches.
    dictionary.file('L',
                    "LOUSE == PIDOCCHIO\n\x1A"
                    "LICE == X\n");
    dictionary.file('M',
                    "MAN == UOMO\n\x1A"
                    "MOUSE == TOPO\n");
    dictionary.file('Q', "QUUX == Q\n");
    dictionary.file('R', "RUN == CORRERE\n");
    dictionary.file('S', "SLASH == BARRA\nSTOP == FERMARE\n");
    dictionary.file('T', "TAKE OFF == DECOLLARE\n");
    dictionary.file('W', "WEND == ANDARSENE\nWELL == BENE\n");
  }

  Lines lookUp(std::string_view query, bool sweep = false, bool baseForms = true) {
    LookupOptions options;
    options.baseForms = baseForms;
    // The first candidate that has an entry stands in for a query with none.
    options.baseFormList = [](std::string_view text) {
      return BaseFormList{fakeCandidates(text), 0, false};
    };
    RunLookup(query, sweep, dictionary.folder(), lines, progress, options);
    return lines.lines();
  }

  testing::TestDictionary dictionary;
  LineList lines;
  testing::RecordingProgress progress;
};

struct FormCase {
  const char* name;
  const char* query;
  Lines expected;
};

class BaseFormTable : public BaseFormLookup, public ::testing::WithParamInterface<FormCase> {};

TEST_P(BaseFormTable, FirstLineIsTheFirstCandidateFound) {
  EXPECT_EQ(lookUp(GetParam().query), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, BaseFormTable,
    ::testing::Values(FormCase{"Plural", "HOUSES", {"HOUSE == casa"}},
                      FormCase{"IrregularInAnotherFile", "WENT", {"GO == ANDARE"}},
                      FormCase{"OwnFileBeforeAnotherWhenFirst", "WENDS", {"WEND == ANDARSENE"}},
                      FormCase{"IrregularPlural", "CHILDREN", {"CHILD == BAMBINO"}},
                      FormCase{"DoubledConsonant", "RUNNING", {"RUN == CORRERE"}},
                      FormCase{"DoubledConsonantPast", "STOPPED", {"STOP == FERMARE"}},
                      FormCase{"ComparativeInAnotherFile", "BETTER", {"GOOD == buono"}},
                      FormCase{"Possessive", "DOG'S", {"DOG == CANE"}},
                      FormCase{"PluralPossessive", "DOGS'", {"DOG == CANE"}},
                      FormCase{"PhraseOfTwoWords", "TOOK OFF", {"TAKE OFF == DECOLLARE"}},
                      FormCase{"PhraseLastWord", "BLACK CATS", {"BLACK CAT == GATTO NERO"}},
                      FormCase{"BaseMissingToo", "FLIES", {}},
                      FormCase{"ExactEntryBesideItsBase", "CATS", {"CATS == GATTI"}},
                      // AXE stands first in the file, but AXIS is the first candidate.
                      FormCase{"CandidateOrderBeforeFileOrder", "AXES", {"AXIS == ASSE"}},
                      FormCase{"CandidateInAMissingFile", "QUUXES", {"QUUX == Q"}},
                      FormCase{"CandidateNoFileCanHold", "SLASHES", {"SLASH == BARRA"}},
                      FormCase{"CandidateAfterCtrlZ", "MICE", {}},
                      FormCase{"QueryAfterCtrlZ", "LICE", {"LOUSE == PIDOCCHIO"}},
                      FormCase{"CarriageReturnInsideTheEntry", "KNIVES", {"KNIFE == COLTELLO"}},
                      FormCase{"NoCandidates", "HOUSEBOATS", {}},
                      FormCase{"ExactHeadword", "GO", {"GO == ANDARE"}}),
    testing::CaseName());

TEST_F(BaseFormLookup, OffFindsOnlyTheExactHeadword) {
  EXPECT_EQ(lookUp("HOUSES", false, false), Lines{});
  EXPECT_EQ(lookUp("WENT", false, false), Lines{});
}

TEST_F(BaseFormLookup, SweepStillLooksForTheQuery) {
  dictionary.file('G', "GO == ANDARE\nGREENHOUSES == SERRE\n");
  dictionary.fillSweepList();
  EXPECT_EQ(lookUp("HOUSES", true),
            (Lines{"HOUSE == casa", std::string(kDivider), "GREENHOUSES == SERRE"}));
  EXPECT_EQ(progress.position(), 0);
}

TEST_F(BaseFormLookup, QueryFileMissingIsTheUsualError) {
  // The candidates' file exists, the query's does not.
  EXPECT_IO_ERROR(lookUp("ZAGS"), IoError::Kind::kFileNotFound, "File not found",
                  dictionary.path() + "/ei_Z.txt");
}

TEST_F(BaseFormLookup, OtherErrorOfACandidateFileIsReported) {
  dictionary.file('W', "WEND == ANDARSENE\n");
  std::remove((dictionary.path() + "/ei_G.txt").c_str());
  dictionary.temp().makeFolder("dizionari/ei_G.txt");
  EXPECT_IO_ERROR(lookUp("WENT"), IoError::Kind::kAccessDenied, "File access denied",
                  dictionary.path() + "/ei_G.txt");
  EXPECT_EQ(lines.lines(), Lines{});
}

TEST_F(BaseFormLookup, BetterCandidateInALaterFileIsNotRead) {
  // WEND is found in the query's own file before GO's file would be read: GO comes first in
  // the list, so GO's file is read, and a folder there fails the lookup...
  std::remove((dictionary.path() + "/ei_G.txt").c_str());
  dictionary.temp().makeFolder("dizionari/ei_G.txt");
  EXPECT_THROW(lookUp("WENT"), IoError);
  // ...but once the best candidate is found, no file of a worse one is opened.
  EXPECT_EQ(lookUp("WENDS"), Lines{"WEND == ANDARSENE"});
}

TEST_F(BaseFormLookup, FindsCandidatesAcrossBufferBoundaries) {
  std::string bytes;
  for (int i = 0; i < 30'000; ++i) bytes += "HOUSE" + std::to_string(i) + " == CASA\r\n";
  bytes += "HOUSE == CASA\r\n";
  dictionary.file('H', bytes);
  EXPECT_EQ(lookUp("HOUSES"), Lines{"HOUSE == CASA"});
}

}  // namespace
}  // namespace zefirano
