// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "lookup/dictionaryfolder.h"

namespace zefirano::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zefirano-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in the buffer itself and creates the folder, so path_ takes the
  // finished name.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // Errors are collected and ignored, so the destructor never throws and removes whatever it can.
  std::error_code ignored;
  // Give back any permissions a test took away, so that everything can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // Adds owner read, write and execute to every entry, so a test that took permissions away does
    // not block remove_all.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::write(std::string_view name, std::string_view bytes) const {
  const std::string full = path_ + "/" + std::string(name);
  // Creates missing parent folders, so nested names such as "in/eng-ita.index" can be written
  // directly.
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  // Binary mode keeps the bytes unchanged, and trunc replaces any earlier content.
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Checked after the write, so both an open failure and a write failure throw.
  if (!out) throw std::runtime_error("cannot write " + full);
  return full;
}

std::string TempFolder::makeFolder(std::string_view name) const {
  const std::string full = path_ + "/" + std::string(name);
  std::filesystem::create_directories(full);
  return full;
}

std::string dictionaryFileName(unsigned char initial) {
  // Tests get the same names as the program by asking DictionaryFolder itself.
  return DictionaryFolder::fileName(initial);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A non-fatal expectation: on failure the test is marked failed and the function still returns
  // what it read, which is empty.
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zefirano::testing

#include "tests/support/dictionary.h"

namespace zefirano::testing {

void TestDictionary::fillSweepList() const {
  for (unsigned char initial : kSweepInitials) {
    // Only missing files are created, each one empty, so files a test has already written keep
    // their content and the sweep finds every initial in kSweepInitials.
    const std::string path = folderPath_ + "/" + dictionaryFileName(initial);
    if (!std::filesystem::exists(path)) file(initial, "");
  }
}

}  // namespace zefirano::testing
