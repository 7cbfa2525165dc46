// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/linereader.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "lookup/dictionaryfile.h"
#include "lookup/linescan.h"
#include "lookup/substringfinder.h"
#include "tests/support/casename.h"
#include "tests/support/tempfolder.h"

namespace zefirano {
namespace {

using Lines = std::vector<std::string>;

// Reads every line as the lookup does: one line, then the end test, and so on.
Lines readAllLines(const std::string& bytes,
                   std::size_t bufferSize = LineReader::kDefaultBufferSize) {
  // The file lives in a temporary folder; the buffer of bufferSize bytes is what the reader
  // refills, so a small size makes lines cross its end.
  testing::TempFolder folder;
  DictionaryFile file(folder.write("f.txt", bytes));
  std::vector<char> buffer(bufferSize);
  LineReader reader(file, buffer);
  Lines lines;
  // One line is read before the first end test, so an empty file still yields one empty line, as
  // the EmptyFile case expects.
  do {
    lines.emplace_back(reader.readLine());
  } while (!reader.atEnd());
  EXPECT_EQ(reader.readLine(), "") << "reading at the end gives an empty line";
  file.close();
  return lines;
}

// The bytes of a file and the lines the reader must give for them; name becomes the test's name.
struct LineCase {
  const char* name;
  std::string bytes;
  Lines lines;
};

class LineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRules, SplitsTheBytesIntoLines) {
  EXPECT_EQ(readAllLines(GetParam().bytes), GetParam().lines);
}

// LF and CRLF end a line and a lone CR is dropped wherever it stands; Ctrl-Z ends the file only as
// the first byte of a line, and inside a line, even right after a CR, it is kept; a byte order
// mark, NUL and high bytes stay as characters.
INSTANTIATE_TEST_SUITE_P(
    Table, LineRules,
    ::testing::Values(LineCase{"LineFeeds", "A\nB\n", {"A", "B"}},
                      LineCase{"CarriageReturnLineFeeds", "A\r\nB\r\n", {"A", "B"}},
                      LineCase{"MixedTerminators", "A\r\nB\nC\r\n", {"A", "B", "C"}},
                      LineCase{"LoneCarriageReturnsAreDropped", "A\rB\rC\r", {"ABC"}},
                      LineCase{
                          "CarriageReturnInsideSeparator", "CAT =\r= GATTO\n", {"CAT == GATTO"}},
                      LineCase{"LastLineWithoutTerminator", "A\nB", {"A", "B"}},
                      LineCase{"EmptyFile", "", {""}},
                      LineCase{"CtrlZFirst",
                               "\x1A"
                               "CAT == GATTO\n",
                               {""}},
                      LineCase{"CtrlZAtLineStartEndsTheFile",
                               "A\n\x1A"
                               "B\nC\n",
                               {"A"}},
                      LineCase{"CtrlZInsideALineIsACharacter",
                               "A\x1A"
                               "B\nC",
                               {"A\x1A"
                                "B",
                                "C"}},
                      LineCase{"CtrlZAfterCarriageReturnIsInsideTheLine", "A\r\x1A\n", {"A\x1A"}},
                      LineCase{"TwoTerminatorsGiveAnEmptyLine", "A\n\nB\n", {"A", "", "B"}},
                      LineCase{"TrailingCarriageReturnAfterTerminator", "A\n\r", {"A", ""}},
                      LineCase{"ByteOrderMarkBelongsToTheLine",
                               "\xEF\xBB\xBF"
                               "CAT\n",
                               {"\xEF\xBB\xBF"
                                "CAT"}},
                      LineCase{"NulAndHighBytesAreCharacters",
                               std::string("A\0\xFF\x80Z\n", 6),
                               {std::string("A\0\xFF\x80Z", 5)}}),
    testing::CaseName());

// With a 4096-byte buffer the 300,000-byte line spans more than 73 buffers and still comes out
// whole.
TEST(LineReader, ReadsLinesLongerThanTheBuffer) {
  const std::string longLine(300'000, 'x');
  EXPECT_EQ(readAllLines("A\n" + longLine + "\nB", 4096), (Lines{"A", longLine, "B"}));
}

TEST(LineReader, CarriageReturnAtTheEndOfABufferBeforeItsLineFeed) {
  // The CR is the last byte of the first buffer and its LF the first of the next.
  const std::string first(4095, 'a');
  // The 4095 bytes and the CR fill the first buffer exactly, so the reader must look at the next
  // buffer: an LF makes the pair a terminator, a B makes the CR a dropped byte inside the line.
  EXPECT_EQ(readAllLines(first + "\r\nB\r\n", 4096), (Lines{first, "B"}));
  EXPECT_EQ(readAllLines(first + "\rB\n", 4096), (Lines{first + "B"}));
}

// The 4095 bytes and the LF fill the first buffer, so the Ctrl-Z opens both the second buffer and
// a line, and ends the file there.
TEST(LineReader, CtrlZAtTheStartOfABuffer) {
  const std::string first(4095, 'a');
  EXPECT_EQ(readAllLines(first + "\n\x1A"
                                 "B\n",
                         4096),
            (Lines{first}));
}

// Collects what scanLines hands on for every line.
Lines scanAllLines(const std::string& bytes, std::size_t bufferSize) {
  // Same setup as readAllLines, but the lines go through scanLines with a filter that lets every
  // line pass.
  testing::TempFolder folder;
  DictionaryFile file(folder.write("f.txt", bytes));
  std::vector<char> buffer(bufferSize);
  LineReader reader(file, buffer);
  Lines lines;
  // The callback answers false for each line, and the test below expects the scan to go on to the
  // file's end after it.
  scanLines(reader, ScanFilter::everyLine(), [&](std::string_view line) {
    lines.emplace_back(line);
    return false;
  });
  return lines;
}

// The reader gives "A", "", "BC", "", a 5001-byte line crossing the 4096-byte buffer, then stops
// at the Ctrl-Z; the scan must give the same lines without the empty ones.
TEST(LineScan, HandsOnTheNonEmptyLinesAsTheReaderReadsThem) {
  const std::string bytes = "A\r\n\r\nB\rC\n\nD" + std::string(5000, 'd') +
                            "\r\n\x1A"
                            "E\n";
  Lines expected;
  for (const std::string& line : readAllLines(bytes, 4096)) {
    if (!line.empty()) expected.push_back(line);
  }
  EXPECT_EQ(scanAllLines(bytes, 4096), expected);
}

// A needle, a haystack, the offset to search from, the expected position or npos, and whether the
// hit is a control byte rather than the needle.
struct HitCase {
  const char* name;
  std::string needle;
  std::string haystack;
  std::size_t from;
  std::size_t position;
  bool stray;
};

using Method = SubstringFinder::Method;

// Each case runs under every method, the plain one and the two vector ones.
const auto kMethods = ::testing::Values(Method::kPlain, Method::kSse2, Method::kAvx2);

std::string methodName(Method method) {
  switch (method) {
    case Method::kPlain:
      return "Plain";
    case Method::kSse2:
      return "Sse2";
    case Method::kAvx2:
      return "Avx2";
  }
  return "Unknown";
}

// Every case runs with each search on its own, not only the one the processor picks; a search
// that the processor lacks is skipped.
class NeedleOrControl : public ::testing::TestWithParam<std::tuple<HitCase, Method>> {};

// The control flag is checked only when something was found.
TEST_P(NeedleOrControl, StopsAtTheFirstOfEither) {
  const auto& [param, method] = GetParam();
  if (!SubstringFinder::processorHas(method)) GTEST_SKIP() << "the processor lacks it";
  const SubstringFinder finder(param.needle);
  const SubstringFinder::Hit hit = finder.findNeedleOrControlBy(method, param.haystack, param.from);
  EXPECT_EQ(hit.position, param.position);
  if (hit.position != SubstringFinder::npos) {
    EXPECT_EQ(hit.control, param.stray);
  }
}

// 100 bytes of padding put what follows past the first 64 bytes of the haystack.
const std::string kLong(100, 'x');

// A CR counts as a stray only when no LF follows it, even at the haystack's very end, and CRLF
// never stops the search; Ctrl-Z always does. In the Needle case, 100 bytes and "A\r\n" put CAT at
// 103; in StrayInsideAVectorBlock the first CR of "\r\r\n" is the stray, at 40.
INSTANTIATE_TEST_SUITE_P(
    Table, NeedleOrControl,
    ::testing::Combine(
        ::testing::Values(
            HitCase{"Needle", "CAT", kLong + "A\r\nCAT\r\n", 0, 103, false},
            HitCase{"TerminatorIsNoStray", "Q", kLong + "\r\n" + kLong + "\r\n", 0,
                    SubstringFinder::npos, false},
            HitCase{"StrayBeforeNeedle", "CAT", kLong + "C\rAT CAT\n", 0, 101, true},
            HitCase{"StrayAtTheEnd", "CAT", kLong + "\r", 0, 100, true},
            HitCase{"StrayInsideAVectorBlock", "ZZ", std::string(40, 'a') + "\r\r\n" + kLong, 0, 40,
                    true},
            HitCase{"NeedleAtTheVeryEnd", "CAT", kLong + "CAT", 0, 100, false},
            HitCase{"SingleByteNeedle", "=", kLong + "=", 0, 100, false},
            HitCase{"FromPassesEarlierHits", "CAT", "CAT" + kLong + "CAT", 1, 103, false},
            HitCase{"NeedleLongerThanTheRest", "CATS", kLong + "CAT", 0, SubstringFinder::npos,
                    false},
            HitCase{"CtrlZ", "CAT",
                    kLong + "\x1A"
                            "CAT",
                    0, 100, true},
            HitCase{"CtrlZInTheTail", "CAT", "ab\x1A", 0, 2, true},
            // Past the first 64 bytes, so that each vector search finds it in a block.
            HitCase{"StrayFarIn", "QQ", std::string(200, 'a') + "\r" + kLong, 0, 200, true},
            HitCase{"CtrlZFarIn", "QQ", std::string(130, 'a') + "\x1A" + kLong, 0, 130, true},
            HitCase{"NeedleAcrossABlockEdge", "ABCDEFGH", std::string(60, 'x') + "ABCDEFGH" + kLong,
                    0, 60, false},
            HitCase{"TerminatorsFarIn", "Q", kLong + "\r\n" + kLong + "\r\n" + kLong + "\r\n", 0,
                    SubstringFinder::npos, false}),
        kMethods),
    [](const ::testing::TestParamInfo<std::tuple<HitCase, Method>>& param) {
      // The test's name joins the case and the method, such as NeedleAvx2.
      return std::string(std::get<0>(param.param).name) + methodName(std::get<1>(param.param));
    });

class EveryOccurrence : public ::testing::TestWithParam<Method> {};

// Each position must equal std::string::find from the same offset, npos included.
TEST_P(EveryOccurrence, IsFoundLikeStringFind) {
  if (!SubstringFinder::processorHas(GetParam())) GTEST_SKIP() << "the processor lacks it";
  std::string haystack;
  // The pieces CAT, CA plus LF, and xT give many overlapping hits but no CR or Ctrl-Z, so no
  // control byte may ever be reported.
  for (int i = 0; i < 500; ++i) haystack += (i % 7 == 0) ? "CAT" : (i % 3 == 0 ? "CA\n" : "xT");
  for (const std::string needle : {"CAT", "C", "TxT", "CACAT", "xTC", "\nxT"}) {
    const SubstringFinder finder(needle);
    // Offsets step by 13 up to and including the haystack's size, so searches also start mid-piece
    // and at the very end.
    for (std::size_t from = 0; from <= haystack.size(); from += 13) {
      const SubstringFinder::Hit hit = finder.findNeedleOrControlBy(GetParam(), haystack, from);
      EXPECT_EQ(hit.position, haystack.find(needle, from)) << needle << " " << from;
      EXPECT_FALSE(hit.control);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, EveryOccurrence, kMethods,
                         [](const ::testing::TestParamInfo<Method>& param) {
                           return methodName(param.param);
                         });

TEST(SubstringFinder, ChoosesAMethodThatTheProcessorHas) {
  // The plain search runs everywhere; the default search agrees with it.
  EXPECT_TRUE(SubstringFinder::processorHas(Method::kPlain));
  const SubstringFinder finder("QZ");
  // The CR at 301, between Q and Z, is a stray, so both searches must stop there before the QZ at
  // 353.
  const std::string haystack = std::string(300, 'a') + "Q\rZ" + std::string(50, 'b') + "QZ";
  EXPECT_EQ(finder.findNeedleOrControl(haystack).position,
            finder.findNeedleOrControlBy(Method::kPlain, haystack).position);
}

}  // namespace
}  // namespace zefirano
