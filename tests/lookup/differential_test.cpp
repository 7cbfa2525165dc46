// SPDX-License-Identifier: GPL-3.0-or-later
// The fast lookup against the plain reference, on generated files full of the hard cases.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lookup/dictionaryfile.h"
#include "lookup/ioerror.h"
#include "lookup/linereader.h"
#include "lookup/runlookup.h"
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
    const int pieces = pick(0, 60);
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

reference::Outcome runFast(const std::string& query, bool sweep, const DictionaryFolder& folder,
                           std::size_t bufferSize) {
  LookupOptions options;
  options.bufferSize = bufferSize;
  return runFast(query, sweep, folder, options);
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
        const std::size_t bufferSize = static_cast<std::size_t>(generator.pick(1, 300));
        const reference::Outcome expected = reference::runLookup(query, sweep, files);
        const reference::Outcome actual = runFast(query, sweep, dictionary.folder(), bufferSize);
        ASSERT_EQ(actual.lines, expected.lines) << "round " << round << " query " << query;
        ASSERT_EQ(actual.positions, expected.positions) << "round " << round;
        ASSERT_EQ(actual.error, expected.error) << "round " << round;
        ASSERT_EQ(actual.sweepEnded, expected.sweepEnded) << "round " << round;
        // The default buffer too, which holds most files whole.
        ASSERT_EQ(runFast(query, sweep, dictionary.folder(), LineReader::kDefaultBufferSize),
                  expected);
        LookupOptions withBaseForms;
        withBaseForms.bufferSize = bufferSize;
        withBaseForms.baseForms = true;
        withBaseForms.baseFormCandidates = absentCandidates;
        ASSERT_EQ(runFast(query, sweep, dictionary.folder(), withBaseForms), expected)
            << "round " << round << " query " << query;
      }
    }
  }
}

TEST(Differential, LinesEqualThePlainReading) {
  Generator generator(7);
  testing::TempFolder temp;
  for (int round = 0; round < 300; ++round) {
    const std::string bytes = generator.file();
    DictionaryFile file(temp.write("f.txt", bytes));
    std::vector<char> buffer(static_cast<std::size_t>(generator.pick(1, 64)));
    LineReader reader(file, buffer);
    std::vector<std::string> lines;
    do {
      lines.emplace_back(reader.readLine());
    } while (!reader.atEnd());
    ASSERT_EQ(lines, reference::readLines(bytes)) << "round " << round;
  }
}

}  // namespace
}  // namespace zefirano
