// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/exceptionlist.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "forms/exceptiontable.h"

namespace zefirano {

// Prints an entry in a failed expectation.
void PrintTo(const ExceptionEntry& entry, std::ostream* out) {
  *out << entry.form << ':';
  // Prints the form, a colon, then each base after a blank, as in "WENT: GO".
  for (const std::string& base : entry.bases) *out << ' ' << base;
}

namespace {

// Each string is read into the same ExceptionList as a separate list, in the given order, and the
// merged entries are returned. The order matters because bases from later lists are placed after
// those from earlier ones.
std::vector<ExceptionEntry> parse(std::vector<std::string> lists) {
  ExceptionList list;
  for (const std::string& text : lists) {
    std::istringstream in(text);
    list.addList(in);
  }
  return list.entries();
}

TEST(ExceptionList, CapitalsBlanksAndSortedForms) {
  // Input is lower case with underscores between words. The entries come out in capitals with
  // blanks and sorted by form, so ABACI, last in the input, comes first.
  EXPECT_EQ(parse({"went go\ntook_off take_off\nblew_one's_nose blow_one's_nose\nabaci abacus\n"}),
            (std::vector<ExceptionEntry>{{"ABACI", {"ABACUS"}},
                                         {"BLEW ONE'S NOSE", {"BLOW ONE'S NOSE"}},
                                         {"TOOK OFF", {"TAKE OFF"}},
                                         {"WENT", {"GO"}}}));
}

// BEST occurs only in the second list and still sorts before BETTER. BETTER gets WELL only once,
// although both lists give it.
TEST(ExceptionList, ListsMergeInTheirOrder) {
  // adj.exc then adv.exc: BETTER is GOOD, then WELL, once.
  EXPECT_EQ(parse({"better good well\n", "better well\nbest well\n"}),
            (std::vector<ExceptionEntry>{{"BEST", {"WELL"}}, {"BETTER", {"GOOD", "WELL"}}}));
}

TEST(ExceptionList, SkipsWhatCannotBeAnEntry) {
  // Only the AXES line of these five survives. Its trailing carriage return is dropped from the
  // last base, which then matches AX and is not added again.
  EXPECT_EQ(parse({"acer acer\n"                 // a form that is its own base
                   "caf\xc3\xa9s caf\xc3\xa9\n"  // bytes outside ASCII
                   "tab\tbed tab\n"              // a control byte
                   "\n   \nlonely\n"             // empty lines and a form without base
                   "axes ax axis ax\r\n"}),      // a CRLF line end and a base given twice
            (std::vector<ExceptionEntry>{{"AXES", {"AX", "AXIS"}}}));
}

TEST(ExceptionList, NoListGivesAnEmptyTable) {
  ExceptionList list;
  EXPECT_TRUE(list.entries().empty());
  std::ostringstream source;
  // With no list, the generated source still declares the flag and a zero-length array. The second
  // argument becomes the value of kExceptionsFromWordNet.
  list.writeSource(source, false);
  EXPECT_NE(source.str().find("kExceptionsFromWordNet = false;"), std::string::npos);
  EXPECT_NE(source.str().find("std::array<const char*, 0> kExceptionLines = {{\n}};"),
            std::string::npos);
}

TEST(ExceptionList, SourceHoldsOneLinePerForm) {
  // The second line's base holds a double quote and a backslash, so the emitted C++ literal must
  // escape both.
  std::istringstream in("better good well\nsaid \"say\\\n");
  ExceptionList list;
  list.addList(in);
  std::ostringstream source;
  list.writeSource(source, true);
  EXPECT_NE(source.str().find("kExceptionsFromWordNet = true;"), std::string::npos);
  // Each form becomes one string literal, with its bases joined by tab escapes: better good well
  // gives "BETTER\tGOOD\tWELL", and the quote and backslash come out escaped.
  EXPECT_NE(source.str().find("std::array<const char*, 2> kExceptionLines = {{\n"
                              "    \"BETTER\\tGOOD\\tWELL\",\n"
                              "    \"SAID\\t\\\"SAY\\\\\",\n"
                              "}};"),
            std::string::npos)
      << source.str();
}

TEST(ExceptionTable, FindsFormsAtEitherEndAndNotTheirPrefixes) {
  // The lines are given in sorted order. GOES and GOES ON share a prefix, so a lookup must match
  // the whole form, not its start.
  const std::array<const char*, 4> lines{"ABACI\tABACUS", "GOES\tGO", "GOES ON\tGO ON", "WENT\tGO"};
  const ExceptionTable table{std::span<const char* const>(lines)};
  using Bases = std::vector<std::string_view>;
  EXPECT_EQ(table.basesOf("ABACI"), Bases{"ABACUS"});
  EXPECT_EQ(table.basesOf("WENT"), Bases{"GO"});
  EXPECT_EQ(table.basesOf("GOES ON"), Bases{"GO ON"});
  EXPECT_EQ(table.basesOf("GOES"), Bases{"GO"});
  // The empty string, prefixes of forms, a longer form and a lone high byte must all find nothing.
  for (const char* missing : {"", "A", "ABAC", "GOE", "GOES O", "WENTS", "ZZZ", "\xff"}) {
    EXPECT_EQ(table.basesOf(missing), Bases{}) << missing;
  }
}

// Strictly ascending forms mean that no form appears twice. A table built without WordNet has size
// 0, and the loop then checks nothing.
TEST(ExceptionTable, CompiledTableIsSortedWithBases) {
  const ExceptionTable& table = ExceptionTable::wordNet();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (i > 0) {
      // ASSERT stops at the first disorder instead of reporting every later index.
      ASSERT_LT(table.form(i - 1), table.form(i)) << i;
    }
    ASSERT_FALSE(table.basesOf(table.form(i)).empty()) << table.form(i);
  }
}

}  // namespace
}  // namespace zefirano
