// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/dictionaryfolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "lookup/dictionaryfile.h"
#include "lookup/ioerror.h"
#include "tests/support/casename.h"
#include "tests/support/tempfolder.h"

namespace zefirano {
namespace {

// Expects statement to throw IoError with the given number and message.
#define EXPECT_IO_ERROR(statement, expectedNumber, expectedMessage) \
  do {                                                              \
    try {                                                           \
      statement;                                                    \
      ADD_FAILURE() << "no IoError from " #statement;               \
    } catch (const IoError& error) {                                \
      EXPECT_EQ(error.number(), expectedNumber);                    \
      EXPECT_STREQ(error.what(), expectedMessage);                  \
    }                                                               \
  } while (false)

TEST(DictionaryFolder, NamesFilesAfterTheInitialInUtf8) {
  const DictionaryFolder folder("/dict/");
  EXPECT_EQ(folder.filePath("CAT"), "/dict/ei_C.txt");
  EXPECT_EQ(folder.filePath("5"), "/dict/ei_5.txt");
  EXPECT_EQ(folder.filePath("\xC9T\xC9"), "/dict/ei_\xC3\x89.txt");
  EXPECT_EQ(folder.filePath("\xC0"), "/dict/ei_\xC3\x80.txt");
  EXPECT_EQ(folder.filePath("\x80"), "/dict/ei_\xE2\x82\xAC.txt");
  EXPECT_EQ(folder.filePath(""), "/dict/ei_.txt");
  EXPECT_EQ(folder.filePath("."), "/dict/ei_..txt");
}

TEST(DictionaryFolder, BesideTheProgram) {
  EXPECT_EQ(DictionaryFolder::besideProgram("/opt/z/").filePath("A"), "/opt/z/dizionari/ei_A.txt");
}

TEST(DictionaryFolder, InitialsThatNoFileNameHoldsAreInvalid) {
  const DictionaryFolder folder("/dict");
  EXPECT_IO_ERROR(folder.filePath(std::string("\0AB", 3)), 3, "Invalid filename");
  EXPECT_IO_ERROR(folder.filePath("/etc/passwd"), 3, "Invalid filename");
}

TEST(DictionaryFolder, ProgramFolderEndsWithASlash) {
  const std::string folder = programFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_EQ(folder.back(), '/');
}

class OpenErrors : public ::testing::Test {
 protected:
  testing::TempFolder temp;
};

TEST_F(OpenErrors, MissingFileInAnExistingFolderIsFileNotFound) {
  const DictionaryFolder folder(temp.makeFolder("dizionari"));
  EXPECT_IO_ERROR(DictionaryFile(folder.filePath("Q")), 2, "File not found");
}

TEST_F(OpenErrors, MissingFolderIsInvalidFilename) {
  const DictionaryFolder folder(temp.path() + "/dizionari");
  EXPECT_IO_ERROR(DictionaryFile(folder.filePath("Q")), 3, "Invalid filename");
  EXPECT_IO_ERROR(DictionaryFile(temp.path() + "/a/b/c/ei_Q.txt"), 3, "Invalid filename");
}

TEST_F(OpenErrors, FolderPartThatIsAFileIsInvalidFilename) {
  temp.write("dizionari", "not a folder");
  EXPECT_IO_ERROR(DictionaryFile(DictionaryFolder(temp.path() + "/dizionari").filePath("Q")), 3,
                  "Invalid filename");
}

TEST_F(OpenErrors, FolderInPlaceOfAFileFailsOnRead) {
  const std::string path = temp.makeFolder("dizionari/ei_Q.txt");
  DictionaryFile file(path);
  char byte;
  EXPECT_IO_ERROR(file.read(&byte, 1), EISDIR, "I/O error 21");
}

TEST_F(OpenErrors, UnreadableFileIsAccessDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string path = temp.write("dizionari/ei_Q.txt", "Q == X\n");
  ::chmod(path.c_str(), 0);
  EXPECT_IO_ERROR(DictionaryFile{path}, 5, "File access denied");
}

struct HostErrorCase {
  int hostError;
  int number;
  const char* message;
};

class HostErrors : public ::testing::TestWithParam<HostErrorCase> {};

TEST_P(HostErrors, MapOntoTheTable) {
  const IoError error = IoError::fromHostError(GetParam().hostError, "/nonexistent-folder/file");
  EXPECT_EQ(error.number(), GetParam().number);
  EXPECT_STREQ(error.what(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostErrors,
    ::testing::Values(HostErrorCase{ENOENT, 3, "Invalid filename"},
                      HostErrorCase{ENOTDIR, 3, "Invalid filename"},
                      HostErrorCase{EMFILE, 4, "Too many open files"},
                      HostErrorCase{ENFILE, 4, "Too many open files"},
                      HostErrorCase{EACCES, 5, "File access denied"},
                      HostErrorCase{EPERM, 5, "File access denied"},
                      // EIO is 5 on Linux: its number is kept, its message is not "access denied".
                      HostErrorCase{EIO, 5, "I/O error 5"},
                      HostErrorCase{ENAMETOOLONG, ENAMETOOLONG, "I/O error 36"}));

TEST(IoError, MessagesOfTheTable) {
  EXPECT_STREQ(IoError(2).what(), "File not found");
  EXPECT_STREQ(IoError(3).what(), "Invalid filename");
  EXPECT_STREQ(IoError(4).what(), "Too many open files");
  EXPECT_STREQ(IoError(5).what(), "File access denied");
  EXPECT_STREQ(IoError(32).what(), "I/O error 32");
}

}  // namespace
}  // namespace zefirano
