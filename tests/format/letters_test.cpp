// SPDX-License-Identifier: GPL-3.0-or-later
#include "format/letters.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/casename.h"

namespace zefirano {
namespace {

struct CaseCase {
  const char* name;
  // Held as unsigned char so that literals above 0x7F, such as 0xE0, fit in the braced rows
  // without narrowing into a possibly signed char.
  unsigned char small;
  unsigned char capital;
};

class LetterCaseTable : public ::testing::TestWithParam<CaseCase> {};

// Each row checks both directions, and that each mapping leaves a byte alone when it is already in
// the target case.
TEST_P(LetterCaseTable, SmallAndCapitalArePairs) {
  const CaseCase& c = GetParam();
  EXPECT_TRUE(isLetter(c.small) && isLetter(c.capital));
  EXPECT_TRUE(isCapital(c.capital));
  EXPECT_FALSE(isCapital(c.small));
  EXPECT_EQ(capitalOf(c.small), c.capital);
  EXPECT_EQ(smallOf(c.capital), c.small);
  EXPECT_EQ(capitalOf(c.capital), c.capital);
  EXPECT_EQ(smallOf(c.small), c.small);
}

// The small and capital bytes differ by 0x20 for A, Z, AGrave, EAcute and Thorn, by 0x10 for
// SCaron, OE and ZCaron, and by 0x60 for YDiaeresis, so no single offset gives every pair.
INSTANTIATE_TEST_SUITE_P(
    Table, LetterCaseTable,
    ::testing::Values(CaseCase{"A", 'a', 'A'}, CaseCase{"Z", 'z', 'Z'},
                      CaseCase{"AGrave", 0xE0, 0xC0}, CaseCase{"EAcute", 0xE9, 0xC9},
                      CaseCase{"Thorn", 0xFE, 0xDE}, CaseCase{"SCaron", 0x9A, 0x8A},
                      CaseCase{"OE", 0x9C, 0x8C}, CaseCase{"ZCaron", 0x9E, 0x8E},
                      CaseCase{"YDiaeresis", 0xFF, 0x9F}),
    testing::CaseName());

// Every byte here must fail isLetter and map to itself under both capitalOf and smallOf.
TEST(Letters, MarksAndSignsAreNoLetters) {
  for (const int i : std::initializer_list<int>{'0', '9', ' ', '\'', '-', '.', 0xD7, 0xF7, 0xAA,
                                                0xBA, 0xB5, 0x80, 0x92}) {
    // The list holds int so that char literals and high values share one type; each is cast back
    // to the byte the functions take.
    const auto c = static_cast<unsigned char>(i);
    // The failing byte is streamed as an int, because as a character it could be unprintable.
    EXPECT_FALSE(isLetter(c)) << int(c);
    EXPECT_EQ(capitalOf(c), c) << int(c);
    EXPECT_EQ(smallOf(c), c) << int(c);
  }
  // The sharp s is a letter with no capital of its own.
  EXPECT_TRUE(isLetter(0xDF));
  EXPECT_EQ(capitalOf(0xDF), 0xDF);
}

// All 256 bytes fall into three cases: a capital must survive smallOf then capitalOf, a small
// letter with its own capital must survive the reverse trip, and a non-letter must yield no plain
// letters. A letter with no capital, such as 0xDF, falls through all three branches.
TEST(Letters, EveryByteKeepsItsCaseRoundTrip) {
  for (int i = 0; i < 256; ++i) {
    const auto c = static_cast<unsigned char>(i);
    if (isCapital(c)) {
      EXPECT_EQ(capitalOf(smallOf(c)), c) << i;
    } else if (isLetter(c) && capitalOf(c) != c) {
      EXPECT_EQ(smallOf(capitalOf(c)), c) << i;
    } else if (!isLetter(c)) {
      EXPECT_TRUE(plainLettersOf(c).empty()) << i;
    }
  }
}

TEST(UpperCaseLetters, CapitalisesEveryLetterTheCodePageCanHold) {
  EXPECT_EQ(upperCaseLetters("caf\xE9 \xE0 la carte"), "CAF\xC9 \xC0 LA CARTE");
  EXPECT_EQ(upperCaseLetters("\x9A\x9C\x9E\xFF"), "\x8A\x8C\x8E\x9F");
  // Division sign, sharp s, micro sign, digits and marks have no capital.
  EXPECT_EQ(upperCaseLetters("\xF7\xDF\xB5 1.?"), "\xF7\xDF\xB5 1.?");
  // Appending each value as one char puts all 256 bytes, the zero byte among them, into the
  // string.
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  // Uppercasing twice must equal uppercasing once, so no capital is mapped on to yet another byte.
  EXPECT_EQ(upperCaseLetters(upperCaseLetters(all)), upperCaseLetters(all));
}

struct FoldCase {
  const char* name;
  std::string text;  // Windows-1252
  std::string folded;
};

class FoldAccentsTable : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldAccentsTable, GivesThePlainLetters) {
  EXPECT_EQ(foldAccents(GetParam().text), GetParam().folded);
}

// The Ligatures row folds one byte into two letters, so the folded text can be longer than its
// input. 0xDF, a letter by the earlier test, keeps its byte here.
INSTANTIATE_TEST_SUITE_P(
    Table, FoldAccentsTable,
    ::testing::Values(FoldCase{"Cafe", "CAF\xC9", "CAFE"}, FoldCase{"Naive", "NA\xCFVE", "NAIVE"},
                      FoldCase{"Role", "R\xD4LE", "ROLE"},
                      FoldCase{"SmallLetters", "na\xEFve", "naive"},
                      FoldCase{"Ligatures",
                               "\xC6ON \x8C"
                               "UVRE",
                               "AEON OEUVRE"},
                      FoldCase{"EveryVowel",
                               "\xC0\xC1\xC2\xC3\xC4\xC5\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
                               "\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\x9F",
                               "AAAAAAEEEEIIIIOOOOOOUUUUYY"},
                      FoldCase{"Consonants", "\xC7\xD1\x8A\x8E", "CNSZ"},
                      FoldCase{"NotLetters", "\xD7\xF7\xDF\xD0$1", "\xD7\xF7\xDF\xD0$1"},
                      FoldCase{"Plain", "CAT", "CAT"}),
    testing::CaseName());

}  // namespace
}  // namespace zefirano
