// SPDX-License-Identifier: GPL-3.0-or-later
// zefirano-lookup --reverse on a folder that zefirano-import made: the Italian-English way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/tempfolder.h"

namespace zefirano {
namespace {

using testing::runProcess;

// A dictionary imported from a small supplement, made once for every case.
const std::string& importedFolder() {
  // The lambda runs once, at the first call from any case. The TempFolder is static, so the folder
  // stays for every later case. The path lives on the heap and is never deleted, so the returned
  // reference stays valid to the end of the program.
  static const std::string* const folder = [] {
    static testing::TempFolder temp;
    // Supplement lines are "HEADWORD == senses" with LF endings. The senses hold ';', ',',
    // parentheses, an elided article and a past form, which the cases below read back.
    const std::string supplement = temp.write("team.txt",
                                              "ATE == (pass. di eat) mangiare\n"
                                              "BANK == banca; riva (di fiume)\n"
                                              "CITY == citt\xC3\xA0\n"
                                              "DEADLINE == scadenza, termine\n"
                                              "EAT == mangiare\n"
                                              "EXPIRY == scadenza\n"
                                              "HOME == casa\n"
                                              "HOUSE == casa; abitazione\n"
                                              "GO == andare\n"
                                              "SHORE == riva\n"
                                              "WATER == l'acqua\n"
                                              "YEAR == anno\n");
    auto* path = new std::string(temp.path() + "/dizionari");
    // The supplement goes in through -s, together with -r. The folder written here is the one
    // every case passes to -d.
    const testing::ProcessResult result = runProcess(testing::binFolder() + "/zefirano-import",
                                                     {"-o", *path, "-r", "-s", supplement});
    // A failed import marks only the test that first called this as failed. Later cases use
    // whatever folder is there.
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    return path;
  }();
  return *folder;
}

struct ReverseCase {
  const char* name;
  std::vector<std::string> args;
  int exitStatus;
  std::string out;
};

class ReverseLookup : public ::testing::TestWithParam<ReverseCase> {};

TEST_P(ReverseLookup, PrintsAndExitsAsTheEnglishLookupDoes) {
  // The case's args follow "-d FOLDER".
  std::vector<std::string> args = {"-d", importedFolder()};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const testing::ProcessResult result = runProcess(testing::binFolder() + "/zefirano-lookup", args);
  EXPECT_EQ(result.exitStatus, GetParam().exitStatus) << result.err;
  EXPECT_EQ(result.out, GetParam().out);
}

// Each Italian word lists the English headwords whose senses hold it: SCADENZA comes from
// DEADLINE's "scadenza, termine" and from EXPIRY's "scadenza". "l'acqua" is found as ACQUA, and
// "dell'acqua" only with -b. Without -r the same folder is looked up the English way, so scadenza
// misses with status 1.
INSTANTIATE_TEST_SUITE_P(
    Imported, ReverseLookup,
    ::testing::Values(
        ReverseCase{"ExactItalianWord", {"-r", "Scadenza."}, 0, "SCADENZA == DEADLINE; EXPIRY\n"},
        ReverseCase{"LongOption", {"--reverse", "riva"}, 0, "RIVA == SHORE; BANK (di fiume)\n"},
        ReverseCase{"PastFormPointsAtTheVerb", {"-r", "mangiare"}, 0, "MANGIARE == EAT\n"},
        ReverseCase{"AccentsKept", {"-r", "citt\xC3\xA0"}, 0, "CITT\xC3\x80 == CITY\n"},
        ReverseCase{"ArticleLeftOutAtTheBuild", {"-r", "acqua"}, 0, "ACQUA == WATER\n"},
        ReverseCase{
            "ElisionOpenedWithBaseForms", {"-r", "-b", "dell'acqua"}, 0, "ACQUA == WATER\n"},
        ReverseCase{"ElisionKeptWithoutBaseForms", {"-r", "dell'acqua"}, 1, ""},
        ReverseCase{"PluralToItsBase", {"-r", "-b", "case"}, 0, "CASA == HOME; HOUSE\n"},
        ReverseCase{"IrregularVerb", {"-r", "-b", "vado"}, 0, "ANDARE == GO\n"},
        ReverseCase{"Miss", {"-r", "gatto"}, 1, ""},
        ReverseCase{"EnglishStaysTheDefault", {"scadenza"}, 1, ""},
        ReverseCase{"Sweep",
                    {"-r", "-s", "casa"},
                    0,
                    "CASA == HOME; HOUSE\n-----------------------------------\n"
                    "CASA == HOME; HOUSE\n"}),
    [](const ::testing::TestParamInfo<ReverseCase>& param) {
      // Each case's own name becomes the test name.
      return std::string(param.param.name);
    });

// With --suggest a miss still exits 1 and prints nothing on standard output. The query is shown in
// capitals, and the suggestion, one letter away, comes from the Italian words.
TEST(ReverseLookupSuggest, AMissSuggestsItalianWords) {
  const testing::ProcessResult result =
      runProcess(testing::binFolder() + "/zefirano-lookup",
                 {"-d", importedFolder(), "-r", "--suggest", "scadenze"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "zefirano-lookup: no entry for 'SCADENZE'; suggestions: SCADENZA\n");
}

}  // namespace
}  // namespace zefirano
