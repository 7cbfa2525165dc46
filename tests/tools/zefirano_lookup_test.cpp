// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built zefirano-lookup as a user or another tool would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lookup/dictionaryfolder.h"
#include "tests/support/casename.h"
#include "tests/support/process.h"
#include "tests/support/tempfolder.h"
#include "zefirano/version.h"

namespace zefirano {
namespace {

using testing::runProcess;

// The built lookup program, in the folder the test support gives as binFolder.
std::string lookupProgram() {
  return testing::binFolder() + "/zefirano-lookup";
}

// The second line of every usage error on standard error.
constexpr const char* kTryHelp = "Try 'zefirano-lookup --help' for more information.\n";

// Replaces "@DIR@" in text with the dictionary folder.
std::string withFolder(std::string text, const std::string& folder) {
  // Only the first "@DIR@" is replaced, and 5 is its length. Each expected message holds at most
  // one.
  const std::size_t at = text.find("@DIR@");
  if (at != std::string::npos) text.replace(at, 5, folder);
  return text;
}

// One command line against the sample dictionary: args follow "-d FOLDER", and out and err are
// compared whole.
struct CliCase {
  const char* name;
  std::vector<std::string> args;
  int exitStatus;
  std::string out;
  std::string err;  // standard error in full; @DIR@ stands for the dictionary folder
};

class LookupCommand : public ::testing::TestWithParam<CliCase> {};

// The run starts in an empty folder of its own, so no result can come from a dizionari folder
// beside the working folder.
TEST_P(LookupCommand, PrintsAndExits) {
  testing::TempFolder elsewhere;
  // A second -d in a case's args replaces this one. MissingFolder and FileAsFolder expect the
  // error to name their own folder.
  std::vector<std::string> args = {"-d", testing::sampleDictionary()};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const testing::ProcessResult result = runProcess(lookupProgram(), args, elsewhere.path());
  EXPECT_EQ(result.exitStatus, GetParam().exitStatus) << result.err;
  EXPECT_EQ(result.out, GetParam().out);
  EXPECT_EQ(result.err, withFolder(GetParam().err, testing::sampleDictionary()));
}

// Status 0 means found, 1 not found, 2 a file or folder error, 64 a usage error. The first letter
// of the selection picks ei_<initial>.txt, so '!', '-' after "--", or '"' without -b name a
// missing file, while '/' is refused before any path is made. The sweep prints the exact line, a
// divider of 35 dashes, then every headword holding the query. With no exact line the divider
// comes first, and a sweep finding nothing still prints it and exits 1.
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
        CliCase{"OptionsEndWithDoubleDash",
                {"--", "-s"},
                2,
                "",
                "zefirano-lookup: @DIR@/ei_-.txt: File not found\n"},
        CliCase{"InitialWithoutFile",
                {"!cat"},
                2,
                "",
                "zefirano-lookup: @DIR@/ei_!.txt: File not found\n"},
        CliCase{"SlashInitial", {"/etc/passwd"}, 2, "", "zefirano-lookup: Invalid filename\n"},
        CliCase{"MissingFolder",
                {"-d", "/nonexistent/dizionari", "cat"},
                2,
                "",
                "zefirano-lookup: /nonexistent/dizionari: no dictionary folder\n"},
        CliCase{"FileAsFolder",
                {"-d", "/etc/passwd", "cat"},
                2,
                "",
                "zefirano-lookup: /etc/passwd: no dictionary folder\n"},
        // Quotes at the start go only with -b; the typographic apostrophe counts as '.
        CliCase{"LeadingQuoteWithoutBaseForms",
                {"\"cat"},
                2,
                "",
                "zefirano-lookup: @DIR@/ei_\".txt: File not found\n"},
        CliCase{"LeadingQuoteWithBaseForms", {"-b", "\"cat,"}, 0, "CAT == GATTO\n", ""},
        CliCase{"LongBaseFormOption",
                {"--base-form",
                 "\xC2\xAB"
                 "cat\xC2\xBB"},
                0,
                "CAT == GATTO\n",
                ""},
        CliCase{"BaseFormsKeepTheSweep",
                {"-b", "-s", "(hot"},
                0,
                "-----------------------------------\nHOT DOG == PANINO CON W\xC3\x9CRSTEL\n",
                ""},
        CliCase{"NoSelection",
                {},
                64,
                "",
                std::string("zefirano-lookup: give exactly one SELECTION\n") + kTryHelp},
        CliCase{"TwoSelections",
                {"cat", "dog"},
                64,
                "",
                std::string("zefirano-lookup: give exactly one SELECTION\n") + kTryHelp},
        CliCase{"UnknownShortOption",
                {"-x", "cat"},
                64,
                "",
                std::string("zefirano-lookup: unknown option '-x'\n") + kTryHelp},
        CliCase{"UnknownShortOptionInACluster",
                {"-sx", "cat"},
                64,
                "",
                std::string("zefirano-lookup: unknown option '-x'\n") + kTryHelp},
        CliCase{"UnknownLongOption",
                {"--bogus", "cat"},
                64,
                "",
                std::string("zefirano-lookup: unknown option '--bogus'\n") + kTryHelp},
        CliCase{"UnknownLongOptionWithValue",
                {"--bogus=1", "cat"},
                64,
                "",
                std::string("zefirano-lookup: unknown option '--bogus'\n") + kTryHelp},
        CliCase{"ValueForAnOptionWithout",
                {"--sweep=yes", "cat"},
                64,
                "",
                std::string("zefirano-lookup: option '--sweep' takes no value\n") + kTryHelp},
        CliCase{"DictionaryWithoutFolder",
                {"cat", "-d"},
                64,
                "",
                std::string("zefirano-lookup: give exactly one SELECTION\n") + kTryHelp},
        CliCase{"DictionaryOptionLast",
                {"-s", "-d"},
                64,
                "",
                std::string("zefirano-lookup: option '-d' needs a folder\n") + kTryHelp},
        CliCase{"LongDictionaryOptionLast",
                {"--dictionary"},
                64,
                "",
                std::string("zefirano-lookup: option '--dictionary' needs a folder\n") + kTryHelp},
        CliCase{"EmptyFolder",
                {"-d", "", "cat"},
                64,
                "",
                std::string("zefirano-lookup: the dictionary folder is empty\n") + kTryHelp},
        CliCase{"Version", {"--version"}, 0, "zefirano-lookup " ZEFIRANO_VERSION "\n", ""},
        // Suggestions on a miss, on standard error, only when asked; the exit status stays.
        CliCase{"MissWithoutSuggest", {"umbrela"}, 1, "", ""},
        CliCase{"MissWithSuggest",
                {"--suggest", "umbrela"},
                1,
                "",
                "zefirano-lookup: no entry for 'UMBRELA'; suggestions: UMBRELLA\n"},
        CliCase{"MissWithoutNeighbour",
                {"--suggest", "qzxwvq"},
                1,
                "",
                "zefirano-lookup: no entry for 'QZXWVQ'; no suggestions\n"},
        CliCase{"HitWithSuggest", {"--suggest", "cat"}, 0, "CAT == GATTO\n", ""},
        // The reader's clean-up of typographic text, only with -b.
        CliCase{"SymbolsWithBaseForms", {"-b", "*cat*"}, 0, "CAT == GATTO\n", ""},
        CliCase{"EllipsisWithBaseForms", {"-b", "houses\xE2\x80\xA6"}, 0, "HOUSE == CASA\n", ""},
        CliCase{"EmDashWithBaseForms",
                {"-b",
                 "\xE2\x80\x94"
                 "cat"},
                0,
                "CAT == GATTO\n",
                ""},
        CliCase{"EmDashWithoutBaseForms",
                {"\xE2\x80\x94"
                 "cat"},
                2,
                "",
                "zefirano-lookup: @DIR@/ei_\xE2\x80\x94.txt: File not found\n"}),
    testing::CaseName());

TEST(LookupCommandHelp, PrintsUsage) {
  // Both spellings print the usage on standard output, naming --base-form and --context, and leave
  // standard error empty.
  for (const char* option : {"-h", "--help"}) {
    const testing::ProcessResult result = runProcess(lookupProgram(), {option});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out.rfind("Usage: zefirano-lookup", 0), 0u);
    EXPECT_NE(result.out.find("--base-form"), std::string::npos);
    EXPECT_NE(result.out.find("--context SENTENCE"), std::string::npos);
    EXPECT_NE(result.out.find("first occurrence"), std::string::npos);
    EXPECT_EQ(result.err, "");
  }
}

// The same case table as LookupCommand, run against a small dictionary made in the test.
class LookupCommandContext : public ::testing::TestWithParam<CliCase> {};

// The phrase of the sentence, with a dictionary of the test's own: the rules alone find these
// phrases, so that the cases hold for a build with or without WordNet.
TEST_P(LookupCommandContext, PrintsThePhraseFirst) {
  // Only L, O and T hold entries. Every other initial in kSweepInitials gets an empty file, so the
  // sweep in WithTheSweep finds every file it reads; a missing one would end it with status 2.
  testing::TempFolder temp;
  temp.write("d/ei_L.txt", "LOOK == GUARDARE\r\nLOOK AFTER == BADARE A\r\n");
  temp.write("d/ei_O.txt", "OFF == SPENTO\r\n");
  temp.write("d/ei_T.txt", "TURN == GIRARE\r\nTURN OFF == SPEGNERE\r\n");
  for (unsigned char initial : kSweepInitials) {
    if (initial != 'L' && initial != 'O' && initial != 'T')
      temp.write("d/" + testing::dictionaryFileName(initial), "");
  }
  std::vector<std::string> args = {"-d", temp.path() + "/d"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const testing::ProcessResult result = runProcess(lookupProgram(), args);
  EXPECT_EQ(result.exitStatus, GetParam().exitStatus) << result.err;
  EXPECT_EQ(result.out, GetParam().out);
  EXPECT_EQ(result.err, GetParam().err);
}

// With -b, a phrase of the sentence holding the selection is printed before the selection's own
// line: "turns the heating off" gives TURN OFF, then TURN. Two words between verb and particle
// still make the phrase; four do not. The selection must stand in the sentence as a whole word,
// and --context needs -b. In Verb, "--" ends the options.
INSTANTIATE_TEST_SUITE_P(
    Phrases, LookupCommandContext,
    ::testing::Values(
        CliCase{"Verb",
                {"-b", "--context", "turns the heating off", "--", "turns"},
                0,
                "TURN OFF == SPEGNERE\nTURN == GIRARE\n",
                ""},
        CliCase{"Particle",
                {"-b", "--context=Turns the heating off.", "off"},
                0,
                "TURN OFF == SPEGNERE\nOFF == SPENTO\n",
                ""},
        CliCase{"ContiguousPhrase",
                {"-b", "--context", "She looked after her.", "looked"},
                0,
                "LOOK AFTER == BADARE A\nLOOK == GUARDARE\n",
                ""},
        // The sentence in UTF-8, with a typographic apostrophe.
        CliCase{"TypographicText",
                {"-b", "--context",
                 "\xE2\x80\x9CWe couldn\xE2\x80\x99t turn the lights off\xE2\x80\x9D", "turn"},
                0,
                "TURN OFF == SPEGNERE\nTURN == GIRARE\n",
                ""},
        // The first occurrence as a word, not inside RETURN.
        CliCase{"FirstOccurrenceAsAWord",
                {"-b", "--context", "In return, turn it off", "turn"},
                0,
                "TURN OFF == SPEGNERE\nTURN == GIRARE\n",
                ""},
        // The selection as it was made, punctuation and all.
        CliCase{"SelectionWithPunctuation",
                {"-b", "--context", "he turned it off.", "off."},
                0,
                "TURN OFF == SPEGNERE\nOFF == SPENTO\n",
                ""},
        CliCase{"ParticleTooFarAway",
                {"-b", "--context", "turns the central heating system off", "turns"},
                0,
                "TURN == GIRARE\n",
                ""},
        CliCase{"WithTheSweep",
                {"-b", "-s", "--context", "turn it off", "off"},
                0,
                "TURN OFF == SPEGNERE\nOFF == SPENTO\n-----------------------------------\n"
                "OFF == SPENTO\nTURN OFF == SPEGNERE\n",
                ""},
        CliCase{"WithoutBaseForms",
                {"--context", "turn it off", "off"},
                64,
                "",
                std::string("zefirano-lookup: option '--context' needs '-b'\n") + kTryHelp},
        CliCase{"WithoutSentence",
                {"-b", "off", "--context"},
                64,
                "",
                std::string("zefirano-lookup: give exactly one SELECTION\n") + kTryHelp},
        CliCase{"SentenceMissingLast",
                {"-b", "--context"},
                64,
                "",
                std::string("zefirano-lookup: option '--context' needs a sentence\n") + kTryHelp},
        CliCase{"SelectionNotInTheSentence",
                {"-b", "--context", "turn it off", "on"},
                64,
                "",
                std::string("zefirano-lookup: SELECTION does not stand in the sentence of "
                            "'--context'\n") +
                    kTryHelp}),
    testing::CaseName());

// Runs zefirano-lookup through the shell, its standard output redirected as redirection says
// (">/dev/full", ">&-"), under a timeout.
testing::ProcessResult runRedirected(const std::vector<std::string>& args,
                                     const std::string& redirection) {
  // "$0" is the program and "$@" its args, passed as separate arguments so no quoting is needed.
  // exec gives the shell the exit status of timeout, which is the program's unless 20 seconds
  // pass, when it is 124. The redirection ends the script, so it applies to the program's standard
  // output.
  std::vector<std::string> shellArgs = {"-c", "exec timeout 20 \"$0\" \"$@\" " + redirection,
                                        lookupProgram()};
  shellArgs.insert(shellArgs.end(), args.begin(), args.end());
  return runProcess("/bin/sh", shellArgs);
}

// args follow "-d FOLDER"; redirection is shell text appended to the command.
struct LostOutputCase {
  const char* name;
  std::vector<std::string> args;  // after -d FOLDER
  std::string redirection;
  std::string err;
};

class LostOutput : public ::testing::TestWithParam<LostOutputCase> {};

// Output that does not reach its file is a failure, whatever was (not) found and however the
// output is buffered: a line longer than the output buffer is written past it.
TEST_P(LostOutput, IsAnErrorWithItsReason) {
  testing::TempFolder temp;
  temp.write("d/ei_C.txt", "CAT == GATTO\n");
  // The 70,000 'l' query matches this headword once put into capitals, so its line is the long one
  // the cases write.
  temp.write("d/ei_L.txt", std::string(70'000, 'L') + " == LUNGO\n");
  // Empty files for every other initial, so the sweep case reaches its divider with no file
  // missing.
  for (unsigned char initial : kSweepInitials) {
    if (initial != 'C' && initial != 'L')
      temp.write("d/" + testing::dictionaryFileName(initial), "");
  }
  std::vector<std::string> args = {"-d", temp.path() + "/d"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const testing::ProcessResult result = runRedirected(args, GetParam().redirection);
  // The status is 2 in every case, even where the lookup alone would give 1, as with the sweep
  // that finds nothing.
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.err, GetParam().err);
}

// /dev/full fails each write with ENOSPC; ">&-" closes standard output, so writes fail with EBADF.
// The message carries the system's text for that error.
INSTANTIATE_TEST_SUITE_P(
    Cases, LostOutput,
    ::testing::Values(LostOutputCase{"ShortLineToAFullDevice",
                                     {"cat"},
                                     ">/dev/full",
                                     "zefirano-lookup: write error: No space left on device\n"},
                      LostOutputCase{"LongLineToAFullDevice",
                                     {std::string(70'000, 'l')},
                                     ">/dev/full",
                                     "zefirano-lookup: write error: No space left on device\n"},
                      LostOutputCase{"ShortLineToAClosedOutput",
                                     {"cat"},
                                     ">&-",
                                     "zefirano-lookup: write error: Bad file descriptor\n"},
                      LostOutputCase{"LongLineToAClosedOutput",
                                     {std::string(70'000, 'l')},
                                     ">&-",
                                     "zefirano-lookup: write error: Bad file descriptor\n"},
                      // Nothing found, but the divider is lost.
                      LostOutputCase{"SweepDividerToAFullDevice",
                                     {"-s", "qqq"},
                                     ">/dev/full",
                                     "zefirano-lookup: write error: No space left on device\n"},
                      LostOutputCase{"VersionToAFullDevice",
                                     {"--version"},
                                     ">/dev/full",
                                     "zefirano-lookup: write error: No space left on device\n"}),
    testing::CaseName());

// A miss writes nothing, so the closed standard output never comes into play: the status is 1 and
// standard error stays empty.
TEST(LookupCommandOutput, NothingToWriteToAClosedOutputIsNoError) {
  const testing::ProcessResult result =
      runRedirected({"-d", testing::sampleDictionary(), "catamaran"}, ">&-");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err, "");
}

TEST(LookupCommandFolder, SpecialFilesAreRefusedAndNamed) {
  // Each would hang or fill the memory if it were read: the timeout ends such a run with 124.
  testing::TempFolder temp;
  const std::string folder = temp.makeFolder("d");
  // A fifo in place of ei_F.txt. Opened for reading with no writer, it would block.
  ASSERT_EQ(::mkfifo((folder + "/ei_F.txt").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", (folder + "/ei_Z.txt").c_str()), 0);
  temp.makeFolder("d/ei_D.txt");
  // query[0] - 'a' + 'A' gives the capital initials F, Z and D, naming the fifo, the link to
  // /dev/zero and the folder in turn. The empty redirection is there only for the timeout.
  for (const char* query : {"fifo", "zero", "dog"}) {
    const testing::ProcessResult result = runRedirected({"-d", folder, query}, "");
    EXPECT_EQ(result.exitStatus, 2) << query;
    EXPECT_EQ(result.err, "zefirano-lookup: " + folder + "/ei_" + char(query[0] - 'a' + 'A') +
                              ".txt: File access denied\n");
  }
}

TEST(LookupCommandFolder, UnreadableFileIsAccessDenied) {
  // Root reads every file: the program runs as the unprivileged user nobody.
  if (::geteuid() != 0) GTEST_SKIP() << "setpriv needs root";
  if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv";
  testing::TempFolder temp;
  const std::string folder = temp.makeFolder("d");
  const std::string file = temp.write("d/ei_C.txt", "CAT == GATTO\n");
  // Others may enter the folder, but the file, made by root with mode 0600, cannot be read by
  // them.
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  const std::string copy = testing::copyForOtherUsers(lookupProgram(), temp.path());
  // setpriv sets user and group to 65534 and drops supplementary groups before running the copy.
  const testing::ProcessResult result =
      runProcess("/usr/bin/setpriv",
                 {"--reuid=65534", "--regid=65534", "--clear-groups", copy, "-d", folder, "cat"});
  EXPECT_EQ(result.exitStatus, 2) << result.err;
  EXPECT_EQ(result.err, "zefirano-lookup: " + file + ": File access denied\n");
}

TEST(LookupCommandFolder, DictionaryOptionNamesTheFolderItself) {
  testing::TempFolder temp;
  temp.write("mine/ei_C.txt", "CAT == MICIO\n");
  // --dictionary names the folder itself; no dizionari is added to the path.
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
  // The exact line from ei_C comes first. The sweep then prints the line from the accented file,
  // in UTF-8 although the file holds a single byte for the capital, before the missing file named
  // on standard error ends it with status 2.
  EXPECT_EQ(result.out,
            "CAT == GATTO\n-----------------------------------\n\xC3\x89"
            "CAT == X\n");
  EXPECT_EQ(result.err, "zefirano-lookup: " + temp.path() + "/d/ei_\xC3\x80.txt: File not found\n");
}

TEST(LookupCommandFolder, ProgramFolderComesFromTheExecutable) {
  // A copy of the program beside another dictionary reads that one, wherever it is started.
  testing::TempFolder temp;
  const std::string copy = temp.path() + "/bin/zefirano-lookup";
  std::filesystem::create_directories(temp.path() + "/bin");
  std::filesystem::copy_file(lookupProgram(), copy);
  temp.write("bin/dizionari/ei_C.txt", "CAT == FELINO\n");
  // A dizionari folder in the working folder, with a different sense that must not be read.
  temp.write("dizionari/ei_C.txt", "CAT == SBAGLIATO\n");
  const testing::ProcessResult result = runProcess(copy, {"cat"}, temp.path());
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, "CAT == FELINO\n");
}

// personal becomes voci.txt under $XDG_DATA_HOME/zefirano; err is compared whole after @DIR@ is
// replaced.
struct PersonalCase {
  const char* name;
  std::vector<std::string> args;
  const char* personal;  // voci.txt, or nullptr for none
  int exitStatus;
  std::string out;
  std::string err;  // @DIR@ stands for the notebook folder
};

class LookupCommandPersonal : public ::testing::TestWithParam<PersonalCase> {};

// A copy of the program beside the sample dictionary, with a notebook folder of its own.
TEST_P(LookupCommandPersonal, ReadsOnesOwnEntriesOnlyWhenAsked) {
  testing::TempFolder temp;
  const std::string copy = temp.path() + "/bin/zefirano-lookup";
  std::filesystem::create_directories(temp.path() + "/bin");
  std::filesystem::copy_file(lookupProgram(), copy);
  // The copy finds the sample dictionary as the dizionari beside it, through this symlink.
  std::filesystem::create_directory_symlink(testing::sampleDictionary(),
                                            temp.path() + "/bin/dizionari");
  const std::string notebook = temp.path() + "/data/zefirano";
  if (GetParam().personal != nullptr) {
    std::filesystem::create_directories(notebook);
    temp.write("data/zefirano/voci.txt", GetParam().personal);
  }
  ::setenv("XDG_DATA_HOME", (temp.path() + "/data").c_str(), 1);
  // XDG_DATA_HOME is set in this process just above, so the child is expected to find the notebook
  // under it. It is unset right after so later tests run without it.
  const testing::ProcessResult result = runProcess(copy, GetParam().args, temp.path());
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(result.exitStatus, GetParam().exitStatus) << result.err;
  EXPECT_EQ(result.out, GetParam().out);
  EXPECT_EQ(result.err, withFolder(GetParam().err, notebook));
}

// A personal line, even in lower case, replaces the dictionary's line for its headword: the
// headword comes out in capitals and the sense as written. Without --personal, or with no
// voci.txt, the dictionary alone answers. Damaged lines are reported on standard error and the
// good ones still read; --personal with -d is a usage error.
INSTANTIATE_TEST_SUITE_P(
    Table, LookupCommandPersonal,
    ::testing::Values(
        PersonalCase{"ReplacesTheDictionarysLine",
                     {"--personal", "cat"},
                     "cat == micio\n",
                     0,
                     "CAT == micio\n",
                     ""},
        PersonalCase{"ShortOption", {"-p", "cat"}, "CAT == micio\n", 0, "CAT == micio\n", ""},
        PersonalCase{"AddsAWordTheDictionaryLacks",
                     {"--personal", "dodo"},
                     "DODO == dodo, uccello estinto\n",
                     0,
                     "DODO == dodo, uccello estinto\n",
                     ""},
        PersonalCase{
            "UnaskedTheDictionaryAlone", {"cat"}, "CAT == micio\n", 0, "CAT == GATTO\n", ""},
        PersonalCase{
            "NoFileTheDictionaryAlone", {"--personal", "cat"}, nullptr, 0, "CAT == GATTO\n", ""},
        PersonalCase{"DamagedLinesToldGoodOnesRead",
                     {"--personal", "cat"},
                     "no separator here\nCAT == micio\n",
                     0,
                     "CAT == micio\n",
                     "zefirano-lookup: @DIR@/voci.txt: damaged lines, left as they are\n"},
        PersonalCase{"NotWithAnotherFolder",
                     {"--personal", "-d", ".", "cat"},
                     "CAT == micio\n",
                     64,
                     "",
                     "zefirano-lookup: give --personal or --dictionary, not both\n"
                     "Try 'zefirano-lookup --help' for more information.\n"}),
    testing::CaseName());

}  // namespace
}  // namespace zefirano

namespace zefirano {
namespace {

// Makes a file of size bytes that starts with start and goes on with NUL bytes, without writing
// them: a hole, which costs no disk.
std::string sparseFile(const testing::TempFolder& temp, const std::string& name,
                       const std::string& start, off_t size) {
  const std::string path = temp.write(name, start);
  // EXPECT rather than ASSERT, so a failed truncate is reported and the test goes on with the file
  // as it is.
  EXPECT_EQ(::truncate(path.c_str(), size), 0) << path;
  return path;
}

struct LongLineCase {
  const char* name;
  off_t size;  // ei_C.txt: "CAT == " and NUL bytes up to this size, one single line
  bool sweep;  // the long line in ei_É.txt instead, met by the sweep
  int exitStatus;
  const char* err;  // after "zefirano-lookup: " and the file's path; empty for none
};

class LookupCommandLongLines : public ::testing::TestWithParam<LongLineCase> {};

// Read whole, a line costs some times its length: under a limit of 400 MB of address space the
// lookup reads a 31.9 MB line and refuses longer ones than 64 MiB by name, with no failure to
// allocate.
TEST_P(LookupCommandLongLines, AreReadOrRefusedWithinAMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
  if (::access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "no prlimit";
  testing::TempFolder temp;
  const std::string folder = temp.makeFolder("d");
  // In the sweep case the long line goes to the accented initial's file, starting with the
  // one-byte capital, while a normal C file supplies the exact line.
  const std::string longFile =
      sparseFile(temp, GetParam().sweep ? "d/ei_\xC3\x89.txt" : "d/ei_C.txt",
                 GetParam().sweep ? "\xC9"
                                    "CAT == "
                                  : "CAT == ",
                 GetParam().size);
  if (GetParam().sweep) temp.write("d/ei_C.txt", "CAT == GATTO\n");
  // prlimit's --as sets the address-space limit of the program it runs to 400,000,000 bytes.
  std::vector<std::string> args = {"--as=400000000", lookupProgram(), "-d", folder, "cat"};
  // Inserted at begin()+2, after the program path, so --sweep goes to the lookup and not to
  // prlimit.
  if (GetParam().sweep) args.insert(args.begin() + 2, "--sweep");
  const testing::ProcessResult result = runProcess("/usr/bin/prlimit", args);
  EXPECT_EQ(result.exitStatus, GetParam().exitStatus) << result.err;
  const std::string err = GetParam().err;
  EXPECT_EQ(result.err, err.empty() ? "" : "zefirano-lookup: " + longFile + ": " + err + "\n");
  if (GetParam().exitStatus == 0) {
    // The file has no newline, so the output is the size bytes of the line plus the "\n" the
    // lookup adds.
    EXPECT_EQ(result.out.size(), static_cast<std::size_t>(GetParam().size) + 1);
    EXPECT_TRUE(result.out.starts_with("CAT == "));
  }
}

// 64 << 20 is 67,108,864 bytes, the longest line accepted; one byte more is refused. 4 << 30 is
// 2^32 bytes, one more than an unsigned 32-bit count holds, and both the lookup and the sweep
// refuse it.
INSTANTIATE_TEST_SUITE_P(
    Table, LookupCommandLongLines,
    ::testing::Values(
        LongLineCase{"LineOf32MegabytesIsFound", 31'900'000, false, 0, ""},
        LongLineCase{"LongestLineIsFound", off_t{64} << 20, false, 0, ""},
        LongLineCase{"LongerLineIsRefused", (off_t{64} << 20) + 1, false, 2, "line too long"},
        LongLineCase{"LineOf200MegabytesIsRefused", 200'000'000, false, 2, "line too long"},
        LongLineCase{"LineOf4GigabytesIsRefused", off_t{4} << 30, false, 2, "line too long"},
        LongLineCase{"LineOf4GigabytesIsRefusedByTheSweep", off_t{4} << 30, true, 2,
                     "line too long"}),
    testing::CaseName());

}  // namespace
}  // namespace zefirano
