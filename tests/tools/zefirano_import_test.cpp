// SPDX-License-Identifier: GPL-3.0-or-later
// zefirano-import on small dictd dictionaries written by the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/casename.h"
#include "tests/support/dictd.h"
#include "tests/support/process.h"
#include "tests/support/tempfolder.h"

namespace zefirano {
namespace {

using testing::ProcessResult;
using testing::readFile;
using testing::runProcess;
using testing::writeDictd;

// gtest builds a new fixture object for each test. So every test has its own TempFolder, which
// holds both the dictd inputs that writeDictd makes and the output folder the tool writes.
class Import : public ::testing::Test {
 protected:
  // Runs the built zefirano-import from binFolder with args as given. The tests check the result's
  // exitStatus, out and err.
  ProcessResult import(const std::vector<std::string>& args) {
    return runProcess(testing::binFolder() + "/zefirano-import", args);
  }
  // This is the folder handed to -o. Tests that need an older output folder write into it through
  // temp.write before the run.
  std::string out() const { return temp.path() + "/dizionari"; }
  // Reads one file of the output folder whole. The expected strings below show that every written
  // line ends in CRLF.
  std::string file(const std::string& name) const { return readFile(out() + "/" + name); }

  testing::TempFolder temp;
};

TEST_F(Import, WritesEntriesInCapitalsWithTheirSensesJoined) {
  // The two "cat" entries are separate dictd entries with the same headword. Each body starts with
  // the headword line and a pronunciation between slashes, then the senses, some numbered.
  const std::string english =
      writeDictd(temp, "eng-ita",
                 {{"cat", "cat /k\xC3\xA6t/\n1. gatto\n2. micio\n"},
                  {"black cat", "black cat /bl\xC3\xA6k k\xC3\xA6t/\ngatto nero\n"},
                  {"cat", "cat /k\xC3\xA6t/\nfelino\n"},
                  {"dogs'", "dogs'\ndei cani\n"}},
                 true);
  // The expected CAT line joins gatto and micio from the first cat entry and felino from the
  // second, in that order, with "; " between them.
  const ProcessResult result = import({"-o", out(), "-e", english});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  // Several entries of one English part make one line; pronunciations and numbers go.
  EXPECT_EQ(file("ei_C.txt"), "CAT == gatto; micio; felino\r\n");
  // The phrase is filed under the initial of its first word. The C file's exact content shows it
  // gets no line there.
  EXPECT_EQ(file("ei_B.txt"), "BLACK CAT == gatto nero\r\n");
  // Headwords come out as a selection of them is cleaned into a query.
  EXPECT_EQ(file("ei_D.txt"), "DOGS == dei cani\r\n");
  // Every file of the sweep is there, empty where no entry has its initial.
  EXPECT_EQ(file("ei_Z.txt"), "");
  EXPECT_EQ(file("ei_\xC3\x89.txt"), "");
  EXPECT_EQ(file("ei_7.txt"), "");
  // The count is three, not four: the two cat entries count as one headword.
  EXPECT_NE(result.out.find("3 headwords written"), std::string::npos) << result.out;
}

TEST_F(Import, InvertsItalianEnglishAndMergesSources) {
  const std::string english = writeDictd(temp, "eng-ita", {{"cat", "cat\ngatto\n"}}, false);
  // Inverted: each English term in an Italian entry's senses becomes a headword whose sense is the
  // Italian headword. Terms are split at commas and at sense numbers, so felino gives CAT, FELINE
  // and CATLIKE.
  const std::string italian = writeDictd(temp, "ita-eng",
                                         {{"gatto", "gatto /\xCB\x88gatto/\ncat\n"},
                                          {"felino", "felino\n1. cat, feline\n2. catlike\n"},
                                          {"Anatolia", "Anatolia\nAnatolia, Asia Minor\n"}},
                                         true);
  const ProcessResult result = import({"-o", out(), "-e", english, "--italian-english", italian});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  // CAT gets gatto from the English source and felino from the Italian one. gatto appears once
  // although both sources give it, and CATLIKE follows CAT in the same file.
  EXPECT_EQ(file("ei_C.txt"), "CAT == gatto; felino\r\nCATLIKE == felino\r\n");
  EXPECT_EQ(file("ei_F.txt"), "FELINE == felino\r\n");
  // "Anatolia, Asia Minor" splits at the comma into two headwords. ASIA MINOR lands in the A file
  // by its own initial.
  EXPECT_EQ(file("ei_A.txt"), "ANATOLIA == Anatolia\r\nASIA MINOR == Anatolia\r\n");
}

TEST_F(Import, KeepsEveryLineWellFormed) {
  // "==" separates headword from senses on every line. The inputs bring '=' in a sense, a tab, a
  // multibyte character with an ASCII form, one without, accented letters and a headword of
  // punctuation alone.
  const std::string english = writeDictd(
      temp, "eng-ita",
      {{"equal", "equal\na = b == c\n"},
       {"Alsace\xE2\x80\x90Lorraine", "Alsace\xE2\x80\x90Lorraine\nAlsazia\xE2\x80\x90Lorena\n"},
       {"snowman", "snowman\n\xE2\x98\x83 di neve\n"},
       {"\xC3\xA9"
        "cole",
        "\xC3\xA9"
        "cole\nscuola\n"},
       {"caf\xC3\xA9", "caf\xC3\xA9\nbar\tcaff\xC3\xA8\n"},
       {"...", "...\npuntini\n"}},
      false);
  const ProcessResult result = import({"-o", out(), "-e", english});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  // Each of the three '=' becomes '-', so the "==" inside the sense turns into "--" and cannot be
  // taken for the separator.
  EXPECT_EQ(file("ei_E.txt"), "EQUAL == a - b -- c\r\n");
  // The multibyte character between the two names becomes '-' in both headword and sense. These
  // are the 2 transliterated characters in the report.
  EXPECT_EQ(file("ei_A.txt"), "ALSACE-LORRAINE == Alsazia-Lorena\r\n");
  EXPECT_EQ(file("ei_S.txt"), "SNOWMAN == di neve\r\n");  // a character with no stand-in is dropped
  // The file name carries the capital initial in UTF-8, while inside the file the same capital is
  // a single byte.
  EXPECT_EQ(file("ei_\xC3\x89.txt"),
            "\xC9"
            "COLE == scuola\r\n");
  // The tab becomes a space. The accented letters stay, one byte each, and are not counted as
  // transliterated.
  EXPECT_EQ(file("ei_C.txt"), "CAF\xC9 == bar caff\xE8\r\n");
  // Counted in the report: 3 equals signs and a tab replaced, 2 transliterated, 1 dropped, and
  // the headword that cleans to nothing skipped.
  EXPECT_NE(result.out.find("4 characters replaced"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("2 transliterated, 1 dropped; 1 entries skipped"), std::string::npos)
      << result.out;
}

TEST_F(Import, ImportedHeadwordsAreFoundByTheLookupAndTheSweep) {
  const std::string english = writeDictd(
      temp, "eng-ita", {{"cat", "cat\ngatto\n"}, {"wildcat", "wildcat\ngatto selvatico\n"}}, true);
  ASSERT_EQ(import({"-o", out(), "-e", english}).exitStatus, 0);
  const std::string lookup = testing::binFolder() + "/zefirano-lookup";
  // "Cat." still matches after clean-up. The lookup prints lines ending in "\n" although the
  // imported files end them in CRLF.
  ProcessResult found = runProcess(lookup, {"-d", out(), "Cat."});
  EXPECT_EQ(found.exitStatus, 0) << found.err;
  EXPECT_EQ(found.out, "CAT == gatto\n");
  // With -s the exact line comes first, then a divider of dashes, then every line whose headword
  // holds CAT. Here that includes WILDCAT from its own W file.
  found = runProcess(lookup, {"-s", "-d", out(), "cat"});
  EXPECT_EQ(found.exitStatus, 0) << found.err;
  EXPECT_EQ(found.out,
            "CAT == gatto\n-----------------------------------\nCAT == gatto\n"
            "WILDCAT == gatto selvatico\n");
}

TEST_F(Import, ReplacesAnOlderFolderAndLeavesTheInputsAlone) {
  const std::string english = writeDictd(temp, "eng-ita", {{"cat", "cat\ngatto\n"}}, false);
  const std::string indexBefore = readFile(english);
  const std::string dataBefore = readFile(temp.path() + "/eng-ita.dict");
  // A stale file in the output folder. After the run it must be empty, like any file with no
  // entries, so the folder is rebuilt rather than added to.
  temp.write("dizionari/ei_Q.txt", "OLD == vecchio\r\n");
  ASSERT_EQ(import({"-o", out(), "-e", english}).exitStatus, 0);
  // No backup of the replaced file may remain.
  EXPECT_FALSE(std::filesystem::exists(out() + "/ei_Q.txt.bak"));
  EXPECT_EQ(file("ei_Q.txt"), "");
  EXPECT_EQ(readFile(english), indexBefore);
  EXPECT_EQ(readFile(temp.path() + "/eng-ita.dict"), dataBefore);
  // Nothing is left behind beside the folder.
  int entries = 0;
  // Only the count matters, so the loop variable goes unused.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.path()))
    ++entries;
  EXPECT_EQ(entries, 3);  // eng-ita.index, eng-ita.dict, dizionari
}

TEST_F(Import, MalformedIndexLineNamesTheFileAndTheLine) {
  temp.write("bad.index", "cat\tA\tF\ndog\tA!\tB\n");
  temp.write("bad.dict", "cat\ngatto\n");
  temp.write("dizionari/ei_C.txt", "CAT == kept\r\n");
  const ProcessResult result = import({"-o", out(), "-e", temp.path() + "/bad.index"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err, "zefirano-import: " + temp.path() + "/bad.index:2: malformed index line\n");
  EXPECT_EQ(file("ei_C.txt"), "CAT == kept\r\n");  // an older folder stays as it was
}

TEST_F(Import, EntryOutsideTheDataIsAnError) {
  // The offset A is 0 and the length z is 51 in base64, but the data file holds only 10 bytes.
  temp.write("short.index", "cat\tA\tz\n");
  temp.write("short.dict", "cat\ngatto\n");
  const ProcessResult result = import({"-o", out(), "-e", temp.path() + "/short.index"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find("short.index:1: entry lies outside"), std::string::npos) << result.err;
}

TEST_F(Import, MissingInputsAreErrors) {
  ProcessResult result = import({"-o", out(), "-e", temp.path() + "/none.index"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find("none.index: No such file or directory"), std::string::npos)
      << result.err;
  // An index with no data file beside it: the message names the .dict.dz path, although no plain
  // .dict exists either.
  temp.write("lonely.index", "cat\tA\tB\n");
  result = import({"-o", out(), "-e", temp.path() + "/lonely.index"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find("no " + temp.path() + "/lonely.dict.dz"), std::string::npos)
      << result.err;
  // Neither failure leaves an output folder behind.
  EXPECT_FALSE(std::filesystem::exists(out()));
}

// 64 is the usage exit status (EX_USAGE in sysexits.h). The four runs cover no arguments, no
// output folder, no input, and a stray argument.
TEST_F(Import, UsageErrors) {
  EXPECT_EQ(import({}).exitStatus, 64);
  EXPECT_EQ(import({"-e", "x.index"}).exitStatus, 64);
  EXPECT_EQ(import({"-o", out()}).exitStatus, 64);
  EXPECT_EQ(import({"-o", out(), "-e", "x.index", "extra"}).exitStatus, 64);
  const ProcessResult help = import({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  // rfind from position 0 checks only that out starts with the text.
  EXPECT_EQ(help.out.rfind("Usage: zefirano-import", 0), 0u);
  const ProcessResult version = import({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out.rfind("zefirano-import ", 0), 0u);
  // --version prints exactly one line.
  EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1);
}

// One wrong command line. name labels the case, args go to the program unchanged, and message is
// what must follow "zefirano-import: " on standard error.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

class ImportUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ImportUsage, SaysWhatIsWrongAndWhereHelpIs) {
  const ProcessResult result =
      runProcess(testing::binFolder() + "/zefirano-import", GetParam().args);
  EXPECT_EQ(result.exitStatus, 64);
  // A usage error prints nothing on standard output and exactly two lines on standard error: the
  // message, then the pointer to --help.
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, std::string("zefirano-import: ") + GetParam().message +
                            "\nTry 'zefirano-import --help' for more information.\n");
}

// Option errors are reported even after valid options, and "--bogus=1" is named whole, value and
// all. With no output folder the message asks for -o; with no input it asks for -e, -i or -s.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportUsage,
    ::testing::Values(
        UsageCase{"UnknownLong", {"--bogus"}, "unknown option '--bogus'"},
        UsageCase{"UnknownLongWithValue", {"-o", "d", "--bogus=1"}, "unknown option '--bogus=1'"},
        UsageCase{"UnknownShort", {"-x"}, "unknown option '-x'"},
        UsageCase{
            "UnknownShortAfterOthers", {"-o", "d", "-e", "a.index", "-x"}, "unknown option '-x'"},
        UsageCase{"MissingValue", {"-e", "a.index", "-o"}, "option '-o' needs a value"},
        UsageCase{
            "MissingLongValue", {"-o", "d", "--supplement"}, "option '--supplement' needs a value"},
        UsageCase{"Extra", {"-o", "d", "-e", "a.index", "extra"}, "unexpected argument 'extra'"},
        UsageCase{"NoOutput", {"-e", "a.index"}, "give the output folder with -o"},
        UsageCase{"NoInput", {"-o", "d"}, "give at least one dictionary with -e, -i or -s"}),
    testing::CaseName());

}  // namespace
}  // namespace zefirano
