// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a supplement: its line form and the errors it reports.
#include "importer/supplement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "importer/importerror.h"
#include "tests/support/casename.h"
#include "tests/support/tempfolder.h"

namespace zefirano::import {
namespace {

using testing::TempFolder;

TEST(Supplement, ParsesTheEnglishPartAndItsSenses) {
  SupplementEntry entry;
  // Blanks before the English part and around each sense are trimmed, while blanks inside a sense
  // are kept: "che  " becomes "che" and "il quale" stays whole.
  ASSERT_TRUE(parseSupplementLine("WHICH == quale; che  ;il quale", entry));
  EXPECT_EQ(entry.english, "WHICH");
  EXPECT_EQ(entry.italian, (std::vector<std::string>{"quale", "che", "il quale"}));
  ASSERT_TRUE(parseSupplementLine("  CAN'T == non potere", entry));
  EXPECT_EQ(entry.english, "CAN'T");
  ASSERT_TRUE(parseSupplementLine("WHY == perch\xC3\xA9; per quale ragione", entry));
  EXPECT_EQ(entry.italian[0], "perch\xC3\xA9");
  // The euro sign and the curly quote are in Windows-1252 (0x80, 0x92).
  EXPECT_TRUE(
      parseSupplementLine("EURO == \xE2\x82\xAC; l\xE2\x80\x99"
                          "euro",
                          entry));
}

TEST(Supplement, SkipsBlankLinesAndComments) {
  SupplementEntry entry;
  // These lines return false rather than throw. A line of blanks or a lone tab is blank, even
  // though a tab inside an entry is refused, and a comment is skipped even when it holds the
  // separator.
  for (const char* line : {"", "   ", "\t", "# a comment", "  # indented == comment"})
    EXPECT_FALSE(parseSupplementLine(line, entry)) << line;
}

struct BadLine {
  const char* name;
  const char* line;
  // Exact text expected from what().
  const char* reason;
};

class SupplementRefuses : public ::testing::TestWithParam<BadLine> {};

TEST_P(SupplementRefuses, SaysWhy) {
  SupplementEntry entry;
  try {
    parseSupplementLine(GetParam().line, entry);
    // FAIL is reached when the parse returns, whether it returns true or false, so every case must
    // throw.
    FAIL() << "accepted: " << GetParam().line;
  } catch (const ImportError& error) {
    EXPECT_STREQ(error.what(), GetParam().reason);
  }
}

// Byte positions count from 1 and point at the first byte of the offending sequence. In "CAT
// ==\tgatto" the tab comes after six bytes, so it is byte 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, SupplementRefuses,
    ::testing::Values(
        BadLine{"NoSeparator", "CAT gatto", "missing separator \" == \""},
        BadLine{"SeparatorWithoutBlanks", "CAT==gatto", "missing separator \" == \""},
        BadLine{"TwoSeparators", "CAT == gatto == micio", "more than one separator \" == \""},
        BadLine{"EmptyEnglish", " == gatto", "empty English part"},
        BadLine{"EmptyItalian", "CAT ==  ", "empty Italian part"},
        BadLine{"EmptySense", "CAT == gatto;; micio", "empty sense in the Italian part"},
        BadLine{"TrailingSemicolon", "CAT == gatto;", "empty sense in the Italian part"},
        BadLine{"InvalidUtf8", "CAF\xC3 == bar", "invalid UTF-8 at byte 4"},
        BadLine{"Latin1NotUtf8", "CAFE == caff\xE8", "invalid UTF-8 at byte 13"},
        BadLine{"OutsideWindows1252", "SNOWMAN == \xE2\x98\x83",
                "character U+2603 at byte 12 is outside Windows-1252"},
        BadLine{"Tab", "CAT ==\tgatto", "control character U+0009 at byte 7"},
        BadLine{"C1Control", "CAT == \xC2\x85gatto", "control character U+0085 at byte 8"}),
    testing::CaseName());

// Gathers the entries that readSupplement passes to the callback, in file order.
std::vector<SupplementEntry> readAll(const std::string& path) {
  std::vector<SupplementEntry> entries;
  readSupplement(path, [&](const SupplementEntry& entry) { entries.push_back(entry); });
  return entries;
}

// Gives the ImportError text, or "(no error)" when the read succeeds.
std::string failure(const std::string& path) {
  try {
    readAll(path);
  } catch (const ImportError& error) {
    return error.what();
  }
  return "(no error)";
}

TEST(Supplement, ReadsAFileWithItsLineNumbers) {
  TempFolder temp;
  const std::string path = temp.write(
      "s.txt", "\xEF\xBB\xBF# Supplemento\r\n\r\nIT == esso\r\nTHEM == loro; li\nLAST == ultimo");
  const auto entries = readAll(path);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].english, "IT");
  EXPECT_EQ(entries[0].line, 3u);
  EXPECT_EQ(entries[1].italian, (std::vector<std::string>{"loro", "li"}));
  EXPECT_EQ(entries[2].line, 5u);  // no line end at the end of the file
}

TEST(Supplement, ErrorsNameTheFileAndTheLine) {
  TempFolder temp;
  const std::string path = temp.write("s.txt", "# ok\nIT == esso\n\nTHEM = loro\n");
  EXPECT_EQ(failure(path), path + ":4: missing separator \" == \"");
  const std::string latin1 = temp.write("l.txt", "IT == esso\nWHY == perch\xE9\n");
  EXPECT_EQ(failure(latin1), latin1 + ":2: invalid UTF-8 at byte 13");
  // 2 << 20 is 2097152 bytes, twice the limit, and the message names the limit rather than the
  // length.
  const std::string endless = temp.write("e.txt", "IT == esso\n" + std::string(2 << 20, 'A'));
  EXPECT_EQ(failure(endless), endless + ":2: line longer than 1048576 bytes");
}

TEST(Supplement, AFileWithoutEntriesIsRefused) {
  TempFolder temp;
  const std::string path = temp.write("s.txt", "# nothing yet\n\n");
  // An error that concerns the whole file has no line number after the path.
  EXPECT_EQ(failure(path), path + ": no entries");
  // A missing file reports the system's error text after the path.
  EXPECT_EQ(failure(temp.path() + "/none.txt"),
            temp.path() + "/none.txt: No such file or directory");
  EXPECT_EQ(failure(temp.path()), temp.path() + ": a folder, not a regular file");
}

}  // namespace
}  // namespace zefirano::import
