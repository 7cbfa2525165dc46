// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookup/dictionaryfolder.h"
#include "lookup/runlookup.h"
#include "notebook/personalentries.h"
#include "tests/support/dictionary.h"
#include "tests/support/tempfolder.h"

namespace zefirano {
namespace {

using testing::TempFolder;
using Lines = std::vector<std::string>;

// A UTF-8 file with a comment line, blanks around the headword and around '==', and a Windows line
// end; load returns an error that tests false when all went well.
TEST(PersonalEntries, ReadsUtf8LinesInAnyCase) {
  TempFolder folder;
  folder.write(kPersonalEntriesFile,
               "# my own words\n"
               "  caf\xC3\xA9 ==  bar all'angolo \n"
               "CAT == gatto di casa\r\n"
               "cat == micio\n");
  PersonalEntries entries(folder.path());
  ASSERT_FALSE(entries.load());
  // The key is the headword in capitals, Windows-1252 for the lookup; the last line wins.
  EXPECT_EQ(entries.lineFor("CAF\xC9"), "CAF\xC9 == bar all'angolo");
  // 'CAT == gatto di casa' and 'cat == micio' fold to the one key CAT. The later line is kept,
  // rebuilt with the capital headword, one blank on each side of '==' and no carriage return.
  EXPECT_EQ(entries.lineFor("CAT"), "CAT == micio");
  // italianFor takes the headword in UTF-8 and in any case, so 'Caf' with its two-byte letter
  // reaches the entry keyed CAF\xC9; it returns only the trimmed text after '=='.
  EXPECT_EQ(entries.italianFor("Caf\xC3\xA9"), "bar all'angolo");
  // A headword with no line gives nullopt, not an empty string.
  EXPECT_EQ(entries.lineFor("DOG"), std::nullopt);
}

TEST(PersonalEntries, SetReplacesTheHeadwordsLinesAndKeepsComments) {
  TempFolder folder;
  const std::string path =
      folder.write(kPersonalEntriesFile, "# mine\nCAT == gatto\ncat == micio\nDOG == cane\n");
  PersonalEntries entries(folder.path());
  ASSERT_FALSE(entries.load());
  // set takes any case and trims the value, so both CAT lines give way to the single line 'CAT ==
  // felino'. remove drops the DOG line, and the comment line stays.
  entries.set("cat", " felino ");
  entries.remove("DOG");
  ASSERT_FALSE(entries.save());
  EXPECT_EQ(testing::readFile(path), "# mine\nCAT == felino\n");
}

struct OverlayCase {
  const char* name;
  const char* personal;  // voci.txt
  const char* query;
  bool sweep;
  Lines expected;
  bool showedPersonal;
};

class PersonalLookup : public ::testing::TestWithParam<OverlayCase> {};

// RunLookup through PersonalResultLines on a small dictionary.
TEST_P(PersonalLookup, PutsTheUsersLinesInPlaceOfTheDictionarys) {
  testing::TestDictionary dictionary;
  dictionary.file('C', "CAT == GATTO\nCATS AND DOGS == A CATINELLE\nCOW == MUCCA\n");
  dictionary.file('H', "HOUSECAT == GATTO DOMESTICO\n");
  dictionary.fillSweepList();
  TempFolder notebook;
  notebook.write(kPersonalEntriesFile, GetParam().personal);
  PersonalEntries entries(notebook.path());
  ASSERT_FALSE(entries.load());

  LineList lines;
  // Each line the lookup finds passes through PersonalResultLines, which puts the user's line for
  // the same headword in its place before it reaches lines.
  PersonalResultLines personal(lines, entries, GetParam().query);
  PlainProgress progress;
  LookupOptions options;
  options.sweepThreads = 1;
  RunLookup(GetParam().query, GetParam().sweep, dictionary.folder(), personal, progress, options);
  EXPECT_EQ(lines.lines(), GetParam().expected);
  EXPECT_EQ(personal.showedPersonalEntry(), GetParam().showedPersonal);
}

// In SweepLinesToo the exact answer comes first, then kDivider, then each swept line that holds
// CAT. CAT and HOUSECAT take the user's text, while CATS AND DOGS has no personal line and keeps
// the dictionary's. A personal line for COW shows nothing when the query is CAT.
INSTANTIATE_TEST_SUITE_P(
    Overlay, PersonalLookup,
    ::testing::Values(
        OverlayCase{"NoneOfTheUsers", "", "CAT", false, {"CAT == GATTO"}, false},
        OverlayCase{"Replaces", "cat == gatto mio\n", "CAT", false, {"CAT == gatto mio"}, true},
        OverlayCase{
            "AddsWhatTheDictionaryLacks", "dodo == dodo\n", "DODO", false, {"DODO == dodo"}, true},
        OverlayCase{"OtherHeadwordLeavesTheQueryAlone",
                    "cow == vacca\n",
                    "CAT",
                    false,
                    {"CAT == GATTO"},
                    false},
        OverlayCase{"SweepLinesToo",
                    "housecat == micio\ncat == gatto mio\n",
                    "CAT",
                    true,
                    {"CAT == gatto mio", std::string(kDivider), "CAT == gatto mio",
                     "CATS AND DOGS == A CATINELLE", "HOUSECAT == micio"},
                    true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zefirano
