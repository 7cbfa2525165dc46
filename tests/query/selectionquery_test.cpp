// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/selectionquery.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/casename.h"

namespace zefirano {
namespace {

struct SelectionCase {
  const char* name;
  std::string selection;  // Windows-1252
  std::string plain;      // the query without base forms
  std::string reader;     // the query with base forms: the reader's clean-up
};

class SelectionQueryTable : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionQueryTable, CleansAsTheBaseFormChoiceSays) {
  EXPECT_EQ(QueryFromSelection(GetParam().selection), GetParam().plain);
  EXPECT_EQ(QueryFromSelection(GetParam().selection, false), GetParam().plain);
  EXPECT_EQ(QueryFromSelection(GetParam().selection, true), GetParam().reader);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelectionQueryTable,
    ::testing::Values(
        SelectionCase{"Empty", "", "", ""}, SelectionCase{"PlainWord", "cat", "CAT", "CAT"},
        SelectionCase{"TrailingMarks", "dog?! ", "DOG", "DOG"},
        SelectionCase{"LeadingGuillemet", "\xABparola\xBB", "\xABPAROLA\xBB", "PAROLA"},
        SelectionCase{"LeadingTypographicQuote", "\x91word\x92", "\x91WORD\x92", "WORD"},
        SelectionCase{"LeadingInvertedQuestionMark", "\xBFqu\xE9?", "\xBFQU\xC9", "QU\xC9"},
        SelectionCase{"LeadingInvertedExclamationMark", "\xA1hola!", "\xA1HOLA", "HOLA"},
        SelectionCase{"LeadingParenthesisAndQuote", "(\"see", "(\"SEE", "SEE"},
        SelectionCase{"TabsAtTheEdges", "\tcat\t", "\tCAT\t", "CAT"},
        SelectionCase{"LineEndsAtTheEdges", "\r\ncat\r\n", "\r\nCAT\r\n", "CAT"},
        SelectionCase{"BlanksAtTheStart", "  cat", "  CAT", "CAT"},
        SelectionCase{"InnerCommaKept",
                      "\xAB"
                      "cats, dogs.\xBB",
                      "\xAB"
                      "CATS, DOGS.\xBB",
                      "CATS, DOGS"},
        SelectionCase{"InnerHyphenKept", "'well-known'", "'WELL-KNOWN", "WELL-KNOWN"},
        SelectionCase{"InnerLineBreakKept", "\"cat\r\ndog\"", "\"CAT\r\nDOG", "CAT\r\nDOG"},
        SelectionCase{"TypographicApostropheBecomesPlain", "don\x92t", "DON\x92T", "DON'T"},
        SelectionCase{"AccentedLettersInCapitals", "caf\xE9", "CAF\xC9", "CAF\xC9"},
        SelectionCase{"OnlyEdgeCharacters", "\xAB\x93?!\x94\xBB", "\xAB\x93?!\x94\xBB", ""}),
    testing::CaseName());

}  // namespace
}  // namespace zefirano
