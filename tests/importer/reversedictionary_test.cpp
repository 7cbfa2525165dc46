// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/reversedictionary.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "importer/importerror.h"
#include "importer/importrun.h"
#include "tests/support/tempfolder.h"

namespace zefirano::import {
namespace {

using testing::readFile;
using testing::TempFolder;

// What reverseItems makes of one line, each item as "ITALIAN>ENGLISH hint @sense".
struct ItemsCase {
  // Test name, returned by the name lambda at the end of the instantiation, so it must be unique
  // and hold only letters, digits or underscores.
  const char* name;
  const char* english;
  const char* italian;
  // Expected items in order, each written in the form that describe produces.
  std::vector<std::string> items;
};

// Builds "ITALIAN>ENGLISH", adds " hint" only when the hint is non-empty, then " @" and the sense
// index, and " past" when pastForm is set. For example, italian RIVA, english BANK, hint "(di
// fiume)" and sense 1 give "RIVA>BANK (di fiume) @1".
std::string describe(const ReverseItem& item) {
  std::string text = item.italian + ">" + item.english;
  if (!item.hint.empty()) text += " " + item.hint;
  return text + " @" + std::to_string(item.sense) + (item.pastForm ? " past" : "");
}

class Items : public ::testing::TestWithParam<ItemsCase> {};

// The whole list is compared in order, so a missing, extra or reordered item fails the case.
TEST_P(Items, SplitsALineIntoItsItalianItems) {
  std::vector<std::string> got;
  for (const ReverseItem& item : reverseItems(GetParam().english, GetParam().italian))
    got.push_back(describe(item));
  EXPECT_EQ(got, GetParam().items);
}

// Semicolons separate senses, numbered from 0, and commas separate alternatives within one sense.
// In the last case the two groups without letters leave no item but still use up sense numbers 0
// and 1, so SETTE gets sense 2.
INSTANTIATE_TEST_SUITE_P(
    Lines, Items,
    ::testing::Values(
        ItemsCase{"SensesAndAlternatives",
                  "DEADLINE",
                  "scadenza, termine; data",
                  {"SCADENZA>DEADLINE @0", "TERMINE>DEADLINE @0", "DATA>DEADLINE @1"}},
        ItemsCase{"ClarifierStaysAsAHint",
                  "BANK",
                  "banca; riva (di fiume), sponda; banco (di sabbia, nebbia)",
                  {"BANCA>BANK @0", "RIVA>BANK (di fiume) @1", "SPONDA>BANK @1",
                   "BANCO>BANK (di sabbia, nebbia) @2"}},
        ItemsCase{"ClarifierInTheMiddle",
                  "COUNT ON",
                  "contare (qualcuno) su",
                  {"CONTARE SU>COUNT ON (qualcuno) @0"}},
        ItemsCase{"PastFormPointsAtTheVerb",
                  "ATE",
                  "(pass. di eat) mangiare; Ate (dea greca dell'errore)",
                  {"MANGIARE>EAT @0 past", "ATE>ATE (dea greca dell'errore) @1"}},
        ItemsCase{"PastFormOfAPhraseVerb",
                  "FELT",
                  "feltro; (pass. di feel) sentire, provare",
                  {"FELTRO>FELT @0", "SENTIRE>FEEL @1 past", "PROVARE>FEEL @1 past"}},
        ItemsCase{"ElidedArticlesGo", "YEAR", "l'anno; un'ora", {"ANNO>YEAR @0", "ORA>YEAR @1"}},
        ItemsCase{"ArticlesBeforeOneWordGo",
                  "HOUSE",
                  "la casa, il tetto, lo zio, uno zaino",
                  {"CASA>HOUSE @0", "TETTO>HOUSE @0", "ZIO>HOUSE @0", "ZAINO>HOUSE @0"}},
        ItemsCase{
            "BracketedArticleGoesWithoutHint", "HOLIDAYS", "(le) ferie", {"FERIE>HOLIDAYS @0"}},
        ItemsCase{"PhrasesAndPrepositionsKeepTheirWords",
                  "ABROAD",
                  "all'estero; la casa di lui",
                  {"ALL'ESTERO>ABROAD @0", "LA CASA DI LUI>ABROAD @1"}},
        ItemsCase{"AccentsAreKeptInCapitals",
                  "CITY",
                  "citt\xE0; perch\xE9",
                  {"CITT\xC0>CITY @0", "PERCH\xC9>CITY @1"}},
        ItemsCase{
            "ItemsWithoutLettersAreLeftOut", "SEVEN", "7; (num.); sette", {"SETTE>SEVEN @2"}}),
    [](const ::testing::TestParamInfo<ItemsCase>& param) { return std::string(param.param.name); });

// The lines of a reverse dictionary made of English-Italian lines.
std::vector<std::pair<std::string, std::string>> reversed(
    const std::vector<std::pair<std::string, std::string>>& lines,
    const EnglishFrequencies* frequencies = nullptr) {
  // The frequencies may be null; of these tests, only the first passes counts.
  ReverseDictionary reverse(frequencies);
  for (const auto& [english, italian] : lines) reverse.addLine(english, italian);
  // Each pair is an Italian key and the English line built for it.
  return reverse.lines();
}

// Searches the lines in order and returns "(none)" when no line has the key, so a test can check
// that a line is absent with the same EXPECT_EQ.
std::string lineOf(const std::vector<std::pair<std::string, std::string>>& lines,
                   const std::string& italian) {
  for (const auto& [key, english] : lines) {
    if (key == italian) return english;
  }
  return "(none)";
}

TEST(ReverseOrder, FirstSenseThenSingleWordsThenCommonerThenPlace) {
  EnglishFrequencies counts;
  counts.add("shore", 20);
  counts.add("waterside", 1);
  counts.add("riverside", 5);
  // RIVA is the first sense of SHORE, WATERSIDE and RIVER BANK, and a later sense of RIVERSIDE and
  // BANK. Among the first senses, single words come before the phrase RIVER BANK, and SHORE (20)
  // comes before WATERSIDE (1). Among the later senses, RIVERSIDE (5) comes before BANK, which has
  // no count.
  const auto lines = reversed({{"BANK", "banca; riva (di fiume)"},
                               {"RIVER BANK", "riva"},
                               {"RIVERSIDE", "lungofiume; riva"},
                               {"SHORE", "riva; sponda"},
                               {"WATERSIDE", "riva"}},
                              &counts);
  // SHORE and WATERSIDE have it first (SHORE commoner), RIVER BANK too but is a phrase; then
  // the later senses, commoner first.
  EXPECT_EQ(lineOf(lines, "RIVA"), "SHORE; WATERSIDE; RIVER BANK; RIVERSIDE; BANK (di fiume)");
}

TEST(ReverseOrder, OneItemFromSeveralLinesIsOneLineKeepingItsBestPlace) {
  const auto lines = reversed({{"ATE", "(pass. di eat) mangiare"},
                               {"EAT", "mangiare; consumare"},
                               {"FOOD", "cibo; mangiare"},
                               {"USE UP", "consumare"}});
  // MANGIARE never points at ATE; EAT keeps its first sense's place.
  EXPECT_EQ(lineOf(lines, "MANGIARE"), "EAT; FOOD");
  // USE UP has CONSUMARE as its first sense and EAT has it as its second, so the sense place
  // outranks everything else.
  EXPECT_EQ(lineOf(lines, "CONSUMARE"), "USE UP; EAT");
  // The ATE line gives only a past-form item, which is filed under EAT and merged with EAT's own
  // item, so no line is keyed ATE.
  EXPECT_EQ(lineOf(lines, "ATE"), "(none)");
}

TEST(ReverseOrder, PastFormAloneStillPointsAtTheVerb) {
  // The past-form marker covers only the sense it opens. ORDINARE and COMANDARE point at BID,
  // while AUGURARE, in the next sense, keeps BADE.
  const auto lines = reversed({{"BADE", "(pass. di bid) ordinare, comandare; augurare"}});
  EXPECT_EQ(lineOf(lines, "ORDINARE"), "BID");
  EXPECT_EQ(lineOf(lines, "COMANDARE"), "BID");
  EXPECT_EQ(lineOf(lines, "AUGURARE"), "BADE");
}

TEST(ReverseOrder, AtMostTwelveHeadwordsALine) {
  std::vector<std::pair<std::string, std::string>> lines;
  // 'A' to 'P' gives 16 headwords with the same sense place and no counts, so they stay in
  // insertion order and only the first twelve are kept.
  for (char c = 'A'; c <= 'P'; ++c) lines.push_back({std::string("WORD") + c, "parola"});
  const std::string line = lineOf(reversed(lines), "PAROLA");
  EXPECT_EQ(line,
            "WORDA; WORDB; WORDC; WORDD; WORDE; WORDF; WORDG; WORDH; WORDI; WORDJ; WORDK; "
            "WORDL");
}

TEST(EnglishFrequenciesTest, ReadsWordNetSenseKeysAndPlainCountsAddingUp) {
  TempFolder temp;
  const std::string path =
      temp.write("counts",
                 "be%2:42:03:: 1 10742\nbe%2:42:06:: 2 100\nlook_up%2:32:00:: 1 7\nhow 500\n"
                 "not a count\n");
  EnglishFrequencies counts;
  counts.read(path);
  // The two sense keys of "be" add up: 10742 + 100 = 10842.
  EXPECT_EQ(counts.count("BE"), 10842u);
  EXPECT_EQ(counts.count("LOOK UP"), 7u);
  EXPECT_EQ(counts.count("HOW"), 500u);
  // A line that is not a count is skipped without an error, so NOT stays at 0.
  EXPECT_EQ(counts.count("NOT"), 0u);
  // Only a path that cannot be read throws.
  EXPECT_THROW(counts.read(temp.path() + "/missing"), ImportError);
}

// The import writes the reverse files beside the English-Italian ones, and a later import
// replaces a folder that holds both.
TEST(ReverseImport, WritesIeFilesBesideAndReplacesThemLater) {
  TempFolder temp;
  const std::string supplement = temp.write("team.txt",
                                            "SHORE == riva; costa\nBANK == banca; riva (di fiume)\n"
                                            "CITY == citt\xC3\xA0\n");
  ImportOptions options;
  options.supplements = {supplement};
  options.output = temp.path() + "/dizionari";
  options.reverse = true;
  // The second run writes into the folder left by the first, and the expectations must still hold,
  // so the old files are replaced rather than added to.
  for (int run = 0; run < 2; ++run) {
    const ImportReport report = runImport(options);
    // SHORE and BANK both contribute RIVA, which becomes one line, so ie_R.txt counts 1.
    EXPECT_EQ(report.reverseLinesPerFile.at("ie_R.txt"), 1u);
    EXPECT_EQ(readFile(options.output + "/ie_R.txt"), "RIVA == SHORE; BANK (di fiume)\r\n");
    // Lines within a file are sorted by key, the supplement's UTF-8 is written in single-byte
    // form, and every line ends in CR LF.
    EXPECT_EQ(readFile(options.output + "/ie_C.txt"), "CITT\xC0 == CITY\r\nCOSTA == SHORE\r\n");
    // A file is still written for an initial that has no lines.
    EXPECT_EQ(readFile(options.output + "/ie_Z.txt"), "");
    EXPECT_EQ(readFile(options.output + "/ei_S.txt"), "SHORE == riva; costa\r\n");
  }
}

}  // namespace
}  // namespace zefirano::import
