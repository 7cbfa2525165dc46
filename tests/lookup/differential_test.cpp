// SPDX-License-Identifier: GPL-3.0-or-later
// The fast lookup against the plain reference, on generated files full of the hard cases.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "lookup/dictionaryfile.h"
#include "lookup/ioerror.h"
#include "lookup/linereader.h"
#include "lookup/runlookup.h"
#include "tests/support/casename.h"
#include "tests/support/dictionary.h"
#include "tests/support/reference.h"

namespace zefirano {
namespace {

// Builds file contents from pieces that make the line rules matter.
class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  std::string file() {
    static const std::vector<std::string> kPieces = {"CAT",
                                                     "C",
                                                     "A",
                                                     "T",
                                                     "AT",
                                                     "CA",
                                                     " == ",
                                                     " =",
                                                     "= ",
                                                     "=",
                                                     "==",
                                                     " ",
                                                     "\r",
                                                     "\n",
                                                     "\n",
                                                     "\r\n",
                                                     "\r\n",
                                                     "\x1A",
                                                     std::string(1, '\0'),
                                                     "\xC9",
                                                     "\xC0",
                                                     "x",
                                                     "GATTO",
                                                     "\n\x1A"};
    std::string bytes;
    // Now and then a file of several pages, whose lines cross the ends of mapped windows.
    const int pieces = pick(0, 7) == 0 ? pick(1000, 4000) : pick(0, 60);
    for (int i = 0; i < pieces; ++i) {
      if (pick(0, 200) == 0) {
        // A long line, across buffer boundaries.
        bytes += std::string(static_cast<std::size_t>(pick(1000, 70'000)), pick(0, 1) ? 'C' : 'x');
      } else {
        bytes += kPieces[static_cast<std::size_t>(pick(0, static_cast<int>(kPieces.size()) - 1))];
      }
    }
    return bytes;
  }

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  std::mt19937 random_;
};

// Runs the fast lookup and gathers the same outcome as the reference.
reference::Outcome runFast(const std::string& query, bool sweep, const DictionaryFolder& folder,
                           const LookupOptions& options) {
  LineList list;
  testing::RecordingProgress progress;
  reference::Outcome outcome;
  try {
    RunLookup(query, sweep, folder, list, progress, options);
  } catch (const IoError& error) {
    outcome.error = error.what();
  }
  outcome.lines = list.lines();
  outcome.positions = progress.positions;
  outcome.maximum = progress.maximum;
  outcome.sweepEnded = list.hasSweepEnded();
  return outcome;
}

// A way of reading the files: by copy through a buffer of 1 to 300 bytes, so that lines cross
// the buffer's end, or mapped in windows of one page; the sweep's files read by 1 to 3 threads,
// which now and then may hold so few bytes of matches that files are read again in turn.
LookupOptions someReading(Generator& generator, std::size_t maxLineLength) {
  LookupOptions options;
  options.setReading({ReadMethod::kCopy, 1, maxLineLength});  // a window rounded up to a page
  options.sweepThreads = static_cast<unsigned>(generator.pick(1, 3));
  options.bufferSize = static_cast<std::size_t>(generator.pick(1, 300));
  // Drawn apart, so that the files and readings drawn from generator stay as they were.
  static Generator held(20261217);
  if (held.pick(0, 2) == 0) options.sweepHeldBytes = static_cast<std::size_t>(held.pick(0, 200));
  for (ReadOptions* phase : {&options.headwordReading, &options.sweepReading}) {
    if (generator.pick(0, 1) == 0) phase->method = ReadMethod::kMap;
  }
  return options;
}

// The program's own way: default options but for the longest line.
LookupOptions defaultReading(std::size_t maxLineLength) {
  LookupOptions options;
  options.headwordReading.maxLineLength = maxLineLength;
  options.sweepReading.maxLineLength = maxLineLength;
  return options;
}

// Base forms that no generated file holds, of the query's initial and of others: looking for
// them as well changes nothing.
std::vector<std::string> absentCandidates(std::string_view query) {
  // The first shares the query's search, the second needs one of its own in the same file.
  return {std::string(query) + "\x01", std::string(query.substr(0, 1)) + "\x04\x05",
          "\x02" + std::string(query), "Q\x03"};
}

const std::vector<std::string> kQueries = {
    "CAT", "C", "A", "AT", "CAT ==", "=", "T == G", "\xC9", "CAT\r\n", "X"};

TEST(Differential, FastLookupEqualsThePlainOne) {
  Generator generator(20261215);
  for (int round = 0; round < 60; ++round) {
    testing::TestDictionary dictionary;
    reference::Files files;
    for (unsigned char initial : kSweepInitials) {
      // Most files empty, a few generated, now and then one missing.
      std::string bytes;
      if (initial == 'C' || initial == 'A' || initial == 0xC9 || generator.pick(0, 9) == 0) {
        bytes = generator.file();
      }
      if (generator.pick(0, 150) == 0) continue;
      const std::string name = testing::dictionaryFileName(initial);
      dictionary.file(initial, bytes);
      files[name] = bytes;
    }
    for (const std::string& query : kQueries) {
      for (bool sweep : {false, true}) {
        // Now and then a longest line short enough for the generated lines to pass it.
        const std::size_t maxLineLength = generator.pick(0, 3) == 0
                                              ? static_cast<std::size_t>(generator.pick(1, 300))
                                              : ReadOptions::kMaxLineLength;
        const LookupOptions reading = someReading(generator, maxLineLength);
        const reference::Outcome expected =
            reference::runLookup(query, sweep, files, 0, maxLineLength);
        const reference::Outcome actual = runFast(query, sweep, dictionary.folder(), reading);
        ASSERT_EQ(actual.lines, expected.lines) << "round " << round << " query " << query;
        ASSERT_EQ(actual.positions, expected.positions) << "round " << round;
        ASSERT_EQ(actual.error, expected.error) << "round " << round;
        ASSERT_EQ(actual.sweepEnded, expected.sweepEnded) << "round " << round;
        // The default reading too, whose window holds most files whole.
        ASSERT_EQ(runFast(query, sweep, dictionary.folder(), defaultReading(maxLineLength)),
                  expected);
        LookupOptions withBaseForms = someReading(generator, maxLineLength);
        withBaseForms.baseForms = true;
        withBaseForms.baseFormList = [](std::string_view text) {
          return BaseFormList{absentCandidates(text), 0, false};
        };
        ASSERT_EQ(runFast(query, sweep, dictionary.folder(), withBaseForms), expected)
            << "round " << round << " query " << query;
      }
    }
  }
}

// Lines longer than the longest line read, placed about the line cap of the sweep: the lookup
// fails where the plain reading meets such a line, and only there.
struct LongLineCase {
  const char* name;
  std::map<unsigned char, std::string> files;  // the others are empty
  const char* error;                           // the lookup's error, empty for none
};

constexpr std::size_t kLongest = 64;
const std::string kTooLong = std::string(kLongest, 'x') + "CAT\n";
// The CR before the LF counts.
const std::string kLongestLine = std::string(kLongest - 4, 'x') + "CAT\r\n";

std::string manyCats(int n, const std::string& prefix) {
  std::string bytes;
  for (int i = 0; i < n; ++i) bytes += prefix + "CAT" + std::to_string(i) + " == G\n";
  return bytes;
}

class LongLines : public ::testing::TestWithParam<LongLineCase> {};

TEST_P(LongLines, FailWhereThePlainReadingMeetsThem) {
  testing::TestDictionary dictionary;
  reference::Files files;
  for (unsigned char initial : kSweepInitials) {
    const auto given = GetParam().files.find(initial);
    const std::string bytes = given == GetParam().files.end() ? "" : given->second;
    dictionary.file(initial, bytes);
    files[testing::dictionaryFileName(initial)] = bytes;
  }
  const reference::Outcome expected = reference::runLookup("CAT", true, files, 0, kLongest);
  EXPECT_EQ(expected.error, GetParam().error);
  for (const ReadMethod method : {ReadMethod::kCopy, ReadMethod::kMap}) {
    for (const unsigned threads : {1u, 3u}) {
      // Matches held by the workers, or every file with a match read again in its turn.
      for (const std::size_t held : {LookupOptions().sweepHeldBytes, std::size_t{0}}) {
        LookupOptions options;
        options.setReading({method, 1, kLongest});
        options.bufferSize = 100;
        options.sweepThreads = threads;
        options.sweepHeldBytes = held;
        EXPECT_EQ(runFast("CAT", true, dictionary.folder(), options), expected)
            << (method == ReadMethod::kCopy ? "copy, " : "mapped, ") << threads << " thread(s), "
            << held << " bytes held";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LongLines,
    ::testing::Values(
        LongLineCase{"LongestLineIsRead", {{'C', "CAT == GATTO\n" + kLongestLine}}, ""},
        LongLineCase{"LongerLineEndsTheLookup",
                     {{'C', "CAT == GATTO\n" + manyCats(10, "") + kTooLong + "CAT2 == X\n"}},
                     "I/O error 75"},
        LongLineCase{"LongerLastLineWithoutTerminator",
                     {{'C', "CAT == GATTO\n" + kTooLong.substr(0, kLongest + 1)}},
                     "I/O error 75"},
        LongLineCase{"CtrlZBeforeItEndsTheFile", {{'C', "CAT == GATTO\n\x1A" + kTooLong}}, ""},
        // With the headword and the divider, the cap ends ei_À.txt after 99 matches.
        LongLineCase{"AfterTheCapItIsNeverRead",
                     {{'C', "CAT == GATTO\n"}, {0xC0, manyCats(100, "\xC0") + kTooLong}},
                     ""},
        LongLineCase{"FirstLineAfterTheCapIsRead",
                     {{0xC0, manyCats(150, "\xC0")}, {'1', kTooLong}},
                     "I/O error 75"},
        LongLineCase{"SecondLineAfterTheCapIsNot",
                     {{0xC0, manyCats(150, "\xC0")}, {'1', "1 CAT == A\n" + kTooLong}},
                     ""}),
    testing::CaseName());

TEST(Differential, LinesEqualThePlainReading) {
  Generator generator(7);
  testing::TempFolder temp;
  for (int round = 0; round < 600; ++round) {
    const std::string bytes = generator.file();
    DictionaryFile file(temp.write("f.txt", bytes));
    std::vector<char> buffer(static_cast<std::size_t>(generator.pick(1, 64)));
    ReadOptions options;
    options.method = round % 2 == 0 ? ReadMethod::kCopy : ReadMethod::kMap;
    options.windowSize = 1;
    if (generator.pick(0, 2) == 0) {
      options.maxLineLength = static_cast<std::size_t>(generator.pick(0, 100));
    }
    LineReader reader(file, buffer, options);
    std::vector<std::string> lines;
    bool refused = false;
    try {
      do {
        lines.emplace_back(reader.readLine());
      } while (!reader.atEnd());
    } catch (const IoError& error) {
      ASSERT_EQ(error.kind(), IoError::Kind::kLineTooLong) << error.what();
      refused = true;
    }
    bool tooLong = false;
    ASSERT_EQ(lines, reference::readLines(bytes, options.maxLineLength, &tooLong))
        << "round " << round;
    ASSERT_EQ(refused, tooLong) << "round " << round;
  }
}

}  // namespace
}  // namespace zefirano
