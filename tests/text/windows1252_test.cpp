// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/windows1252.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/casename.h"

namespace zefirano {
namespace {

// All 256 bytes, the five undefined ones included, must come back unchanged after going to UTF-8
// and back.
TEST(Windows1252, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(windows1252FromUtf8(utf8FromWindows1252(all)), all);
}

// One byte and the code point it maps to; each row is checked in both directions.
struct MappingCase {
  unsigned char byte;
  char32_t unicode;
};

class Windows1252Mapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(Windows1252Mapping, MapsTheByteBothWays) {
  EXPECT_EQ(unicodeFromWindows1252(GetParam().byte), GetParam().unicode);
  EXPECT_EQ(static_cast<unsigned char>(windows1252FromUnicode(GetParam().unicode)),
            GetParam().byte);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Windows1252Mapping,
    ::testing::Values(MappingCase{'A', U'A'}, MappingCase{0x80, U'\u20AC'},
                      MappingCase{0x94, U'\u201D'}, MappingCase{0x9F, U'\u0178'},
                      MappingCase{0xC9, U'\u00C9'}, MappingCase{0xE0, U'\u00E0'},
                      MappingCase{0xA0, U'\u00A0'},
                      // The five undefined bytes keep their own values.
                      MappingCase{0x81, U'\u0081'}, MappingCase{0x8D, U'\u008D'},
                      MappingCase{0x8F, U'\u008F'}, MappingCase{0x90, U'\u0090'},
                      MappingCase{0x9D, U'\u009D'}));

TEST(Windows1252, EncodesAccentedTextAsUtf8) {
  // Each high byte grows into a multibyte UTF-8 sequence: 0xE8 becomes two bytes and 0x80 becomes
  // three, while ASCII stays one byte.
  EXPECT_EQ(utf8FromWindows1252("caff\xE8 \x80"), "caff\xC3\xA8 \xE2\x82\xAC");
}

TEST(Windows1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  // Each character outside the page becomes one '?', whether its UTF-8 form takes three, four or
  // two bytes.
  EXPECT_EQ(windows1252FromUtf8("\xE2\x86\x92 \xF0\x9F\x98\x80 \xD0\x96"), "? ? ?");  // → 😀 Ж
  EXPECT_EQ(windows1252FromUnicode(U'\u0085'), '?');  // a C1 control that the page does not hold
}

TEST(Windows1252, MalformedUtf8BecomesOneQuestionMarkPerByte) {
  // Each byte of a malformed sequence becomes its own '?', and decoding resumes at the next byte.
  EXPECT_EQ(windows1252FromUtf8("a\xC3"), "a?");          // cut short
  EXPECT_EQ(windows1252FromUtf8("\xC0\xAF"), "??");       // overlong
  EXPECT_EQ(windows1252FromUtf8("\xED\xA0\x80"), "???");  // surrogate
  // The literal is split so that "b" is not read as part of the \xFF escape.
  EXPECT_EQ(windows1252FromUtf8("\xFF"
                                "b"),
            "?b");
}

}  // namespace
}  // namespace zefirano
