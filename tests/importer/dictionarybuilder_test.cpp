// SPDX-License-Identifier: GPL-3.0-or-later
// Merging entries by English part and writing the folder.
#include "importer/dictionarybuilder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "importer/importerror.h"
#include "lookup/dictionaryfolder.h"
#include "tests/support/tempfolder.h"

namespace zefirano::import {
namespace {

using testing::readFile;
using testing::TempFolder;

DictdEntry entry(std::string headword, std::vector<std::string> senses, std::size_t line) {
  return {std::move(headword), std::move(senses), line};
}

class Builder : public ::testing::Test {
 protected:
  // Writes the builder's folder into the temporary folder; returns the file of initial.
  std::string written(char initial) {
    const std::string folder = temp.makeFolder("out");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    builder.write(fd, folder);
    ::close(fd);
    return readFile(folder + "/ei_" + std::string(1, initial) + ".txt");
  }
  TempFolder temp;
  DictionaryBuilder builder;
};

TEST_F(Builder, SensesFollowTheirSourcesAndLinesWhateverTheOrderOfAdding) {
  builder.beginSource();
  // The data of a dictd dictionary may hold its entries in any order: line 7 comes first.
  builder.addEnglishItalian(entry("cat", {"micio", "felino"}, 7));
  builder.addEnglishItalian(entry("cat", {"gatto"}, 3));
  builder.beginSource();
  builder.addItalianEnglish(entry("gattino", {"kitten, cat"}, 2));
  builder.beginSource();  // a supplement
  builder.addTranslations("CAT", {"gatta", "gatto", "micio"}, 1);
  EXPECT_EQ(written('C'), "CAT == gatto; micio; felino; gattino; gatta\r\n");
}

TEST_F(Builder, ASenseGivenTwiceKeepsItsFirstPlace) {
  builder.beginSource();
  builder.addEnglishItalian(entry("dog", {"cane"}, 9));
  builder.addEnglishItalian(entry("dog", {"segugio", "cane"}, 4));
  EXPECT_EQ(written('D'), "DOG == segugio; cane\r\n");
}

TEST_F(Builder, ManySensesOfOneEnglishPartAreMergedAsFew) {
  // Past a few dozen senses an English part looks its senses up by text: duplicates must still
  // be found there, and keep their first place.
  builder.beginSource();
  std::vector<std::string> many;
  for (int i = 0; i < 4000; ++i) many.push_back("senso " + std::to_string(i));
  builder.addEnglishItalian(entry("word", many, 5));
  builder.addEnglishItalian(entry("word", {"senso 7", "nuovo", "senso 3999"}, 9));
  builder.addEnglishItalian(entry("word", {"senso 40", "primo"}, 1));
  const std::string line = written('W');
  EXPECT_EQ(line.rfind("WORD == senso 40; primo; senso 0; senso 1; ", 0), 0u) << line.substr(0, 80);
  EXPECT_EQ(line.size() - line.rfind("; senso 3999; nuovo\r\n"), 21u);
  EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 4001);
  EXPECT_TRUE(builder.cutHeadwords().empty());
}

// However many senses the sources give one English part, its line stays within 64 KiB: the
// senses past it are left out whole and the part is named for a warning.
TEST_F(Builder, AMergedLineIsCutAtASenseWithinItsLimit) {
  builder.beginSource();
  std::vector<std::string> many;
  for (int i = 0; i < 100000; ++i) many.push_back("senso " + std::to_string(i));
  builder.addEnglishItalian(entry("word", many, 5));
  builder.addTranslations("short", {"breve"}, 1);
  const std::string folder = temp.makeFolder("out");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  builder.write(fd, folder);
  ::close(fd);
  const std::string file = readFile(folder + "/ei_W.txt");
  ASSERT_FALSE(file.empty());
  EXPECT_LE(file.size() - 2, kMaxMergedLine);
  EXPECT_GT(file.size(), kMaxMergedLine - 20);
  EXPECT_EQ(file.rfind("WORD == senso 0; senso 1; ", 0), 0u);
  // The line ends with a whole sense.
  const std::size_t last = file.rfind("; senso ");
  EXPECT_EQ(file.substr(last + 8, file.size() - last - 10),
            std::to_string(std::count(file.begin(), file.end(), ';')));
  EXPECT_EQ(builder.cutHeadwords(), std::vector<std::string>{"WORD"});
  EXPECT_EQ(readFile(folder + "/ei_S.txt"), "SHORT == breve\r\n");
}

// Pruning the senses that a line can never show changes no line: builders that prune after
// every few senses, at the default weight and never, given the same senses in the same order,
// write the same files and name the same cut headwords. The senses come in any order of their
// places, share items in other cases and spellings, and are long enough for lines to be cut,
// within a sense too.
TEST(BuilderPruning, WritesWhatAllTheSensesWouldGive) {
  std::mt19937 random(20261217);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  struct Added {
    std::string english;
    std::vector<std::string> senses;
    std::size_t line;
    int source;  // a new source begins before it when it differs from the last
  };
  // Each line of a source comes once, in any order.
  std::vector<std::size_t> lines(30000);
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = i + 1;
  std::shuffle(lines.begin(), lines.end(), random);
  std::vector<Added> added;
  int source = 0;
  for (std::size_t line : lines) {
    if (pick(0, 3000) == 0) ++source;
    Added one{pick(0, 2) == 0 ? "word" : (pick(0, 1) == 0 ? "other" : "third"), {}, line, source};
    for (int n = pick(1, 3); n > 0; --n) {
      std::string sense;
      for (int items = pick(1, 4); items > 0; --items) {
        if (!sense.empty()) sense += pick(0, 9) == 0 ? ",  " : ", ";
        const int word = pick(0, 9000);
        sense += (pick(0, 1) == 0 ? "Parola" : "parola") + std::to_string(word);
        if (pick(0, 500) == 0)
          sense += ", " + std::string(static_cast<std::size_t>(pick(1, 200'000)), 'z');
      }
      one.senses.push_back(sense);
    }
    added.push_back(std::move(one));
  }
  const auto build = [&](std::size_t pruneWeight, TempFolder& temp) {
    DictionaryBuilder builder(pruneWeight);
    int current = -1;
    for (const Added& one : added) {
      if (one.source != current) {
        builder.beginSource();
        current = one.source;
      }
      builder.addTranslations(one.english, one.senses, one.line);
    }
    const std::string folder = temp.makeFolder("out");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    builder.write(fd, folder);
    ::close(fd);
    std::vector<std::string> cut = builder.cutHeadwords();
    for (const char* file : {"/ei_O.txt", "/ei_T.txt", "/ei_W.txt"}) {
      cut.push_back(readFile(folder + file));
    }
    return cut;
  };
  TempFolder never;
  const std::vector<std::string> expected = build(SIZE_MAX, never);
  ASSERT_EQ(expected.size(), 3u + 3u) << "every line is cut";
  for (const std::size_t weight :
       {std::size_t{1}, std::size_t{4096}, DictionaryBuilder::kPruneWeight}) {
    TempFolder temp;
    EXPECT_EQ(build(weight, temp), expected) << "pruned at " << weight << " bytes";
  }
}

// Within a line an item comes once: senses split at "; " and then ", ", compared ignoring case,
// the first kept where it stands.
TEST_F(Builder, AnItemGivenAgainInALineIsLeftOut) {
  struct Case {
    std::vector<std::string> senses;
    const char* line;
  };
  const Case cases[] = {
      {{"andare, camminare", "muoversi", "andare", "camminare"},
       "GO == andare, camminare; muoversi\r\n"},
      {{"Cremlino", "cremlino"}, "GO == Cremlino\r\n"},
      {{"\xC3\x88 vero", "\xC3\xA8 VERO, certo"}, "GO == \xC8 vero; certo\r\n"},  // UTF-8 in
      {{"uno, due", "due, uno"}, "GO == uno, due\r\n"},
  };
  for (const Case& c : cases) {
    DictionaryBuilder fresh;
    fresh.beginSource();
    fresh.addTranslations("go", c.senses, 1);
    const std::string folder = temp.makeFolder("out-" + std::to_string(&c - cases));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    fresh.write(fd, folder);
    ::close(fd);
    EXPECT_EQ(readFile(folder + "/ei_G.txt"), c.line);
  }
}

// What a supplement gives for an English part is its whole answer, whether it comes before or
// after the dictd dictionaries; the dictd senses of other parts stay.
TEST_F(Builder, ASupplementsEntryReplacesTheDictdSensesOfItsHeadword) {
  for (const bool supplementFirst : {false, true}) {
    DictionaryBuilder fresh;
    const auto dictd = [&] {
      fresh.beginSource();
      fresh.addEnglishItalian(entry("see", {"incontrare", "vedere"}, 1));
      fresh.addEnglishItalian(entry("sea", {"mare"}, 2));
    };
    const auto supplement = [&] {
      fresh.beginSource(true);
      fresh.addTranslations("SEE", {"vedere", "capire"}, 1);
    };
    if (supplementFirst) {
      supplement();
      dictd();
    } else {
      dictd();
      supplement();
    }
    const std::string folder = temp.makeFolder("out-" + std::to_string(supplementFirst));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    fresh.write(fd, folder);
    ::close(fd);
    EXPECT_EQ(readFile(folder + "/ei_S.txt"), "SEA == mare\r\nSEE == vedere; capire\r\n")
        << supplementFirst;
  }
}

// With corrections, an English part that only the dictd dictionaries give is kept, replaced or
// dropped as they say, and left out where they say nothing; a supplement's part is untouched.
TEST_F(Builder, CorrectionsDecideTheDictdLinesNoSupplementHas) {
  builder.beginSource();
  builder.addEnglishItalian(entry("tea-pot", {"teiera"}, 1));
  builder.addEnglishItalian(entry("handlebars", {"remo"}, 2));
  builder.addEnglishItalian(entry("frindge", {"frangia"}, 3));
  builder.addEnglishItalian(entry("tell a lie", {"mentire"}, 4));
  builder.addEnglishItalian(entry("house", {"casa"}, 5));
  builder.beginSource(true);
  builder.addTranslations("HOUSE", {"casa", "abitazione"}, 1);
  using Kind = Correction::Kind;
  builder.applyCorrections(
      {{Kind::kKeep, "TEA-POT", builder.keyOf("TEA-POT"), {}, 1},
       {Kind::kReplace, "handlebars", builder.keyOf("handlebars"), {"manubrio"}, 2},
       {Kind::kDrop, "FRINDGE", builder.keyOf("FRINDGE"), {}, 3},
       {Kind::kDrop, "HOUSE", builder.keyOf("HOUSE"), {}, 4},
       {Kind::kKeep, "NOWHERE", builder.keyOf("NOWHERE"), {}, 5}});
  const std::string folder = temp.makeFolder("out");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  builder.write(fd, folder);
  ::close(fd);
  EXPECT_EQ(readFile(folder + "/ei_T.txt"), "TEA-POT == teiera\r\n");
  EXPECT_EQ(readFile(folder + "/ei_H.txt"),
            "HANDLEBARS == manubrio\r\nHOUSE == casa; abitazione\r\n");
  EXPECT_EQ(readFile(folder + "/ei_F.txt"), "");
  const ImportCounts& counts = builder.counts();
  EXPECT_EQ(counts.reviewedKept, 1u);
  EXPECT_EQ(counts.reviewedReplaced, 1u);
  EXPECT_EQ(counts.reviewedDropped, 1u);
  EXPECT_EQ(counts.unreviewed, 1u);  // TELL A LIE
}

TEST_F(Builder, WritesEverySweepFileAndOtherInitialsSortedInWindows1252) {
  builder.beginSource();
  builder.addTranslations("zoo", {"zoo"}, 1);
  builder.addTranslations("\xC3\x91U", {"gnu"}, 2);  // an initial outside the sweep
  builder.addTranslations("ZEBRA", {"zebra"}, 3);
  builder.addTranslations("ZANZARA", {"mosquito"}, 4);
  EXPECT_EQ(written('Z'), "ZANZARA == mosquito\r\nZEBRA == zebra\r\nZOO == zoo\r\n");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& file :
       std::filesystem::directory_iterator(temp.path() + "/out"))
    ++files;
  EXPECT_EQ(files, kSweepInitials.size() + 1);
  EXPECT_EQ(readFile(temp.path() + "/out/ei_\xC3\x91.txt"), "\xD1U == gnu\r\n");
  EXPECT_EQ(readFile(temp.path() + "/out/ei_A.txt"), "");
}

TEST_F(Builder, AWriteThatCannotCreateItsFileNamesIt) {
  builder.beginSource();
  builder.addTranslations("CAT", {"gatto"}, 1);
  temp.write("out/ei_C.txt", "in the way");
  const int fd = ::open((temp.path() + "/out").c_str(), O_RDONLY | O_DIRECTORY);
  try {
    builder.write(fd, "NEW");
    FAIL() << "an existing file was overwritten";
  } catch (const ImportError& error) {
    EXPECT_STREQ(error.what(), "NEW/ei_C.txt: File exists");
  }
  ::close(fd);
}

}  // namespace
}  // namespace zefirano::import
