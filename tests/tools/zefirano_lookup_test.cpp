// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built zefirano-lookup as a user or another tool would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/casename.h"
#include "tests/support/process.h"
#include "tests/support/tempfolder.h"

namespace zefirano {
namespace {

using testing::runProcess;

std::string lookupProgram() {
  return testing::binFolder() + "/zefirano-lookup";
}

struct CliCase {
  const char* name;
  std::vector<std::string> args;
  int exitStatus;
  std::string out;
  std::string err;  // a prefix of standard error
};

class LookupCommand : public ::testing::TestWithParam<CliCase> {};

TEST_P(LookupCommand, PrintsAndExits) {
  testing::TempFolder elsewhere;
  std::vector<std::string> args = {"-d", testing::sampleDictionary()};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const testing::ProcessResult result = runProcess(lookupProgram(), args, elsewhere.path());
  EXPECT_EQ(result.exitStatus, GetParam().exitStatus) << result.err;
  EXPECT_EQ(result.out, GetParam().out);
  EXPECT_EQ(result.err.substr(0, GetParam().err.size()), GetParam().err);
  if (GetParam().err.empty()) {
    EXPECT_EQ(result.err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    SampleDictionary, LookupCommand,
    ::testing::Values(
        CliCase{"FoundAfterCleanUp", {"cat."}, 0, "CAT == GATTO\n", ""},
        CliCase{"AccentsInUtf8", {"coffee"}, 0, "COFFEE == CAFF\xC3\x88\n", ""},
        CliCase{"AccentedInitial", {"\xC3\x89LITE"}, 0, "\xC3\x89LITE == \xC3\x89LITE\n", ""},
        CliCase{"NotFound", {"catamaran"}, 1, "", ""},
        CliCase{"CleansToNothing", {" ?! "}, 1, "", ""},
        // Accented letters go to capitals as in the window's query box.
        CliCase{
            "LowerCaseAccentedInitial", {"\xC3\xA9lite"}, 0, "\xC3\x89LITE == \xC3\x89LITE\n", ""},
        CliCase{"Sweep",
                {"--sweep", "cat"},
                0,
                "CAT == GATTO\n-----------------------------------\nBLACK CAT == GATTO NERO\n"
                "CAT == GATTO\nCATCH == PRENDERE, AFFERRARE\nEDUCATION == ISTRUZIONE, EDUCAZIONE\n"
                "SCATTER == SPARGERE, DISPERDERE\n",
                ""},
        CliCase{"SweepWithoutHeadword",
                {"-s", "hot"},
                0,
                "-----------------------------------\nHOT DOG == PANINO CON W\xC3\x9CRSTEL\n",
                ""},
        CliCase{
            "SweepFindingNothing", {"-s", "qqq"}, 1, "-----------------------------------\n", ""},
        CliCase{
            "OptionsEndWithDoubleDash", {"--", "-s"}, 2, "", "zefirano-lookup: File not found\n"},
        CliCase{"InitialWithoutFile", {"!cat"}, 2, "", "zefirano-lookup: File not found\n"},
        CliCase{"SlashInitial", {"/etc/passwd"}, 2, "", "zefirano-lookup: Invalid filename\n"},
        CliCase{"MissingFolder",
                {"-d", "/nonexistent/dizionari", "cat"},
                2,
                "",
                "zefirano-lookup: Invalid filename\n"},
        CliCase{"NoSelection", {}, 64, "", "zefirano-lookup: give exactly one SELECTION"},
        CliCase{"TwoSelections", {"cat", "dog"}, 64, "", "zefirano-lookup: give exactly one"},
        CliCase{"UnknownOption", {"-x", "cat"}, 64, "", "zefirano-lookup: unknown option"},
        CliCase{"DictionaryWithoutFolder", {"cat", "-d"}, 64, "", "zefirano-lookup: give exactly"}),
    testing::CaseName());

TEST(LookupCommandHelp, PrintsUsage) {
  const testing::ProcessResult result = runProcess(lookupProgram(), {"-h"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out.rfind("Usage: zefirano-lookup", 0), 0u);
}

TEST(LookupCommandFolder, DictionaryOptionNamesTheFolderItself) {
  testing::TempFolder temp;
  temp.write("mine/ei_C.txt", "CAT == MICIO\n");
  const testing::ProcessResult result =
      runProcess(lookupProgram(), {"--dictionary", temp.path() + "/mine", "Cat"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, "CAT == MICIO\n");
}

TEST(LookupCommandFolder, ErrorAfterLinesKeepsThem) {
  // The sweep stops at the first missing file of its list, after what it found before.
  testing::TempFolder temp;
  temp.write("d/ei_C.txt", "CAT == GATTO\n");
  temp.write("d/ei_\xC3\x89.txt",
             "\xC9"
             "CAT == X\n");
  const testing::ProcessResult result =
      runProcess(lookupProgram(), {"-s", "-d", temp.path() + "/d", "cat"});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.out,
            "CAT == GATTO\n-----------------------------------\n\xC3\x89"
            "CAT == X\n");
  EXPECT_EQ(result.err, "zefirano-lookup: File not found\n");
}

TEST(LookupCommandFolder, ProgramFolderComesFromTheExecutable) {
  // A copy of the program beside another dictionary reads that one, wherever it is started.
  testing::TempFolder temp;
  const std::string copy = temp.path() + "/bin/zefirano-lookup";
  std::filesystem::create_directories(temp.path() + "/bin");
  std::filesystem::copy_file(lookupProgram(), copy);
  temp.write("bin/dizionari/ei_C.txt", "CAT == FELINO\n");
  temp.write("dizionari/ei_C.txt", "CAT == SBAGLIATO\n");
  const testing::ProcessResult result = runProcess(copy, {"cat"}, temp.path());
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, "CAT == FELINO\n");
}

}  // namespace
}  // namespace zefirano
