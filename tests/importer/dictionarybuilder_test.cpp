// SPDX-License-Identifier: GPL-3.0-or-later
// Merging entries by English part and writing the folder.
#include "importer/dictionarybuilder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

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
  for (int i = 0; i < 100000; ++i) many.push_back("senso " + std::to_string(i));
  builder.addEnglishItalian(entry("word", many, 5));
  builder.addEnglishItalian(entry("word", {"senso 7", "nuovo", "senso 99999"}, 9));
  builder.addEnglishItalian(entry("word", {"senso 40", "primo"}, 1));
  const std::string line = written('W');
  EXPECT_EQ(line.rfind("WORD == senso 40; primo; senso 0; senso 1; ", 0), 0u) << line.substr(0, 80);
  EXPECT_EQ(line.size() - line.rfind("; senso 99999; nuovo\r\n"), 22u);
  EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 100001);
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
