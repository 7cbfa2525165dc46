// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/selectionquery.h"

#include <gtest/gtest.h>

#include <string>

#include "query/readerquery.h"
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
  EXPECT_EQ(queryFromSelection(GetParam().selection), GetParam().plain);
  EXPECT_EQ(queryFromSelection(GetParam().selection, false), GetParam().plain);
  EXPECT_EQ(queryFromSelection(GetParam().selection, true), GetParam().reader);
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
        SelectionCase{"OnlyEdgeCharacters", "\xAB\x93?!\x94\xBB", "\xAB\x93?!\x94\xBB", ""},
        // Typographic text: the ellipsis, dashes, no-break spaces and the symbols that no English
        // headword begins or ends with go at both ends, and only there.
        SelectionCase{"TrailingEllipsis", "houses\x85", "HOUSES\x85", "HOUSES"},
        SelectionCase{"LeadingEllipsis",
                      "\x85"
                      "cat",
                      "\x85"
                      "CAT",
                      "CAT"},
        SelectionCase{"LeadingEmDash",
                      "\x97"
                      "cat",
                      "\x97"
                      "CAT",
                      "CAT"},
        SelectionCase{"EnDashes",
                      "\x96"
                      "cat\x96",
                      "\x96"
                      "CAT\x96",
                      "CAT"},
        SelectionCase{"Dollar", "$100", "$100", "100"},
        SelectionCase{"Asterisks", "*cat*", "*CAT*", "CAT"},
        SelectionCase{"Underscores", "_cat_", "_CAT_", "CAT"},
        SelectionCase{"Slashes", "/cat/", "/CAT/", "CAT"},
        SelectionCase{"NoBreakSpaces",
                      "\xA0"
                      "cat\xA0",
                      "\xA0"
                      "CAT\xA0",
                      "CAT"},
        SelectionCase{"SloppyFragment", " give u", " GIVE U", "GIVE U"},
        SelectionCase{"InnerSymbolsKept", "and/or", "AND/OR", "AND/OR"},
        SelectionCase{"EllipsisAfterPunctuation", "word.\x85\"", "WORD.\x85", "WORD"}),
    testing::CaseName());

}  // namespace
}  // namespace zefirano
