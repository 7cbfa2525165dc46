// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/selectionquery.h"

#include <gtest/gtest.h>

#include <string>

#include "query/readerquery.h"
#include "tests/support/casename.h"

namespace zefirano {
namespace {

// One selection and both clean-ups expected from it; all three strings are Windows-1252 bytes.
struct SelectionCase {
  const char* name;
  std::string selection;  // Windows-1252
  std::string plain;      // the query without base forms
  std::string reader;     // the query with base forms: the reader's clean-up
};

class SelectionQueryTable : public ::testing::TestWithParam<SelectionCase> {};

// The call without a flag must match the call with false, so the plain clean-up is the default.
TEST_P(SelectionQueryTable, CleansAsTheBaseFormChoiceSays) {
  EXPECT_EQ(queryFromSelection(GetParam().selection), GetParam().plain);
  EXPECT_EQ(queryFromSelection(GetParam().selection, false), GetParam().plain);
  EXPECT_EQ(queryFromSelection(GetParam().selection, true), GetParam().reader);
}

// Unlike CleanQuery's table, where \xE9 stays, the plain clean-up raises accented letters too, so
// \xE9 becomes \xC9. It drops ?! and a straight quote at the end, yet keeps a closing guillemet or
// typographic quote and every leading mark, blank, tab and line end. The reader's clean-up trims
// all of these at both ends: in OnlyEdgeCharacters nothing is left, while the plain query keeps
// all six bytes. Inside the text, it turns the typographic apostrophe into a plain one, so
// don\x92t gives DON'T.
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
        // Inside, the reader's clean-up makes a run of blanks, tabs, line ends and no-break
        // spaces one blank, and drops soft hyphens; the plain one keeps them.
        SelectionCase{"InnerLineBreak", "\"cat\r\ndog\"", "\"CAT\r\nDOG", "CAT DOG"},
        SelectionCase{"PhraseBrokenAcrossLines", "look\nafter", "LOOK\nAFTER", "LOOK AFTER"},
        SelectionCase{"InnerRunOfBlanks", "look \t\xA0 after", "LOOK \t\xA0 AFTER", "LOOK AFTER"},
        SelectionCase{"InnerNoBreakSpace",
                      "look\xA0"
                      "after",
                      "LOOK\xA0"
                      "AFTER",
                      "LOOK AFTER"},
        SelectionCase{"SoftHyphen", "dic\xADtionary", "DIC\xADTIONARY", "DICTIONARY"},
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

// utf8 is UTF-8 text; folded is what foldCompatibilityCharacters must return for it.
struct FoldCase {
  const char* name;
  std::string utf8;
  std::string folded;
};

class FoldTable : public ::testing::TestWithParam<FoldCase> {};

// Each ligature becomes its letters, so o, the ffi ligature and ce give office. Full-width letters
// and marks become their ASCII forms, and precomposed accented letters stay. A byte that is not
// valid UTF-8, as \xFF in Malformed, passes through with its neighbours unchanged.
TEST_P(FoldTable, FoldsCompatibilityCharacters) {
  EXPECT_EQ(foldCompatibilityCharacters(GetParam().utf8), GetParam().folded);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FoldTable,
    ::testing::Values(FoldCase{"Plain", "effect", "effect"},
                      FoldCase{"LigatureFf", "e\uFB00ect", "effect"},
                      FoldCase{"LigatureFi", "\uFB01nancial", "financial"},
                      FoldCase{"LigatureFl", "\uFB02ow", "flow"},
                      FoldCase{"LigatureFfi", "o\uFB03ce", "office"},
                      FoldCase{"LigatureFfl", "ba\uFB04e", "baffle"},
                      FoldCase{"LigaturesSt", "\uFB05op \uFB06ep", "stop step"},
                      FoldCase{"FullWidth", "\uFF23\uFF41\uFF54\uFF01", "Cat!"},
                      FoldCase{"AccentsStay", "caf\u00E9 \u00FCber", "caf\u00E9 \u00FCber"},
                      FoldCase{"Malformed",
                               "a\xFF"
                               "b",
                               "a\xFF"
                               "b"}),
    testing::CaseName());

}  // namespace
}  // namespace zefirano
